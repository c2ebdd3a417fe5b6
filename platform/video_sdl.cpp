// Windows, window classes, display modes, the cursor and system metrics over SDL2.
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"

namespace {
// Frame and caption sizes the layer reports and uses to size windows.
const int kFrame = 4;
// Added to the top inset of captioned windows by FrameInsets and reported as SM_CYCAPTION.
const int kCaption = 19;
// Only reported through SM_CYMENU; no window size includes it.
const int kMenu = 19;

// A copy of the registered record. name keeps its own copy of the class name, because
// record.lpszClassName still points at the caller's string.
struct PlatformClass {
    WNDCLASS record;
    std::string name;
};

// The outcome of EnsureVideo: SDL video starts at most once, and a failure is never retried.
bool g_VideoStarted = false;
bool g_VideoFailed = false;
// Keyed by ClassKey, so names that differ only in letter case share one entry.
std::map<std::string, PlatformClass> g_Classes;
// In creation order; the front window is MainWindow and gets injected keys.
std::vector<HWND> g_Windows;
// The Win32 display count, starting at 0; the cursor shows while it is 0 or more.
int g_CursorCount = 0;

// A fullscreen mode granted by ChangeDisplaySettings, applied to the next
// pop-up window and undone by ChangeDisplaySettings(nullptr, 0).
bool g_FullscreenGranted = false;
// Filled by FindDisplayMode. Headless, it is never set, and SdlWindowFlags never asks for
// fullscreen.
SDL_DisplayMode g_FullscreenMode;

// A static byte's address gives a handle that is non-null and the same on every call.
PlatformModule* ProgramModule() {
    static char marker;
    return (PlatformModule*)&marker;
}

// An empty value counts as unset.
bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Windows are created from their class name, compared as Windows does: letter
// case ignored.
std::string ClassKey(const char* name) {
    // Only ASCII a–z are upper-cased; for example, "MyClass" and "MYCLASS" give the same key.
    std::string key = name;
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    return key;
}

void QuitVideoAtExit() {
    // Leaves the desktop as it was even when the program ends without Shutdown.
    if (g_VideoStarted) SDL_Quit();
}

// The display mode of display 0 with exactly this size, preferring the depth.
bool FindDisplayMode(int width, int height, int depth, SDL_DisplayMode* found) {
    // The first mode of the right size is kept until one with the requested depth replaces it. For
    // example, with 800x600 modes at 16 and 32 bits and depth 32, the 32-bit mode is found.
    bool any = false;
    for (int i = 0, count = SDL_GetNumDisplayModes(0); i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
        if (mode.w != width || mode.h != height) continue;
        if (!any || (int)SDL_BITSPERPIXEL(mode.format) == depth) *found = mode;
        any = true;
    }
    return any;
}
}  // namespace

namespace platform {

// An explicit SDL_VIDEODRIVER decides on its own, and only offscreen or dummy count as headless.
// Otherwise the process is headless when neither DISPLAY nor WAYLAND_DISPLAY is set.
bool IsHeadless() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return !strcmp(driver, "offscreen") || !strcmp(driver, "dummy");
    return !EnvironmentSet("DISPLAY") && !EnvironmentSet("WAYLAND_DISPLAY");
}

// Only the exact value "1" turns this on.
bool MessageBoxesAnswerThemselves() {
    const char* autoOk = std::getenv("QUILLON_AUTO_OK");
    return IsHeadless() || (autoOk && !strcmp(autoOk, "1"));
}

