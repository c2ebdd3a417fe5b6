// Window classes, windows, display modes and message boxes of the platform
// layer, headless (SDL's offscreen driver).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/win32.h"

namespace {

// Passes every message on to DefWindowProc, so test windows react to nothing themselves.
LRESULT QuietProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// Zeroes the whole record so that every field except the procedure and the class name is 0 or
// null; tests then clear one of these two to check refusal.
WNDCLASS MakeClass(const char* name) {
    WNDCLASS windowClass;
    memset(&windowClass, 0, sizeof windowClass);
    windowClass.lpfnWndProc = QuietProcedure;
    windowClass.lpszClassName = name;
    return windowClass;
}

// Class names match without regard to case: a second spelling of a registered name is refused, any
// spelling unregisters it, and once it is gone the other spelling registers. Unregistering a name
// no longer registered returns false.
TEST(WindowClass, RegistersANameOnceWhateverItsCase) {
    WNDCLASS first = MakeClass("TestClassOnce");
    EXPECT_NE(RegisterClass(&first), 0);
    WNDCLASS again = MakeClass("testclassonce");
    EXPECT_EQ(RegisterClass(&again), 0);
    EXPECT_TRUE(UnregisterClass("TESTCLASSONCE", nullptr));
    EXPECT_NE(RegisterClass(&again), 0);
    EXPECT_TRUE(UnregisterClass("TestClassOnce", nullptr));
    EXPECT_FALSE(UnregisterClass("TestClassOnce", nullptr));
}

// RegisterClass returns 0 for a null record and for a record missing either its window procedure
// or its class name.
TEST(WindowClass, RefusesAnIncompleteRecord) {
    WNDCLASS noProcedure = MakeClass("NoProcedure");
    noProcedure.lpfnWndProc = nullptr;
    EXPECT_EQ(RegisterClass(&noProcedure), 0);
    WNDCLASS noName = MakeClass(nullptr);
    EXPECT_EQ(RegisterClass(&noName), 0);
    EXPECT_EQ(RegisterClass(nullptr), 0);
}

// Only the SM_CXFRAME width on the left, right and bottom and the frame plus SM_CYCAPTION on top
// are added. If frame were 4 and caption 19, a WS_OVERLAPPEDWINDOW rectangle of 640 by 480 would
// become {-4, -23, 644, 484}. WS_POPUP adds nothing, with or without the clip flags.
TEST(AdjustWindowRect, GrowsTheClientAreaByTheFrameOfTheStyle) {
    int frame = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
    ASSERT_GT(frame, 0);
    ASSERT_GT(caption, 0);
    struct Case {
        DWORD style;
        RECT expected;
    } cases[] = {
        {WS_POPUP, {0, 0, 640, 480}},
        {WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, {0, 0, 640, 480}},
        {WS_OVERLAPPEDWINDOW, {-frame, -frame - caption, 640 + frame, 480 + frame}},
    };
    // Each case starts again from the same 640 by 480 client rectangle, because AdjustWindowRectEx
    // changes it in place.
    for (const Case& c : cases) {
        RECT rect = {0, 0, 640, 480};
        EXPECT_TRUE(AdjustWindowRectEx(&rect, c.style, FALSE, WS_EX_APPWINDOW));
        EXPECT_EQ(rect.left, c.expected.left) << std::hex << c.style;
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
    }
}

TEST(Window, TheClientAreaIsWhatRemainsInsideTheAdjustedRectangle) {
    WNDCLASS windowClass = MakeClass("ClientAreaTest");
    ASSERT_NE(RegisterClass(&windowClass), 0);
    // A window made with the outer size that AdjustWindowRectEx gives must report exactly the
    // requested 320 by 200 client area, for both a framed style and a frameless one.
    for (DWORD style : {(DWORD)WS_OVERLAPPEDWINDOW, (DWORD)WS_POPUP}) {
        RECT rect = {0, 0, 320, 200};
        AdjustWindowRectEx(&rect, style, FALSE, 0);
        HWND window = CreateWindowEx(0, "ClientAreaTest", "client", style, 0, 0,
                                     rect.right - rect.left, rect.bottom - rect.top, nullptr,
                                     nullptr, GetModuleHandle(nullptr), nullptr);
        ASSERT_NE(window, nullptr) << std::hex << style;
        RECT client;
        ASSERT_TRUE(GetClientRect(window, &client));
        EXPECT_EQ(client.right, 320) << std::hex << style;
        EXPECT_EQ(client.bottom, 200);
        EXPECT_TRUE(DestroyWindow(window));
        // A handle that has already been destroyed is refused a second time.
        EXPECT_FALSE(DestroyWindow(window));
    }
    UnregisterClass("ClientAreaTest", nullptr);
}

// A class that was never registered and a null class name both yield a null window instead of a
// failed test or a crash.
TEST(Window, AnUnknownClassMakesNoWindow) {
    EXPECT_EQ(CreateWindowEx(0, "NeverRegistered", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr),
              nullptr);
    EXPECT_EQ(CreateWindowEx(0, nullptr, "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr),
              nullptr);
}

// The null name returns the same non-null handle on every call, while any other module name
// returns null.
TEST(Module, OnlyTheProgramItselfHasAHandle) {
    EXPECT_NE(GetModuleHandle(nullptr), nullptr);
    EXPECT_EQ(GetModuleHandle(nullptr), GetModuleHandle(nullptr));
    EXPECT_EQ(GetModuleHandle("other.dll"), nullptr);
}

TEST(DisplayMode, FullscreenIsGrantedOnlyWithItsFlagAndRestoredWithNull) {
    DEVMODE mode;
    memset(&mode, 0, sizeof mode);
    mode.dmSize = 148;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = 640;
    mode.dmPelsHeight = 480;
    mode.dmBitsPerPel = 16;
    // Without CDS_FULLSCREEN the mode change fails and fullscreen stays off.
    EXPECT_EQ(ChangeDisplaySettings(&mode, 0), DISP_CHANGE_FAILED);
    EXPECT_FALSE(platform::FullscreenModeActive());
    // Headless, the offscreen display takes any mode.
    EXPECT_EQ(ChangeDisplaySettings(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    EXPECT_TRUE(platform::FullscreenModeActive());
    // A null mode restores the desktop mode and clears the fullscreen state, and a second restore
    // still succeeds.
    EXPECT_EQ(ChangeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_FALSE(platform::FullscreenModeActive());
    EXPECT_EQ(ChangeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);  // twice is fine
}

// With no display, MessageBox writes "caption: text" to stderr and returns IDOK; a null caption is
// printed as "Error".
TEST(MessageBox, HeadlessItPrintsCaptionAndTextAndAnswersOk) {
    ASSERT_TRUE(platform::IsHeadless());
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(nullptr, "Zarnoth", "Party version!", MB_OK), IDOK);
    EXPECT_EQ(MessageBox(nullptr, "Can't create compatible bitmap texture!!!", nullptr, MB_OK),
              IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Party version!: Zarnoth\nError: Can't create compatible bitmap texture!!!\n");
}

TEST(PixelFormat, OnlyAnRgbaGlWindowFormatIsOffered) {
    WNDCLASS windowClass = MakeClass("PixelFormatTest");
    ASSERT_NE(RegisterClass(&windowClass), 0);
    HWND window = CreateWindowEx(0, "PixelFormatTest", "pf", WS_POPUP, 0, 0, 64, 64, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    // There is no device context for a null window.
    EXPECT_EQ(GetDC(nullptr), nullptr);

    PIXELFORMATDESCRIPTOR description;
    memset(&description, 0, sizeof description);
    description.nSize = 40;
    description.nVersion = 1;
    description.dwFlags = PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER;  // no GL support asked
    description.cColorBits = 16;
    description.cDepthBits = 16;
    // A format is offered only when PFD_SUPPORT_OPENGL is asked for; without it ChoosePixelFormat
    // returns 0, and a context cannot be made before a format is set.
    EXPECT_EQ(ChoosePixelFormat(dc, &description), 0);
    EXPECT_EQ(wglCreateContext(dc), nullptr);  // no pixel format set yet

    description.dwFlags |= PFD_SUPPORT_OPENGL;
    int format = ChoosePixelFormat(dc, &description);
    ASSERT_NE(format, 0);
    // SetPixelFormat accepts only the number ChoosePixelFormat returned, so the next number is
    // refused.
    EXPECT_FALSE(SetPixelFormat(dc, format + 1, &description));
    EXPECT_TRUE(SetPixelFormat(dc, format, &description));
    HGLRC context = wglCreateContext(dc);
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(wglMakeCurrent(dc, context));
    EXPECT_TRUE(SwapBuffers(dc));
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_TRUE(wglDeleteContext(context));
    // ReleaseDC returns 1 for the context that GetDC handed out.
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    DestroyWindow(window);
    UnregisterClass("PixelFormatTest", nullptr);
}

}  // namespace
