// Services of our platform layer that have no Win32 counterpart: how the layer
// found its display, and what tests may ask of it.
#pragma once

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

// Frames presented by SwapBuffers since the process started.
unsigned long SwapCount();

}  // namespace platform
