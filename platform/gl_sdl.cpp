// Device contexts, pixel formats, GL contexts and buffer swaps over SDL2.
#include "platform/internal.h"
#include "platform/platform.h"

namespace {
// The one pixel format the layer offers: RGBA, double-buffered, with depth.
const int kOnlyFormat = 1;

platform::PresentHook g_PresentHook = nullptr;
void* g_PresentHookUser = nullptr;

void SetGlAttributes(const PIXELFORMATDESCRIPTOR& description) {
    bool deep = description.cColorBits > 16;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, deep ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, deep ? 8 : 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, deep ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, description.cAlphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, description.cDepthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, description.cStencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (description.dwFlags & PFD_DOUBLEBUFFER) ? 1 : 0);
}
}  // namespace

HDC GetDC(HWND window) { return window ? &window->dc : nullptr; }

int ReleaseDC(HWND, HDC dc) { return dc ? 1 : 0; }

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* description) {
    if (!dc || !description) return 0;
    const DWORD needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    if ((description->dwFlags & needed) != needed) return 0;
    if (description->iPixelType != PFD_TYPE_RGBA) return 0;
    return kOnlyFormat;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* description) {
    if (!dc || !description || format != kOnlyFormat) return FALSE;
    // A window's pixel format is set once; setting the same one again is allowed.
    if (dc->pixelFormat && dc->pixelFormat != format) return FALSE;
    dc->pixelFormat = format;
    dc->description = *description;
    SetGlAttributes(*description);
    return TRUE;
}

HGLRC wglCreateContext(HDC dc) {
    if (!dc || !dc->window || !dc->pixelFormat) return nullptr;
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GLContext sdl = SDL_GL_CreateContext(dc->window->sdl);
    if (!sdl) return nullptr;
    // Creating a context does not make it current; keep whatever was.
    if (previous) SDL_GL_MakeCurrent(previousWindow, previous);
    HGLRC context = new PlatformGLContext();
    context->sdl = sdl;
    context->window = dc->window;
    return context;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
    if (!context) {
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
        return TRUE;
    }
    if (!dc || !dc->window) return FALSE;
    if (SDL_GL_MakeCurrent(dc->window->sdl, context->sdl) != 0) return FALSE;
    // Waits for vertical sync in a window where the display offers it; headless
    // frames are never held back.
    SDL_GL_SetSwapInterval(platform::IsHeadless() ? 0 : 1);
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context) {
    if (!context) return FALSE;
    if (SDL_GL_GetCurrentContext() == context->sdl)
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    SDL_GL_DeleteContext(context->sdl);
    delete context;
    return TRUE;
}

namespace platform {

void SetPresentHook(PresentHook hook, void* user) {
    g_PresentHook = hook;
    g_PresentHookUser = hook ? user : nullptr;
}

}  // namespace platform

BOOL SwapBuffers(HDC dc) {
    if (!dc || !dc->window) return FALSE;
    if (g_PresentHook) g_PresentHook(g_PresentHookUser);
    SDL_GL_SwapWindow(dc->window->sdl);
    platform::NoteFramePresented();
    return TRUE;
}
