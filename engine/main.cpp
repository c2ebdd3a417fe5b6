// The program entry point of both demos. QUILLON_FULLSCREEN, set by the build,
// is the one difference between them: `demo` switches the display to 640 x 480,
// `demo_window` opens a window with a 640 x 480 client area.
#include "engine/glmain.h"

#ifndef QUILLON_FULLSCREEN
#error "build with QUILLON_FULLSCREEN=1 (demo) or 0 (demo_window)"
#endif

void SetupDemo();

int main(int, char**) {
    CreateDevice(DEVICE_OPENGL);
    MessageBox(nullptr, "Zarnoth", "Party version!", MB_OK);
    g_Engine->InitWindow("Quillon engine", 640, 480, 16, QUILLON_FULLSCREEN != 0);
    g_Engine->CreatContext();
    g_Engine->InitGL();
    g_Engine->Clear();
    SetupDemo();
    g_Engine->StartTimer();
    g_Engine->Run();
    return 0;
}
