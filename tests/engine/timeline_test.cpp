// The timer, FrameDelay and the timeline, driven by the virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sysmain.h"
#include "platform/clock.h"

namespace {

// Starts a virtual clock at 5 s (5,000,000 µs) and puts the system clock back after each test.
// AdvanceMs converts milliseconds to microseconds.
class VirtualClock : public testing::Test {
protected:
    void SetUp() override { platform::UseVirtualClock(5'000'000); }
    void TearDown() override { platform::UseSystemClock(); }
    static void AdvanceMs(uint64_t ms) { platform::AdvanceClock(ms * 1000); }
    static uint64_t NowMs() { return platform::ClockMicroseconds() / 1000; }
};

// Records every call: the time it got and what FrameDelay answered.
class RecordingEffect : public EFFECT {
public:
    // With callFrameDelay set, each Render also calls FrameDelay and records its answer.
    explicit RecordingEffect(SYSMAIN* engine, bool callFrameDelay = false)
        : engine_(engine), callFrameDelay_(callFrameDelay) {}
    void Render(float time, float start) override {
        times.push_back(time);
        starts.push_back(start);
        if (callFrameDelay_) delays.push_back(engine_->FrameDelay());
    }
    std::vector<float> times, starts;
    std::vector<int32_t> delays;

private:
    SYSMAIN* engine_;
    bool callFrameDelay_;
};

using Timeline = VirtualClock;

// Both bounds are excluded: 33.8 and 72.4 themselves make no call, while 33.81 and 72.39 do.
TEST_F(Timeline, CallsAnEffectOnlyStrictlyInsideItsInterval) {
    SYSMAIN engine;
    RecordingEffect effect(&engine);
    engine.AddEffect(&effect, 33.8f, 72.4f);
    struct Case {
        float time;
        bool called;
    } cases[] = {{33.8f, false}, {72.4f, false}, {33.81f, true}, {50.0f, true},
                 {72.39f, true}, {0.0f, false},  {100.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        size_t before = effect.times.size();
        engine.RunTimeline(c.time);
        EXPECT_EQ(effect.times.size() - before, c.called ? 1u : 0u);
    }
    EXPECT_TRUE(effect.m_Started);
}

// AddEffect accepts a null effect and returns true, and RunTimeline skips that entry. Render gets
// the current time first and the interval start second.
TEST_F(Timeline, SkipsNullEntriesAndPassesTheIntervalStart) {
    SYSMAIN engine;
    RecordingEffect effect(&engine);
    EXPECT_TRUE(engine.AddEffect(nullptr, 0, 10));
    EXPECT_TRUE(engine.AddEffect(&effect, 1, 10));
    engine.RunTimeline(5);
    ASSERT_EQ(effect.starts.size(), 1u);
    EXPECT_EQ(effect.starts[0], 1.0f);
    EXPECT_EQ(effect.times[0], 5.0f);
}

// Both intervals contain 7. Calls follow the order of AddEffect; second is declared first, so
// declaration order plays no part.
TEST_F(Timeline, OverlappingEntriesAreAllCalledInRegistrationOrder) {
    SYSMAIN engine;
    std::vector<int> order;
    struct Tagged : EFFECT {
        std::vector<int>* order;
        int tag;
        void Render(float, float) override { order->push_back(tag); }
    } second, first;
    first.order = second.order = &order;
    first.tag = 1;
    second.tag = 2;
    engine.AddEffect(&first, 0, 10);
    engine.AddEffect(&second, 5, 10);
    engine.RunTimeline(7);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// MAX_EFFECTS (128) registrations succeed. The next one returns false and leaves the count at 128.
TEST_F(Timeline, AcceptsExactly128Registrations) {
    SYSMAIN engine;
    RecordingEffect effect(&engine);
    for (int i = 0; i < MAX_EFFECTS; ++i) ASSERT_TRUE(engine.AddEffect(&effect, i, i + 1)) << i;
    EXPECT_FALSE(engine.AddEffect(&effect, 500, 501));
    EXPECT_EQ(engine.m_EntryCount, MAX_EFFECTS);
}

// The clock is 5000 ms past the reference, yet the first answer is 30: the first call resets the
// reference and FrameDelay then waits its 30 ms. The second interval uses the same, already
// started object, so after 1000 ms the answer is 1000.
TEST_F(Timeline, TheFirstCallResetsTheFrameDelayReferenceOnce) {
    SYSMAIN engine;
    RecordingEffect effect(&engine, true);
    // Registered twice: the reference is reset at the first call of the first
    // interval only.
    engine.AddEffect(&effect, 0, 10);
    engine.AddEffect(&effect, 20, 30);
    engine.m_FrameDelayReference = (uint32_t)NowMs();
    AdvanceMs(5000);  // a long gap before the effect starts

    engine.RunTimeline(1);
    ASSERT_EQ(effect.delays.size(), 1u);
    EXPECT_EQ(effect.delays[0], 30);  // measured from the first call, not the gap

    AdvanceMs(1000);
    engine.RunTimeline(21);
    ASSERT_EQ(effect.delays.size(), 2u);
    EXPECT_EQ(effect.delays[1], 1000);  // no reset for the second interval
}

using FrameDelay = VirtualClock;

// With no time passed, each call waits until 30 ms after the reference, so the virtual clock moves
// on by at least 60 ms over the two calls.
TEST_F(FrameDelay, WaitsUntil30MillisecondsHavePassed) {
    SYSMAIN engine;
    engine.m_FrameDelayReference = (uint32_t)NowMs();
    uint64_t start = NowMs();
    EXPECT_EQ(engine.FrameDelay(), 30);
    EXPECT_EQ(engine.FrameDelay(), 30);
    EXPECT_GE(NowMs() - start, 60u);
    EXPECT_EQ(engine.m_LastFrameDelay, 30);
}

// 47 ms have already passed, more than 30, so there is no wait, the answer is 47 and the reference
// moves to now.
TEST_F(FrameDelay, ReportsTheTimeThatReallyPassed) {
    SYSMAIN engine;
    engine.m_FrameDelayReference = (uint32_t)NowMs();
    AdvanceMs(47);
    uint64_t before = NowMs();
    EXPECT_EQ(engine.FrameDelay(), 47);
    EXPECT_EQ(NowMs(), before);  // no waiting when the frame was slow already
    EXPECT_EQ(engine.m_FrameDelayReference, (uint32_t)NowMs());
}

// The reference is 2^32 − 16 ms. The clock reads 2^32 + 20 ms, which is 20 in 32 bits, and
// unsigned subtraction gives 20 − (2^32 − 16) = 36.
TEST_F(FrameDelay, SurvivesTheTickCountWrapping) {
    SYSMAIN engine;
    engine.m_FrameDelayReference = 0xFFFFFFF0u;  // 16 ms before the wrap
    platform::UseVirtualClock((uint64_t)0x1'0000'0000 * 1000 + 20'000);  // 20 ms after it
    EXPECT_EQ(engine.FrameDelay(), 36);
}

using Timer = VirtualClock;

// m_Time counts seconds since StartTimer. The second update moves 1.5 into m_PreviousTime and
// gives a frame time of 1.54 − 1.5 = 0.04.
TEST_F(Timer, MeasuresSecondsSinceStart) {
    SYSMAIN engine;
    engine.StartTimer();
    AdvanceMs(1500);
    engine.UpdateTimer();
    EXPECT_FLOAT_EQ(engine.m_Time, 1.5f);
    AdvanceMs(40);
    engine.UpdateTimer();
    EXPECT_FLOAT_EQ(engine.m_PreviousTime, 1.5f);
    EXPECT_NEAR(engine.m_FrameTime, 0.04f, 1e-6);
}

// After 1 s the accumulator is exactly 1.0, which is not over 1. Forcing 0.98 and 33 frames, then
// adding 0.03, gives 1.01, so the rate becomes 33 / 1.01 ≈ 32.67 and both counters reset to 0.
TEST_F(Timer, UpdatesTheRateOnceASecondHasGathered) {
    SYSMAIN engine;
    engine.StartTimer();
    AdvanceMs(1000);
    engine.UpdateTimer();  // time 1.0, accumulator 1.0: not yet over 1
    engine.m_RateAccumulator = 0.98f;
    engine.m_FrameCount = 33;
    AdvanceMs(30);
    engine.UpdateTimer();
    EXPECT_NEAR(engine.m_FramesPerSecond, 33 / 1.01f, 1e-3);
    EXPECT_EQ(engine.m_FrameCount, 0);
    EXPECT_EQ(engine.m_RateAccumulator, 0);
}

}  // namespace
