// The two ways of showing a scene: frames rendered headless into PNG files (or
// one PNG on standard output), and the window with its frame loop, driven here
// rather than by SYSMAIN::Run so that the viewer's keys and the mouse are seen
// before the engine's window procedure.
#include <GL/gl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/sysmain.h"
#include "render/render_list.h"
#include "tools/view/view.h"

namespace {
std::vector<uint8_t> ReadBackBuffer(int32_t width, int32_t height) {
    std::vector<uint8_t> pixels((size_t)width * height * 3);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
}  // namespace

int RenderShots(VIEWSTATE* state, const VIEWOPTIONS& options) {
    std::vector<float> frames = options.frames;
    if (frames.empty()) frames.push_back(0);
    bool toOutput = strcmp(options.shot, "-") == 0;
    // Standard output carries the picture itself: what was written is said on
    // standard error then.
    FILE* said = toOutput ? stderr : stdout;
    RENDERLIST list;
    for (float frame : frames) {
        state->frame = frame;
        DrawViewFrame(state, &list);
        std::string path = ShotFileName(options.shot, frame, frames.size() > 1);
        errno = 0;
        if (!WritePng(path, g_Engine->m_Width, g_Engine->m_Height,
                      ReadBackBuffer(g_Engine->m_Width, g_Engine->m_Height))) {
            fprintf(stderr, "quillon-view: cannot write '%s': %s\n", toOutput ? "standard output" : path.c_str(),
                    errno ? strerror(errno) : "PNG writer failed");
            return 1;
        }
        fprintf(said, "%s: frame %g through camera %s\n", toOutput ? "standard output" : path.c_str(),
                frame, CurrentCamera(*state)->name);
    }
    return 0;
}

namespace {
// The title changes with the frame shown, so it is set only when its text does.
void ShowTitle(const VIEWSTATE& state, std::string* shown) {
    std::string title = ViewTitle(state);
    if (title == *shown) return;
    SetWindowText(g_Engine->m_Window, title.c_str());
    *shown = title;
}
}  // namespace

int RunWindow(VIEWSTATE* state) {
    RENDERLIST list;
    MSG msg;
    std::string title;
    g_Engine->m_FrameDelayReference = GetTickCount();
    for (;;) {
        // Every waiting message is handled before a frame is drawn, as in the demo.
        if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!GetMessage(&msg, nullptr, 0, 0)) return 0;
            if (msg.message == WM_KEYDOWN && msg.wParam == 'Q') msg.wParam = VK_ESCAPE;  // Q quits as Escape
            if (msg.message == WM_KEYDOWN && HandleViewKey(state, msg.wParam)) continue;
            if (HandleViewMouse(state, msg.message, msg.wParam, msg.lParam)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);  // Escape and closing the window end the loop
            continue;
        }
        DrawViewFrame(state, &list);
        ShowTitle(*state, &title);
        g_Engine->Swap(g_Engine->m_Window);
        AdvanceFrame(state, g_Engine->FrameDelay());
    }
}
