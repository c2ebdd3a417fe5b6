// Placeholder audio until playback lands: every call fails quietly.
#include "platform/audio.h"

BOOL BASS_Init(int, DWORD, DWORD, HWND) { return FALSE; }
HSTREAM BASS_StreamCreateFile(BOOL, const void*, DWORD, DWORD, DWORD) { return 0; }
BOOL BASS_Start() { return FALSE; }
BOOL BASS_StreamPlay(HSTREAM, BOOL, DWORD) { return FALSE; }
