// The four calls of the audio library that the demo makes, over SDL2 audio with
// MP3 decoding by libmpg123. A stream decodes and plays its file in the
// background from the start. Without an audio device every call fails quietly
// (returns FALSE or 0) and nothing else is affected.
#pragma once

#include "platform/win32.h"

typedef DWORD HSTREAM;

// device -1: the default output; freq: output rate in Hz; window: unused here.
BOOL BASS_Init(int device, DWORD freq, DWORD flags, HWND window);
// A stream from a file (mem FALSE) or memory (mem TRUE, file points at the bytes):
// offset and length select a part of it (length 0: to the end). 0 on failure.
HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags);
// Starts (or resumes) the output.
BOOL BASS_Start();
// Plays the stream from its beginning; flush TRUE discards what was queued.
BOOL BASS_StreamPlay(HSTREAM stream, BOOL flush, DWORD flags);
