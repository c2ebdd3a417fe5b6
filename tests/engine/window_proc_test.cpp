// The engine's window procedure and the frame loop's way out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/sysmain.h"

namespace {

// A device that records the operations the window procedure calls.
class RecordingDevice : public SYSMAIN {
public:
    // Each overridden call is recorded as a string, so the tests compare exact call sequences.
    void Resize(int32_t width, int32_t height) override {
        calls.push_back("Resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    void Shutdown() override { calls.push_back("Shutdown"); }
    void Clear() override { calls.push_back("Clear"); }
    void Swap(HWND) override { calls.push_back("Swap"); }
    std::vector<std::string> calls;
};

// Removes and returns every queued message.
std::vector<MSG> DrainQueue() {
    // PeekMessage with a null window and PM_REMOVE takes every message in this thread's queue.
    std::vector<MSG> messages;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) messages.push_back(msg);
    return messages;
}

class WindowProcTest : public testing::Test {
protected:
    // Clears the queue and the key table so nothing left by an earlier test is seen.
    void SetUp() override {
        DrainQueue();
        memset(g_Keys, 0, sizeof g_Keys);
    }
    RecordingDevice device;
    HWND window = nullptr;  // the procedure only passes it on
};

// MAKELPARAM puts the width 320 in the low word and the height 200 in the high word.
TEST_F(WindowProcTest, SizeResizesToTheTwoWordsOfLParam) {
    EXPECT_EQ(device.WindowProc(window, WM_SIZE, 0, MAKELPARAM(320, 200)), 0);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"Resize 320x200"}));
}

// The low word of wParam is the activation state and the high word is the minimised flag. In these
// cases m_Active is false only when the minimised flag is set; WA_INACTIVE alone keeps it true.
TEST_F(WindowProcTest, ActivateTracksMinimising) {
    struct Case {
        WPARAM wParam;
        bool active;
    } cases[] = {{MAKEWPARAM(WA_INACTIVE, 1), false},
                 {MAKEWPARAM(WA_ACTIVE, 0), true},
                 {MAKEWPARAM(WA_INACTIVE, 0), true}};
    for (const Case& c : cases) {
        EXPECT_EQ(device.WindowProc(window, WM_ACTIVATE, c.wParam, 0), 0);
        EXPECT_EQ(device.m_Active, c.active) << std::hex << c.wParam;
    }
}

// WM_CLOSE calls Shutdown and then queues exactly one WM_QUIT, with exit code 0.
TEST_F(WindowProcTest, CloseShutsDownAndPostsQuit) {
    EXPECT_EQ(device.WindowProc(window, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"Shutdown"}));
    std::vector<MSG> queued = DrainQueue();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].message, (UINT)WM_QUIT);
    EXPECT_EQ(queued[0].wParam, 0u);
}

// Escape does not quit directly: it calls Shutdown and queues a WM_CLOSE, and the key is never
// recorded as down.
TEST_F(WindowProcTest, EscapeShutsDownAndPostsClose) {
    EXPECT_EQ(device.WindowProc(window, WM_KEYDOWN, VK_ESCAPE, 0), 0);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"Shutdown"}));
    std::vector<MSG> queued = DrainQueue();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].message, (UINT)WM_CLOSE);
    EXPECT_EQ(queued[0].wParam, 0u);
    EXPECT_EQ(queued[0].lParam, 0);
    EXPECT_EQ(g_Keys[VK_ESCAPE], 0);
}

// WM_KEYDOWN sets g_Keys[wParam] to 1 and WM_KEYUP sets it back to 0.
TEST_F(WindowProcTest, KeysFillTheKeyTable) {
    EXPECT_EQ(device.WindowProc(window, WM_KEYDOWN, '1', 0), 0);
    EXPECT_EQ(g_Keys['1'], 1);
    EXPECT_EQ(device.WindowProc(window, WM_KEYUP, '1', 0), 0);
    EXPECT_EQ(g_Keys['1'], 0);
    // Codes beyond the table are ignored, not written past it.
    EXPECT_EQ(device.WindowProc(window, WM_KEYDOWN, 256, 0), 0);
    EXPECT_EQ(device.WindowProc(window, WM_KEYDOWN, 0x10000, 0), 0);
    EXPECT_EQ(device.WindowProc(window, WM_KEYUP, 300, 0), 0);
    // The whole table must still be zero after the out-of-range codes 256, 0x10000 and 300.
    for (int key = 0; key < 256; ++key) EXPECT_EQ(g_Keys[key], 0) << key;
}

// Both system commands return 0 without calling any device method; SC_MONITORPOWER with 2 asks to
// power the monitor off.
TEST_F(WindowProcTest, ScreenSaverAndMonitorPowerDownAreSwallowed) {
    EXPECT_EQ(device.WindowProc(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    EXPECT_EQ(device.WindowProc(window, WM_SYSCOMMAND, SC_MONITORPOWER, 2), 0);
    EXPECT_TRUE(device.calls.empty());
}

// The minimum and maximum track sizes are the same: a 640x480 client area plus two frame borders
// each way and one menu height. That keeps the window at its size.
TEST_F(WindowProcTest, MinMaxInfoHoldsTheWindowAtItsSize) {
    MINMAXINFO info;
    memset(&info, 0, sizeof info);
    device.WindowProc(window, WM_GETMINMAXINFO, 0, (LPARAM)&info);
    LONG w = 640 + 2 * GetSystemMetrics(SM_CXFRAME);
    LONG h = 480 + 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYMENU);
    EXPECT_EQ(info.ptMinTrackSize.x, w);
    EXPECT_EQ(info.ptMinTrackSize.y, h);
    EXPECT_EQ(info.ptMaxTrackSize.x, w);
    EXPECT_EQ(info.ptMaxTrackSize.y, h);
}

// Loop::Procedure forwards every message to g_Engine, so g_Engine must point at the recording
// device before the window exists.
TEST_F(WindowProcTest, EscapeEndsTheFrameLoopThroughTwoShutdowns) {
    // The loop: Escape -> Shutdown, WM_CLOSE -> Shutdown again, quit -> Run returns,
    // all before another frame is drawn.
    struct Loop {
        static LRESULT Procedure(HWND w, UINT m, WPARAM wp, LPARAM lp) {
            return g_Engine->WindowProc(w, m, wp, lp);
        }
    };
    SYSMAIN* previous = g_Engine;
    g_Engine = &device;
    WNDCLASS windowClass;
    memset(&windowClass, 0, sizeof windowClass);
    windowClass.lpfnWndProc = Loop::Procedure;
    windowClass.lpszClassName = "EscapeLoopTest";
    ASSERT_NE(RegisterClass(&windowClass), 0);
    HWND loopWindow = CreateWindowEx(0, "EscapeLoopTest", "loop", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                     150, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(loopWindow, nullptr);
    // Whatever creating the window queued is removed first, leaving Escape as the only message.
    DrainQueue();
    PostMessage(loopWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    // Escape leads to Shutdown and WM_CLOSE, WM_CLOSE to Shutdown and WM_QUIT, and the quit ends
    // Run. No Clear or Swap is recorded, so no frame was drawn.
    device.Run();
    EXPECT_EQ(device.calls, (std::vector<std::string>{"Shutdown", "Shutdown"}));
    DestroyWindow(loopWindow);
    UnregisterClass("EscapeLoopTest", nullptr);
    // The earlier engine is put back for the tests that follow.
    g_Engine = previous;
}

}  // namespace