bool EnsureVideo() {
    if (g_VideoStarted) return true;
    if (g_VideoFailed) return false;
    // An explicit driver choice is left alone; otherwise headless runs get the offscreen driver.
    if (IsHeadless() && !EnvironmentSet("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Closing the window is a WM_CLOSE of our own; only signals become SDL_QUIT.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        g_VideoFailed = true;
        return false;
    }
    g_VideoStarted = true;
    // Registered only once, after the first successful start.
    std::atexit(QuitVideoAtExit);
    return true;
}

bool FullscreenModeActive() { return g_FullscreenGranted; }

HWND MainWindow() { return g_Windows.empty() ? nullptr : g_Windows.front(); }

// Maps an SDL event's window id to its window by a linear search; null for windows not made here.
HWND WindowFromSdl(Uint32 windowId) {
    for (HWND window : g_Windows)
        if (SDL_GetWindowID(window->sdl) == windowId) return window;
    return nullptr;
}

// Pop-ups have no frame. A thick frame adds kFrame on each side, and only the full WS_CAPTION bits
// add the caption. WS_OVERLAPPEDWINDOW gives {4, 23, 4, 4}.
void FrameInsets(DWORD style, RECT* insets) {
    *insets = {0, 0, 0, 0};
    if (style & WS_POPUP) return;
    if (style & WS_THICKFRAME) *insets = {kFrame, kFrame, kFrame, kFrame};
    if ((style & WS_CAPTION) == WS_CAPTION) insets->top += kCaption;
}

// The window procedure answers in outer sizes; subtracting the frame gives SDL client limits. For
// example, a minimum of 320x240 on an overlapped window becomes 312x213. Limits left at 0 give no
// positive size and are not set.
void ApplyTrackingLimits(HWND window) {
    MINMAXINFO info;
    memset(&info, 0, sizeof info);
    info.ptMaxTrackSize = {32767, 32767};
    // SendMessage calls the procedure at once, so info is filled in when it returns.
    SendMessage(window, WM_GETMINMAXINFO, 0, (LPARAM)&info);
    RECT insets;
    FrameInsets(window->style, &insets);
    int frameWidth = insets.left + insets.right, frameHeight = insets.top + insets.bottom;
    int minWidth = info.ptMinTrackSize.x - frameWidth, minHeight = info.ptMinTrackSize.y - frameHeight;
    int maxWidth = info.ptMaxTrackSize.x - frameWidth, maxHeight = info.ptMaxTrackSize.y - frameHeight;
    if (minWidth > 0 && minHeight > 0) SDL_SetWindowMinimumSize(window->sdl, minWidth, minHeight);
    if (maxWidth > 0 && maxHeight > 0) SDL_SetWindowMaximumSize(window->sdl, maxWidth, maxHeight);
}

}  // namespace platform

HINSTANCE GetModuleHandle(const char* name) { return name ? nullptr : ProgramModule(); }

// Every name gets the same placeholder handle.
HICON LoadIcon(HINSTANCE, const char*) {
    static char icon;
    return (HICON)&icon;
}

HCURSOR LoadCursor(HINSTANCE, const char*) {
    static char cursor;
    return (HCURSOR)&cursor;
}

ATOM RegisterClass(const WNDCLASS* windowClass) {
    // A class needs a name and a procedure. A name already registered in any letter case is
    // refused with 0.
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
    std::string key = ClassKey(windowClass->lpszClassName);
    if (g_Classes.count(key)) return 0;
    g_Classes[key] = {*windowClass, windowClass->lpszClassName};
    // The atom is the number of classes after adding this one, so it is never 0.
    return (ATOM)g_Classes.size();
}

BOOL UnregisterClass(const char* className, HINSTANCE) {
    return className && g_Classes.erase(ClassKey(className)) ? TRUE : FALSE;
}

// The menu flag and extended style are ignored. For example, the client rectangle {0,0,640,480}
// with WS_OVERLAPPEDWINDOW becomes {-4,-23,644,484}.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD) {
    RECT insets;
    platform::FrameInsets(style, &insets);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

namespace {
Uint32 SdlWindowFlags(DWORD style) {
    // Windows always carry GL and start hidden. Fullscreen needs a pop-up, a granted mode and a
    // real display.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
    if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    if ((style & WS_POPUP) && g_FullscreenGranted && !platform::IsHeadless())
        flags |= SDL_WINDOW_FULLSCREEN;
    return flags;
}

// The defaults a window's GL surface is made with; SetPixelFormat refines them.
void SetDefaultGlAttributes() {
    // Set before every window is created, so a later window does not inherit another window's
    // SetPixelFormat choices.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}
}  // namespace

// width and height are outer sizes: the frame insets are removed for the SDL client size, and the
// position is shifted so the outer corner lands at x, y.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                    int y, int width, int height, HWND, HMENU, HINSTANCE, void*) {
    if (!className) return nullptr;
    auto found = g_Classes.find(ClassKey(className));
    if (found == g_Classes.end() || !platform::EnsureVideo()) return nullptr;
    RECT insets;
    platform::FrameInsets(style, &insets);
    int clientWidth = width - insets.left - insets.right;
    int clientHeight = height - insets.top - insets.bottom;
    // For example, an overlapped window 8 pixels wide leaves a client width of 0 and returns null.
    if (clientWidth < 1 || clientHeight < 1) return nullptr;

    SetDefaultGlAttributes();
    Uint32 flags = SdlWindowFlags(style);
    SDL_Window* sdl = SDL_CreateWindow(title ? title : "", x + insets.left, y + insets.top,
                                       clientWidth, clientHeight, flags);
    if (!sdl) return nullptr;
    // Applied right after creation, so the window takes the granted mode when it is shown.
    if (flags & SDL_WINDOW_FULLSCREEN) SDL_SetWindowDisplayMode(sdl, &g_FullscreenMode);

