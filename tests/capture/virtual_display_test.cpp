// The virtual display's frame times, and which frames a presented picture is on
// screen for, checked against the frame loop's own order of drawing and timing.
#include <gtest/gtest.h>

#include <vector>

#include "tools/capture/virtual_display.h"

namespace {

TEST(VirtualDisplay, FrameTimesAreWholeMicrosecondsRoundedDown) {
    struct Case {
        int fps;
        int64_t frame;
        uint64_t time;
    } cases[] = {
        {30, 0, 0},        {30, 1, 33333},         {30, 2, 66666},   {30, 3, 100000},
        {30, 7500, 250000000}, {60, 1, 16666},     {60, 59, 983333}, {25, 1, 40000},
        {240, 1, 4166},    {30, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VIRTUALDISPLAY(c.fps).FrameTime(c.frame), c.time) << c.fps << " fps, frame " << c.frame;
}

TEST(VirtualDisplay, FirstFrameFromATimeIsTheFirstAtOrAfterIt) {
    struct Case {
        int fps;
        uint64_t time;
        int64_t frame;
    } cases[] = {
        {30, 0, 0},      {30, 1, 1},      {30, 33333, 1}, {30, 33334, 2},
        {30, 100000, 3}, {60, 16666, 1},  {60, 16667, 2}, {30, 250000000, 7500},
    };
    for (const Case& c : cases) {
        VIRTUALDISPLAY display(c.fps);
        EXPECT_EQ(display.FirstFrameFrom(c.time), c.frame) << c.fps << " fps, " << c.time << " us";
        // Every frame time maps back to its own frame.
        EXPECT_EQ(display.FirstFrameFrom(display.FrameTime(c.frame)), c.frame);
    }
}

TEST(VirtualDisplay, APictureShowsFromItsTimeUntilTheNextPictures) {
    VIRTUALDISPLAY display(30);
    struct Case {
        uint64_t drawn, next;
        int64_t first, end;
    } cases[] = {
        {0, 0, 0, 0},            // the loop's first pass: drawn and measured at 0
        {0, 33333, 0, 1},        // a pass that waited for nothing
        {33333, 66666, 1, 2},
        {66666, 96666, 2, 3},    // waited 30 ms: still one frame
        {96666, 130000, 3, 4},   // drawn 3.3 ms before frame 3's time, shown at it
        {100000, 200000, 3, 6},  // a slow frame stays on screen for three
        {100000, 100001, 3, 4},
        {100001, 133332, 4, 4},  // replaced before any frame time: never seen
    };
    for (const Case& c : cases) {
        FRAMESPAN span = display.FramesShowing(c.drawn, c.next);
        EXPECT_EQ(span.first, c.first) << c.drawn << " .. " << c.next;
        EXPECT_EQ(span.end, c.end) << c.drawn << " .. " << c.next;
    }
    EXPECT_EQ(display.FramesShowing(100001, 133332).Count(), 0);
}

TEST(VirtualDisplay, PresentingWaitsForTheNextBlankEvenOnABlank) {
    VIRTUALDISPLAY display(30);
    EXPECT_EQ(display.NextBlank(0), 33333u);
    EXPECT_EQ(display.NextBlank(33332), 33333u);
    EXPECT_EQ(display.NextBlank(33333), 66666u);  // one picture per blank
    EXPECT_EQ(display.NextBlank(96666), 100000u);
    EXPECT_EQ(VIRTUALDISPLAY(60).NextBlank(30000), 33333u);
}

// The frame loop on the virtual display: each pass draws the time the previous
// pass measured, may wait (advancing the clock), measures, presents, and the
// clock waits for the next blank. Returns the time each video frame shows.
std::vector<uint64_t> SimulateFrames(int fps, uint64_t waitPerPass, int64_t frames) {
    VIRTUALDISPLAY display(fps);
    std::vector<uint64_t> shown;
    uint64_t clock = 0, measured = 0;
    while ((int64_t)shown.size() < frames) {
        uint64_t drawn = measured;
        clock += waitPerPass;
        measured = clock;
        FRAMESPAN span = display.FramesShowing(drawn, measured);
        EXPECT_EQ(span.first, (int64_t)shown.size()) << "no frame is skipped";
        for (int64_t k = span.first; k < span.end; ++k) shown.push_back(drawn);
        clock = display.NextBlank(clock);
    }
    return shown;
}

TEST(VirtualDisplay, PassesThatDoNotWaitShowEveryFrameAtItsOwnTime) {
    for (int fps : {24, 30, 60, 240}) {
        VIRTUALDISPLAY display(fps);
        std::vector<uint64_t> shown = SimulateFrames(fps, 0, 3 * fps);
        for (size_t k = 0; k < shown.size(); ++k)
            ASSERT_EQ(shown[k], display.FrameTime((int64_t)k)) << fps << " fps, frame " << k;
    }
}

TEST(VirtualDisplay, SlowPassesAreShownUntilTheNextPictureIsReady) {
    // 50 ms a pass at 30 fps: passes end at blanks 2, 4, 6 ... so each picture
    // (drawn 50 ms after the one before) covers the frames up to the next.
    VIRTUALDISPLAY display(30);
    std::vector<uint64_t> shown = SimulateFrames(30, 50000, 30);
    for (size_t k = 0; k < shown.size(); ++k) {
        EXPECT_LE(shown[k], display.FrameTime((int64_t)k)) << "frame " << k << " shows no future";
        EXPECT_GT(shown[k] + 2 * 33334, display.FrameTime((int64_t)k)) << "frame " << k << " is not stale";
    }
}

}  // namespace
