// The capture's clock, seen in the pictures: whole captures of the pattern demo
// (which draws the time each frame is drawn for, what FrameDelay returned and
// its own position) read back from the PNG file of every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/capture/capture_fixtures.h"

namespace {

// Captures `seconds` of the pattern demo and reads every frame's pattern.
std::vector<PATTERN> CaptureFrames(const std::string& name, int fps, double seconds,
                                   const std::string& environment) {
    std::string folder = NewFolder(name);
    CAPTURERUN run = RunProgram(PatternCapture(), folder,
                                "-q --fps " + std::to_string(fps) + " --to " + std::to_string(seconds) +
                                    " --png frames -o out.mp4",
                                environment);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<PATTERN> frames;
    for (int64_t k = 0;; ++k) {
        char name[40];
        snprintf(name, sizeof name, "/frames/frame-%06lld.png", (long long)k);
        PICTURE picture = ReadPng(folder + name);
        if (picture.width == 0) break;
        frames.push_back(ReadPattern(picture));
    }
    EXPECT_EQ((int64_t)frames.size(), (int64_t)(seconds * fps)) << "one PNG per frame, no more";
    return frames;
}

TEST(CaptureTiming, EveryFrameShowsExactlyItsOwnTime) {
    for (int fps : {30, 60}) {
        std::vector<PATTERN> frames = CaptureFrames("own-time-" + std::to_string(fps), fps, 2, "");
        for (size_t k = 0; k < frames.size(); ++k) {
            ASSERT_EQ(frames[k].time, FrameSeconds((int64_t)k, fps)) << fps << " fps, frame " << k;
            // Every frame a new pass: the first two passes both draw time 0,
            // frame k is pass k + 1.
            ASSERT_EQ(frames[k].position, k + 2) << fps << " fps, frame " << k;
        }
    }
}

TEST(CaptureTiming, AtThirtyFpsFrameDelayReturnsTheFrameTime) {
    std::vector<PATTERN> frames = CaptureFrames("paced-30", 30, 3, "QUILLON_PATTERN_PACED=1");
    ASSERT_FALSE(frames.empty());
    // The effect's first FrameDelay waits 30 ms from its start, as in a live
    // run; a few frames later it is back on the frame times.
    EXPECT_EQ(frames[0].delay, 30u);
    const size_t kSettled = 10;
    for (size_t k = 0; k < frames.size(); ++k) {
        const PATTERN& f = frames[k];
        float due = FrameSeconds((int64_t)k, 30);
        EXPECT_LE(f.time, due) << "frame " << k << " shows no future";
        EXPECT_GT(f.time + 0.0301f, due) << "frame " << k;
        EXPECT_TRUE(f.delay == 30 || f.delay == 33 || f.delay == 34) << "frame " << k << ": " << f.delay;
        // The effect's clock agrees with the timeline: its position before this
        // frame's FrameDelay is the tick count the frame is drawn for.
        EXPECT_EQ(f.position - f.delay, (uint32_t)(std::llround(f.time * 1e6) / 1000)) << "frame " << k;
        if (k < kSettled) continue;
        EXPECT_EQ(f.time, due) << "frame " << k;
        EXPECT_TRUE(f.delay == 33 || f.delay == 34) << "frame " << k << ": " << f.delay;
    }
}

TEST(CaptureTiming, AtSixtyFpsAPacedEffectHoldsEachPictureForOneOrTwoFrames) {
    std::vector<PATTERN> frames = CaptureFrames("paced-60", 60, 2, "QUILLON_PATTERN_PACED=1");
    size_t run = 0;
    for (size_t k = 0; k < frames.size(); ++k) {
        const PATTERN& f = frames[k];
        float due = FrameSeconds((int64_t)k, 60);
        EXPECT_EQ(f.delay, 30u) << "frame " << k;
        EXPECT_LE(f.time, due) << "frame " << k;
        EXPECT_GT(f.time + 0.0301f, due) << "frame " << k;
        bool repeated = k > 0 && f.position == frames[k - 1].position;
        if (k > 0 && !repeated) {
            EXPECT_EQ(f.position, frames[k - 1].position + 30) << "frame " << k;
        }
        run = repeated ? run + 1 : 1;
        EXPECT_LE(run, 2u) << "frame " << k;
    }
}

TEST(CaptureTiming, ASlowFrameStaysOnScreenForEveryFrameTimeItCovers) {
    // 50 ms a frame at 30 fps: each picture is presented at the second blank
    // after it started and stays on screen for two frames, as on a live display
    // with vertical sync.
    std::vector<PATTERN> frames = CaptureFrames("slow-30", 30, 2, "QUILLON_PATTERN_SLEEP_MS=50");
    for (size_t k = 0; k < frames.size(); ++k) {
        const PATTERN& f = frames[k];
        float due = FrameSeconds((int64_t)k, 30);
        EXPECT_LE(f.time, due) << "frame " << k;
        EXPECT_GT(f.time + 0.0501f, due) << "frame " << k;
        uint32_t pairFirst = frames[k & ~(size_t)1].position;
        EXPECT_EQ(f.position, pairFirst) << "frame " << k << " shows the picture of frame " << (k & ~1u);
        if (k >= 2 && k % 2 == 0) {
            EXPECT_EQ(f.position, frames[k - 2].position + 1) << "frame " << k << " is the next picture";
        }
    }
}

}  // namespace
