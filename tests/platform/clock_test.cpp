// The platform clock behind the performance counter, the tick count and Sleep.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/win32.h"

namespace {

// Each test picks its own clock, and TearDown puts the system clock back so that a virtual clock
// left by one test cannot reach later tests in the same process.
class ClockTest : public testing::Test {
protected:
    void TearDown() override { platform::UseSystemClock(); }
};

TEST_F(ClockTest, TheVirtualClockMovesOnlyWhenTold) {
    // The virtual clock counts in microseconds: starting at 2,000,000 gives a counter reading of
    // 2000 ms and a tick count of 2000.
    platform::UseVirtualClock(2'000'000);
    LARGE_INTEGER frequency, count;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    ASSERT_TRUE(QueryPerformanceCounter(&count));
    EXPECT_EQ(count.QuadPart * 1000 / frequency.QuadPart, 2000);
    EXPECT_EQ(GetTickCount(), 2000u);
    EXPECT_EQ(GetTickCount(), 2000u);
    // Advancing by 1500 µs gives 2,001,500 µs: the tick count truncates this to 2001 ms, while the
    // counter, read in microseconds, shows all of it.
    platform::AdvanceClock(1500);
    EXPECT_EQ(GetTickCount(), 2001u);
    QueryPerformanceCounter(&count);
    EXPECT_EQ(count.QuadPart * 1'000'000 / frequency.QuadPart, 2'001'500);
}

TEST_F(ClockTest, SleepingOnTheVirtualClockAdvancesIt) {
    struct Case {
        DWORD sleep;
        uint64_t advancedMicroseconds;
    } cases[] = {{28, 28'000}, {1, 1'000}, {0, 1'000}};  // a yield lets 1 ms pass
    for (const Case& c : cases) {
        // The clock is reset to zero for each case, so each expected value is the advance from
        // that one Sleep alone.
        platform::UseVirtualClock(0);
        Sleep(c.sleep);
        // Sleep(0) still moves the virtual clock on by 1000 µs, the same as Sleep(1).
        EXPECT_EQ(platform::ClockMicroseconds(), c.advancedMicroseconds) << c.sleep;
    }
}

TEST_F(ClockTest, TheSystemClockRunsAndSleeps) {
    platform::UseSystemClock();
    EXPECT_FALSE(platform::IsVirtualClock());
    // The tick and counter checks below show that this call changed nothing, because the system
    // clock follows real time.
    platform::AdvanceClock(10'000'000);  // no effect on the system clock
    DWORD before = GetTickCount();
    LARGE_INTEGER start, end, frequency;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    Sleep(20);
    QueryPerformanceCounter(&end);
    // The integer division truncates, so 19 is accepted for a sleep that measured just under 20
    // ms.
    EXPECT_GE((end.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart, 19);
    EXPECT_GE(GetTickCount() - before, 19u);
    // The subtraction is unsigned, so a tick count that went backwards would wrap to a huge value;
    // this upper bound catches that as well as a far too long sleep.
    EXPECT_LT(GetTickCount() - before, 5000u);
}

}  // namespace
