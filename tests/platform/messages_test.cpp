// The message queue: posting, peeking, getting, dispatching.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/win32.h"

namespace {

// One recorded call to RecordingProcedure, so tests can check exactly which arguments reached the
// procedure.
struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Shared by every test; SetUp clears it after creating the window.
std::vector<Received> g_Received;

// Returns 7 so tests can see that the procedure's result comes back through DispatchMessage and
// SendMessage; WM_CLOSE goes to DefWindowProc, which the close test depends on to destroy the
// window.
LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_Received.push_back({window, message, wParam, lParam});
    if (message == WM_CLOSE) return DefWindowProc(window, message, wParam, lParam);
    return 7;
}

class MessageQueue : public testing::Test {
protected:
    void SetUp() override {
        MSG msg;
        // Drains whatever earlier tests left queued, so each test starts with an empty queue.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        WNDCLASS windowClass;
        // Zeroing leaves every field not set below, such as style and instance, at zero.
        memset(&windowClass, 0, sizeof windowClass);
        windowClass.lpfnWndProc = RecordingProcedure;
        windowClass.lpszClassName = "MessageQueueTest";
        ASSERT_NE(RegisterClass(&windowClass), 0);
        window = CreateWindowEx(0, "MessageQueueTest", "queue", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                150, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        // Calls made while the window was being created are dropped, so counts start from zero.
        g_Received.clear();
    }
    void TearDown() override {
        DestroyWindow(window);
        // Unregistering lets the next test's SetUp register the class again.
        UnregisterClass("MessageQueueTest", nullptr);
    }
    HWND window = nullptr;
};

TEST_F(MessageQueue, PeekWithoutRemovingLeavesTheMessageForGet) {
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    PostMessage(window, WM_KEYDOWN, '1', 0);
    PostMessage(window, WM_KEYUP, '1', 0);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_KEYDOWN);
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, (UINT)WM_KEYDOWN);  // still the first: peeking did not take it
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, (UINT)WM_KEYUP);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(MessageQueue, GetAnswersFalseForQuit) {
    PostQuitMessage(3);
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessageQueue, DispatchCallsTheWindowProcedureWithTheArguments) {
    PostMessage(window, WM_SIZE, 0, MAKELPARAM(640, 480));
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_TRUE(TranslateMessage(&msg));
    EXPECT_EQ(DispatchMessage(&msg), 7);
    ASSERT_EQ(g_Received.size(), 1u);
    EXPECT_EQ(g_Received[0].window, window);
    EXPECT_EQ(g_Received[0].message, (UINT)WM_SIZE);
    // MAKELPARAM put 640 in the low word and 480 in the high word.
    EXPECT_EQ(LOWORD((uintptr_t)g_Received[0].lParam), 640);
    EXPECT_EQ(HIWORD((uintptr_t)g_Received[0].lParam), 480);
    // A thread message (no window) goes to no procedure.
    MSG threadMessage = msg;
    threadMessage.hwnd = nullptr;
    // Nothing reaches the procedure: the result is 0 and the record count stays at one.
    EXPECT_EQ(DispatchMessage(&threadMessage), 0);
    EXPECT_EQ(g_Received.size(), 1u);
}

TEST_F(MessageQueue, SendCallsAtOnceWithoutQueueing) {
    // The procedure's 7 comes straight back, and nothing is left in the queue afterwards.
    EXPECT_EQ(SendMessage(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0), 7);
    ASSERT_EQ(g_Received.size(), 1u);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(MessageQueue, InjectedKeysArriveAsKeyDownThenKeyUp) {
    // Per the checks below, one call queues both the key-down and the key-up, addressed to the
    // test window.
    platform::InjectKey(VK_ESCAPE);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, (UINT)WM_KEYDOWN);
    EXPECT_EQ(msg.wParam, (WPARAM)VK_ESCAPE);
    EXPECT_EQ(msg.hwnd, window);
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, (UINT)WM_KEYUP);
}

TEST_F(MessageQueue, DefaultProcessingOfCloseDestroysTheWindow) {
    HWND doomed = CreateWindowEx(0, "MessageQueueTest", "doomed", WS_POPUP, 0, 0, 20, 20, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(doomed, nullptr);
    SendMessage(doomed, WM_CLOSE, 0, 0);
    // DefWindowProc handled WM_CLOSE by destroying the window, so a second destroy reports
    // failure.
    EXPECT_FALSE(DestroyWindow(doomed));  // already gone
}

TEST(Words, SplitAndJoin) {
    EXPECT_EQ(LOWORD(MAKELPARAM(0x1234, 0xABCD)), 0x1234);
    EXPECT_EQ(HIWORD(MAKELPARAM(0x1234, 0xABCD)), 0xABCD);
    EXPECT_EQ(HIWORD(MAKEWPARAM(WA_INACTIVE, 1)), 1);
    // Red sits in the low byte, so pure green is 0x00FF00.
    EXPECT_EQ(RGB(0, 255, 0), 0x00FF00u);
    // Pointer positions left of or above the client area, and wheel turns
    // toward the user, come out negative.
    LPARAM pointer = MAKELPARAM((WORD)(short)-5, (WORD)(short)300);
    EXPECT_EQ(GET_X_LPARAM(pointer), -5);
    EXPECT_EQ(GET_Y_LPARAM(pointer), 300);
    // WHEEL_DELTA is 120, so two notches toward the user give -240 in the high word, while the low
    // word carries the MK_ key flags.
    WPARAM wheel = MK_RBUTTON | MAKEWPARAM(0, (WORD)(short)(-2 * WHEEL_DELTA));
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel), -240);
    EXPECT_EQ(GET_KEYSTATE_WPARAM(wheel), MK_RBUTTON);
}

}  // namespace
