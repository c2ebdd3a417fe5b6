// The operating-system services the engine calls, with the names and meanings of
// the Win32 kernel, user and GDI calls it was written against. This is our own
// small layer, not a system header: it declares only what the engine uses, and
// platform/*_sdl.cpp implement it over SDL2. No other folder includes SDL.
//
// Windows, device contexts, GL contexts and fonts are opaque handles owned by the
// layer. Messages flow through one queue per process: PeekMessage/GetMessage pull
// SDL events into it as WM_* messages; DispatchMessage calls the window procedure
// registered for the message's window class.
#pragma once

#include <cstdint>

// ---- basic types -------------------------------------------------------------

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
typedef uint16_t ATOM;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef DWORD COLORREF;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

struct PlatformModule;
struct PlatformWindow;
struct PlatformDC;
struct PlatformGLContext;
struct PlatformGdiObject;
struct PlatformIcon;
struct PlatformCursor;
typedef PlatformModule* HINSTANCE;
typedef PlatformWindow* HWND;
typedef PlatformDC* HDC;
typedef PlatformGLContext* HGLRC;
typedef PlatformGdiObject* HGDIOBJ;
typedef PlatformGdiObject* HFONT;
typedef PlatformGdiObject* HBRUSH;
typedef PlatformIcon* HICON;
typedef PlatformCursor* HCURSOR;
typedef void* HMENU;

typedef LRESULT (*WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct POINT {
    LONG x, y;
};
struct RECT {
    LONG left, top, right, bottom;
};
union LARGE_INTEGER {
    int64_t QuadPart;
};

inline WORD LOWORD(uintptr_t v) { return (WORD)(v & 0xFFFF); }
inline WORD HIWORD(uintptr_t v) { return (WORD)((v >> 16) & 0xFFFF); }
inline LPARAM MAKELPARAM(WORD lo, WORD hi) { return (LPARAM)(((DWORD)hi << 16) | lo); }
inline WPARAM MAKEWPARAM(WORD lo, WORD hi) { return (WPARAM)(((DWORD)hi << 16) | lo); }
inline COLORREF RGB(BYTE r, BYTE g, BYTE b) { return (COLORREF)(r | (g << 8) | (b << 16)); }

// ---- module ------------------------------------------------------------------

// The program's own module when name is null; null for any other name.
HINSTANCE GetModuleHandle(const char* name);

// ---- clock -------------------------------------------------------------------
// One platform clock serves all three reads. Tests and video capture replace it
// with a virtual clock (platform/clock.h).

BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
DWORD GetTickCount();
// Blocks for about ms milliseconds; 0 yields the processor once.
void Sleep(DWORD ms);

// ---- window classes and windows ----------------------------------------------

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_OWNDC 0x0020

#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_CAPTION 0x00C00000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_APPWINDOW 0x00040000L

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
};

// Stock icon and cursor names; the layer hands out placeholder handles for them.
#define IDI_WINLOGO ((const char*)32517)
#define IDC_ARROW ((const char*)32512)
HICON LoadIcon(HINSTANCE instance, const char* name);
HCURSOR LoadCursor(HINSTANCE instance, const char* name);

// 0 when the class name is already registered or the record is incomplete.
ATOM RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(const char* className, HINSTANCE instance);

// Grows a client rectangle to the window rectangle for the styles, using the
// frame and caption sizes that GetSystemMetrics reports.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

// Creates the window hidden (as without WS_VISIBLE). width/height are the outer
// window size; the client area is what remains inside the frame for the style.
// After a successful fullscreen ChangeDisplaySettings, a WS_POPUP window covers
// the display in that mode. Null when the class is unknown or SDL fails.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* param);
BOOL DestroyWindow(HWND window);

#define SW_HIDE 0
#define SW_SHOW 5
BOOL ShowWindow(HWND window, int command);
BOOL SetForegroundWindow(HWND window);
HWND SetFocus(HWND window);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL SetWindowText(HWND window, const char* text);
// Show (+1) or hide (-1) the mouse cursor over the window; returns the display count.
int ShowCursor(BOOL show);

// ---- display mode ------------------------------------------------------------

