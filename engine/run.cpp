// The window procedure and the frame loop with its debug keys.
#include <GL/gl.h>

#include "engine/sysmain.h"

uint8_t g_Keys[256];

LRESULT EngineWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return g_Engine->WindowProc(window, message, wParam, lParam);
}

LRESULT SYSMAIN::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            Resize(LOWORD((uintptr_t)lParam), HIWORD((uintptr_t)lParam));
            return 0;
        case WM_ACTIVATE:
            m_Active = HIWORD(wParam) == 0;  // false while minimised
            return 0;
        case WM_CLOSE:
            Shutdown();
            PostQuitMessage(0);
            return 0;
        case WM_GETMINMAXINFO: {
            // The window keeps its size: minimum and maximum tracking sizes are
            // both the client size grown by the frame and the menu bar.
            MINMAXINFO* info = (MINMAXINFO*)lParam;
            LONG w = m_Width + 2 * GetSystemMetrics(SM_CXFRAME);
            LONG h = m_Height + 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYMENU);
            info->ptMinTrackSize = {w, h};
            info->ptMaxTrackSize = {w, h};
            break;
        }
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) {
                Shutdown();
                PostMessage(window, WM_CLOSE, 0, 0);
                return 0;
            }
            if (wParam < 256) g_Keys[wParam] = 1;
            return 0;
        case WM_KEYUP:
            if (wParam < 256) g_Keys[wParam] = 0;
            return 0;
        case WM_SYSCOMMAND:
            // No screen saver or monitor power-down while the demo runs.
            if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) return 0;
            break;
        default:
            break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

namespace {
// One debug key: acts once per press; a held key does not repeat.
bool KeyPressedOnce(uint8_t key, bool* latch) {
    if (!g_Keys[key]) {
        *latch = false;
        return false;
    }
    if (*latch) return false;
    *latch = true;
    return true;
}
}  // namespace

void SYSMAIN::ApplyDebugKeys() {
    if (KeyPressedOnce('1', &m_FogLatch)) {
        m_FogOn = !m_FogOn;
        if (m_FogOn) {
            glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
            glEnable(GL_FOG);
        } else {
            glClearColor(0, 0, 0, 0.5f);
            glDisable(GL_FOG);
        }
    }
    if (KeyPressedOnce('2', &m_BlendLatch)) {
        m_BlendOn = !m_BlendOn;
        if (m_BlendOn) {
            glEnable(GL_BLEND);
            glDisable(GL_DEPTH_TEST);
        } else {
            glDisable(GL_BLEND);
            glEnable(GL_DEPTH_TEST);
        }
    }
    if (KeyPressedOnce('3', &m_LightLatch)) {
        m_LightOn = !m_LightOn;
        if (m_LightOn)
            glEnable(GL_LIGHTING);
        else
            glDisable(GL_LIGHTING);
    }
}

void SYSMAIN::Run() {
    MSG msg;
    for (;;) {
        // Every waiting message is handled before a frame is drawn.
        if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!GetMessage(&msg, nullptr, 0, 0)) return;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            continue;
        }
        Clear();
        if (m_FirstPass) {
            m_LoopOrigin = m_Time;
            m_FirstPass = false;
        }
        RunTimeline(m_Time - m_LoopOrigin);
        m_FrameCount += 1;
        UpdateTimer();
        Swap(m_Window);
        ApplyDebugKeys();
    }
}