    // The layer owns the window; DestroyWindow deletes it.
    HWND window = new PlatformWindow();
    window->sdl = sdl;
    window->procedure = found->second.record.lpfnWndProc;
    window->style = style;
    window->exStyle = exStyle;
    window->dc.window = window;
    g_Windows.push_back(window);
    // Sent only after the window is listed and has its procedure, so the procedure can answer
    // WM_GETMINMAXINFO. Pop-ups get no limits.
    if (!(style & WS_POPUP)) platform::ApplyTrackingLimits(window);
    return window;
}

BOOL DestroyWindow(HWND window) {
    // Only listed windows are destroyed; an unknown or already destroyed handle returns FALSE
    // untouched.
    for (size_t i = 0; i < g_Windows.size(); ++i) {
        if (g_Windows[i] != window) continue;
        g_Windows.erase(g_Windows.begin() + (long)i);
        SDL_DestroyWindow(window->sdl);
        delete window;
        return TRUE;
    }
    return FALSE;
}

BOOL ShowWindow(HWND window, int command) {
    if (!window) return FALSE;
    BOOL wasVisible = (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) ? TRUE : FALSE;
    // Any command other than SW_HIDE shows the window; the result is the visibility before the
    // call.
    if (command == SW_HIDE)
        SDL_HideWindow(window->sdl);
    else
        SDL_ShowWindow(window->sdl);
    return wasVisible;
}

BOOL SetForegroundWindow(HWND window) {
    if (!window) return FALSE;
    SDL_RaiseWindow(window->sdl);
    return TRUE;
}

HWND SetFocus(HWND window) {
    // The previous focus reported is always the main window, not whichever window last had focus.
    HWND previous = platform::MainWindow();
    // Window managers may refuse; like Windows, focus is then left where it was.
    if (window) SDL_SetWindowInputFocus(window->sdl);
    return previous;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    if (!window || !rect) return FALSE;
    int width = 0, height = 0;
    // The GL drawable size in pixels, which on high-DPI displays can differ from the window size.
    SDL_GL_GetDrawableSize(window->sdl, &width, &height);
    *rect = {0, 0, width, height};
    return TRUE;
}

BOOL SetWindowText(HWND window, const char* text) {
    if (!window || !text) return FALSE;
    SDL_SetWindowTitle(window->sdl, text);
    return TRUE;
}

int ShowCursor(BOOL show) {
    // The count changes even when video cannot start. For example, from 0, hiding gives -1
    // (hidden) and showing again gives 0 (shown).
    g_CursorCount += show ? 1 : -1;
    if (platform::EnsureVideo()) SDL_ShowCursor(g_CursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return g_CursorCount;
}

LONG ChangeDisplaySettings(DEVMODE* mode, DWORD flags) {
    if (!mode) {
        // Later pop-ups open windowed, and any window now fullscreen returns to windowed.
        g_FullscreenGranted = false;
        for (HWND window : g_Windows)
            if (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN)
                SDL_SetWindowFullscreen(window->sdl, 0);
        return DISP_CHANGE_SUCCESSFUL;
    }
    // Only fullscreen requests are supported; anything else fails.
    if (!(flags & CDS_FULLSCREEN)) return DISP_CHANGE_FAILED;
    if (!platform::EnsureVideo()) return DISP_CHANGE_FAILED;
    // An offscreen display has no modes to switch; it takes any size.
    if (platform::IsHeadless()) {
        g_FullscreenGranted = true;
        return DISP_CHANGE_SUCCESSFUL;
    }
    // A size the display lacks leaves g_FullscreenMode and the granted flag as they were.
    if (!FindDisplayMode((int)mode->dmPelsWidth, (int)mode->dmPelsHeight, (int)mode->dmBitsPerPel,
                         &g_FullscreenMode))
        return DISP_CHANGE_BADMODE;
    g_FullscreenGranted = true;
    return DISP_CHANGE_SUCCESSFUL;
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXFRAME:
        case SM_CYFRAME:
            return kFrame;
        case SM_CYCAPTION:
            return kCaption;
        case SM_CYMENU:
            return kMenu;
        case SM_CXSCREEN:
        case SM_CYSCREEN: {
            SDL_DisplayMode desktop;
            // The screen size is the desktop mode of display 0; it is 0 when video cannot start,
            // as it is for any index not listed.
            if (!platform::EnsureVideo() || SDL_GetDesktopDisplayMode(0, &desktop) != 0) return 0;
            return index == SM_CXSCREEN ? desktop.w : desktop.h;
        }
        default:
            return 0;
    }
}