#define DM_BITSPERPEL 0x00040000L
#define DM_PELSWIDTH 0x00080000L
#define DM_PELSHEIGHT 0x00100000L
#define CDS_FULLSCREEN 0x00000004
#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_FAILED (-1)
#define DISP_CHANGE_BADMODE (-2)

struct DEVMODE {
    WORD dmSize;
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
};

// With a mode and CDS_FULLSCREEN: succeeds only when the display offers exactly
// that width and height, and the next WS_POPUP window switches to it. With a null
// mode: restores the desktop mode (a no-op when nothing was changed).
LONG ChangeDisplaySettings(DEVMODE* mode, DWORD flags);

// ---- system metrics and message boxes ----------------------------------------

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CYCAPTION 4
#define SM_CYMENU 15
#define SM_CXFRAME 32
#define SM_CYFRAME 33
int GetSystemMetrics(int index);

#define MB_OK 0x00000000L
#define MB_ICONERROR 0x00000010L
#define IDOK 1
// A real, blocking dialog under a display. Headless, or with QUILLON_AUTO_OK=1 in
// the environment, it prints caption and text to standard error and returns IDOK.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

// ---- messages ----------------------------------------------------------------

#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_GETMINMAXINFO 0x0024
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSCOMMAND 0x0112
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MOUSEWHEEL 0x020A

// Mouse messages: wParam holds the buttons down (MK_*), and for WM_MOUSEWHEEL
// the turn in its high word, in WHEEL_DELTA steps (positive away from the user);
// lParam holds the pointer's client x and y.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
#define WHEEL_DELTA 120
inline int GET_X_LPARAM(LPARAM l) { return (int)(short)LOWORD((uintptr_t)l); }
inline int GET_Y_LPARAM(LPARAM l) { return (int)(short)HIWORD((uintptr_t)l); }
inline int GET_WHEEL_DELTA_WPARAM(WPARAM w) { return (int)(short)HIWORD((uintptr_t)w); }
inline int GET_KEYSTATE_WPARAM(WPARAM w) { return (int)LOWORD((uintptr_t)w); }

#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SC_SCREENSAVE 0xF140
#define SC_MONITORPOWER 0xF170

#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_F1 0x70
// Digits are '0'..'9' (0x30..0x39) and letters 'A'..'Z' (0x41..0x5A).

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

// Non-blocking: TRUE and the next message when one is waiting.
BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Blocking: FALSE for WM_QUIT, TRUE for any other message.
BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window procedure at once, as a sent message.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- device contexts, pixel formats and GL contexts ---------------------------

#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_TYPE_RGBA 0
#define PFD_MAIN_PLANE 0

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits, cRedShift, cGreenBits, cGreenShift, cBlueBits, cBlueShift;
    BYTE cAlphaBits, cAlphaShift;
    BYTE cAccumBits, cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};

HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// 0 when the description asks for something no GL context here can give.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* description);
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* description);
HGLRC wglCreateContext(HDC dc);
BOOL wglMakeCurrent(HDC dc, HGLRC context);
BOOL wglDeleteContext(HGLRC context);
// Presents the back buffer. In a window it waits for vertical sync where the
// display offers it; headless, never.
BOOL SwapBuffers(HDC dc);

// ---- fonts and text ------------------------------------------------------------

#define FW_BOLD 700
#define ANSI_CHARSET 0
#define OUT_TT_PRECIS 4
#define CLIP_DEFAULT_PRECIS 0
#define ANTIALIASED_QUALITY 4
#define FF_DONTCARE 0
#define DEFAULT_PITCH 0
#define OPAQUE 2
#define TRANSPARENT 1

// The layer has one bitmap font of its own (8 x 12 pixels per character); every
// font created draws with it, whatever face and height are asked for.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outputPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, const char* face);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
// Builds count GL display lists from listBase, one glBitmap per character from first.
BOOL wglUseFontBitmaps(HDC dc, DWORD first, DWORD count, DWORD listBase);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
int SetBkMode(HDC dc, int mode);
// Draws text with its top-left corner at (x, y) client pixels into the window's
// GL back buffer, in the text colour over the background colour (when opaque).
BOOL TextOut(HDC dc, int x, int y, const char* text, int length);
