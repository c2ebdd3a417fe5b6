// One GL engine per test program: a GLMAIN with a 640 x 480 window and a current
// GL context, made on first use. Under CTest the window is an offscreen surface
// (SDL_VIDEODRIVER=offscreen); audio uses SDL's dummy driver.
#pragma once

#include "engine/glmain.h"

// g_Engine as a GLMAIN with window, context and initial GL state.
GLMAIN* HeadlessEngine();

// Reads back the colour of window pixel (x, y), y counted from the top.
struct Rgba {
    unsigned char r, g, b, a;
};
Rgba ReadPixel(int x, int y);
