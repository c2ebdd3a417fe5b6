// The message queue: SDL events (window, keyboard, mouse) become WM_* messages
// for the window procedure.
#include <cstdlib>
#include <deque>

#include "platform/clock.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace {
// One queue for every window: Post appends, PeekMessage and GetMessage take from the front, so
// messages come out in posting order, including WM_QUIT, which has no window.
std::deque<MSG> g_Queue;
// Raised once per SwapBuffers by NoteFramePresented and read by SwapCount.
unsigned long g_SwapCount = 0;
// QUILLON_ESCAPE_AFTER_FRAMES=N: Escape is typed after the N-th presented frame,
// for scripted and headless runs that must end by themselves.
long g_EscapeAfterFrames = -1;
// The environment variable is read at most once; a later change to it is not seen.
bool g_EscapeRead = false;

// The time comes from GetTickCount, so under the virtual clock message times follow virtual time.
// The cursor point is always left at the origin.
void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg;
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    msg.pt = {0, 0};
    g_Queue.push_back(msg);
}

// Virtual-key code for an SDL key, 0 for keys the engine has no name for.
WPARAM VirtualKey(const SDL_Keysym& key) {
    // Letters and digits become their upper-case ASCII codes, for example SDLK_c gives 'A' + 2 =
    // 'C'. F1 to F12 are mapped as one contiguous run.
    SDL_Keycode sym = key.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return VK_F1 + (sym - SDLK_F1);
    switch (sym) {
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_RETURN: return VK_RETURN;
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_UP: return VK_UP;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_HOME: return VK_HOME;
        case SDLK_END: return VK_END;
        // Left and right modifier keys fold into one generic code, so the engine cannot tell them
        // apart.
        case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LALT: case SDLK_RALT: return VK_MENU;
        default: return 0;
    }
}

// Events for windows the layer does not know are dropped.
void TranslateWindowEvent(const SDL_WindowEvent& event) {
    HWND window = platform::WindowFromSdl(event.windowID);
    if (!window) return;
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            Post(window, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int width = 0, height = 0;
            // The size is the GL drawable's pixels, packed as width in the low 16 bits and height
            // in the high 16 bits.
            SDL_GL_GetDrawableSize(window->sdl, &width, &height);
            Post(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM((WORD)width, (WORD)height));
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
            // A high word of 1 marks the window as minimized while it goes inactive.
            Post(window, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            Post(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
            break;
        default:
            break;
    }
}

// The MK_* buttons of an SDL button mask, and the keyboard's shift and control.
WPARAM MouseKeys(Uint32 buttons) {
    WPARAM keys = 0;
    if (buttons & SDL_BUTTON_LMASK) keys |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK) keys |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK) keys |= MK_MBUTTON;
    // Shift and control come from the keyboard's current state, not from the event being
    // translated.
    SDL_Keymod modifiers = SDL_GetModState();
    if (modifiers & KMOD_SHIFT) keys |= MK_SHIFT;
    if (modifiers & KMOD_CTRL) keys |= MK_CONTROL;
    return keys;
}

// Going through short keeps negative coordinates: x = -3 is stored as the 16-bit word 0xFFFD and
// reads back as -3 through a signed cast.
LPARAM PointerAt(int x, int y) { return MAKELPARAM((WORD)(short)x, (WORD)(short)y); }

void TranslateMouseButton(const SDL_MouseButtonEvent& event) {
    HWND window = platform::WindowFromSdl(event.windowID);
    if (!window) return;
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    UINT message;
    switch (event.button) {
        case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        default: return;
    }
    Post(window, message, MouseKeys(SDL_GetMouseState(nullptr, nullptr)), PointerAt(event.x, event.y));
}

void TranslateMouseWheel(const SDL_MouseWheelEvent& event) {
    HWND window = platform::WindowFromSdl(event.windowID);
    if (!window || event.y == 0) return;
    // Flipped wheels are negated so that one turn direction always has one sign; y = 2 posts 2 *
    // WHEEL_DELTA in the high word of wParam, beside the MK_* flags in the low word.
    int turn = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
    int x = 0, y = 0;
    // The pointer position is read from SDL's current mouse state, not from the wheel event.
    Uint32 buttons = SDL_GetMouseState(&x, &y);
    WPARAM keys = MouseKeys(buttons) | MAKEWPARAM(0, (WORD)(short)(turn * WHEEL_DELTA));
    Post(window, WM_MOUSEWHEEL, keys, PointerAt(x, y));
}

void TranslateEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:  // a signal such as SIGTERM: close as the user would
            if (platform::MainWindow()) Post(platform::MainWindow(), WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            WPARAM key = VirtualKey(event.key.keysym);
            HWND window = platform::WindowFromSdl(event.key.windowID);
            // Key events with no known window go to the main window.
            if (!window) window = platform::MainWindow();
            if (!key || !window) break;
            // Repeat count 1 sits in the low word and the SDL scancode's low byte in bits 16 to
            // 23. A key-up sets bits 30 and 31; an auto-repeat sets only bit 30.
            LPARAM flags = 1 | ((LPARAM)(event.key.keysym.scancode & 0xFF) << 16);
            if (event.type == SDL_KEYUP) flags |= (LPARAM)3 << 30;
            else if (event.key.repeat) flags |= (LPARAM)1 << 30;
            Post(window, event.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, key, flags);
            break;
        }
        case SDL_MOUSEMOTION: {
            HWND window = platform::WindowFromSdl(event.motion.windowID);
            if (window)
                Post(window, WM_MOUSEMOVE, MouseKeys(event.motion.state),
                     PointerAt(event.motion.x, event.motion.y));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            TranslateMouseButton(event.button);
            break;
        case SDL_MOUSEWHEEL:
            TranslateMouseWheel(event.wheel);
            break;
        default:
            break;
    }
}

void PumpEvents() {
    // Until SDL's event subsystem has started, only messages posted through Post are ever seen.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) TranslateEvent(event);
}

// Unset or empty leaves -1, and text that is not a number parses as 0. Neither is ever equal to
// the count, which is at least 1 when compared, so Escape is then never typed.
long EscapeAfterFrames() {
    if (!g_EscapeRead) {
        g_EscapeRead = true;
        const char* value = std::getenv("QUILLON_ESCAPE_AFTER_FRAMES");
        if (value && *value) g_EscapeAfterFrames = std::strtol(value, nullptr, 10);
    }
    return g_EscapeAfterFrames;
}
}  // namespace

namespace platform {

// A key-down and a key-up are queued back to back, so the window procedure sees a whole keypress.
void InjectKey(unsigned virtualKey) {
    HWND window = MainWindow();
    if (!window) return;
    Post(window, WM_KEYDOWN, virtualKey, 1);
    Post(window, WM_KEYUP, virtualKey, (LPARAM)1 | ((LPARAM)3 << 30));
}

unsigned long SwapCount() { return g_SwapCount; }

void NoteFramePresented() {
    ++g_SwapCount;
    // Equality makes this fire only once: with N = 300, Escape is queued on the 300th presented
    // frame.
    if ((long)g_SwapCount == EscapeAfterFrames()) InjectKey(VK_ESCAPE);
}

}  // namespace platform

// The window and range filters are ignored. Without PM_REMOVE, the same message is returned again
// on the next call.
BOOL PeekMessage(MSG* msg, HWND, UINT, UINT, UINT removeFlags) {
    PumpEvents();
    if (g_Queue.empty()) return FALSE;
    *msg = g_Queue.front();
    if (removeFlags & PM_REMOVE) g_Queue.pop_front();
    return TRUE;
}

// Waits in steps of at most 10 ms; SDL's wait returns sooner when an event arrives.
BOOL GetMessage(MSG* msg, HWND, UINT, UINT) {
    for (;;) {
        PumpEvents();
        if (!g_Queue.empty()) break;
        if (SDL_WasInit(SDL_INIT_EVENTS))
            SDL_WaitEventTimeout(nullptr, 10);
        else
            SDL_Delay(10);
    }
    *msg = g_Queue.front();
    g_Queue.pop_front();
    // WM_QUIT is removed like any other message but returns FALSE, which ends the caller's message
    // loop.
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

// No character messages are made; only key-down and key-up ever reach the window.
BOOL TranslateMessage(const MSG*) { return TRUE; }

LRESULT DispatchMessage(const MSG* msg) {
    // Messages with no window or no procedure, such as WM_QUIT, go nowhere and return 0.
    if (!msg->hwnd || !msg->hwnd->procedure) return 0;
    return msg->hwnd->procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Post(window, message, wParam, lParam);
    return TRUE;
}

// Calls the procedure at once, bypassing the queue, so it runs ahead of anything already posted.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window || !window->procedure) return 0;
    return window->procedure(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) { Post(nullptr, WM_QUIT, (WPARAM)exitCode, 0); }

LRESULT DefWindowProc(HWND window, UINT message, WPARAM, LPARAM) {
    // Closing without a handler destroys the window, as on the system we mimic.
    if (message == WM_CLOSE) DestroyWindow(window);
    // Every other message is answered with 0.
    return 0;
}
