// Services of our platform layer that have no Win32 counterpart: how the layer
// found its display, and what tests may ask of it.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// True when no display is reachable (or SDL_VIDEODRIVER asks for "offscreen"):
// windows are then offscreen surfaces with a real GL context, message boxes print
// to standard error, and swaps never wait for vertical sync.
bool IsHeadless();

// True when QUILLON_AUTO_OK=1 (or headless): message boxes answer OK at once.
bool MessageBoxesAnswerThemselves();

// Queues a key press (WM_KEYDOWN then WM_KEYUP with the virtual-key code) for the
// first window, as if the user had typed it.
void InjectKey(unsigned virtualKey);

// True while a fullscreen display mode granted by ChangeDisplaySettings is in
// force (not yet restored).
bool FullscreenModeActive();

// Frames presented by SwapBuffers since the process started.
unsigned long SwapCount();

// Video capture watches every presented frame: SwapBuffers calls the hook with
// the frame's GL context current and before the back buffer is presented, so
// its pixels can still be read. One hook at a time; null removes it.
typedef void (*PresentHook)(void* user);
void SetPresentHook(PresentHook hook, void* user);

// From now on BASS_Init fails and no audio device is opened, as on a machine
// without one: for programs that render the demo rather than play it.
void DisableAudioOutput();

// Decodes a whole MP3 file to interleaved signed 16-bit samples at the file's own
// rate and channel count, with the decoder the audio streams use, independent of
// any audio device. False (and no samples) when the file is missing or not MP3.
bool DecodeMp3File(const char* path, std::vector<int16_t>* samples, int* rate, int* channels);

// Sample frames of music the audio output has been given since BASS_Init, and
// whether any stream still has music left to play: how tests watch playback.
unsigned long long AudioFramesPlayed();
bool AudioIsPlaying();

}  // namespace platform
