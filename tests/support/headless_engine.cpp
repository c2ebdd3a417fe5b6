/*
 * Builds one shared test engine on first call and keeps it in a static. Reads single window pixels
 * back with y counted from the top.
 */
#include "tests/support/headless_engine.h"

#include <GL/gl.h>

#include <cstdlib>

GLMAIN* HeadlessEngine() {
    static GLMAIN* engine = nullptr;
    if (engine) return engine;
    // An overwrite flag of 0 keeps any value already set, such as the test environment's.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("QUILLON_AUTO_OK", "1", 0);
    CreateDevice(DEVICE_OPENGL);
    engine = static_cast<GLMAIN*>(g_Engine);
    engine->InitWindow("Quillon test", 640, 480, 16, false);
    engine->CreatContext();
    engine->InitGL();
    return engine;
}

Rgba ReadPixel(int x, int y) {
    Rgba pixel{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL rows count from the bottom, so with m_Height 480, y = 0 reads GL row 479.
    glReadPixels(x, HeadlessEngine()->m_Height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}
