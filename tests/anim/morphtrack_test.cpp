// The morph track: the two targets around a frame and the eased factor.
#include <gtest/gtest.h>

#include <string>

#include "track_chunk.h"

namespace {

struct MorphCase {
    float frame;
    const char* first;
    const char* second;
    float factor;
};

// Keys are M1 at 0, M2 at 10 and M3 at 20. The factor is (frame − start) / (end − start); for
// example frame 12 gives (12 − 10) / 10 = 0.2. A key's own frame ends the segment before it with
// factor 1. Frames before the first key or past the last key give that key alone with factor 0.
const MorphCase kThreeTargets[] = {
    {-1, "M1", "M1", 0},  {0, "M1", "M2", 0},     {5, "M1", "M2", 0.5f}, {10, "M1", "M2", 1},
    {12, "M2", "M3", 0.2f}, {20, "M2", "M3", 1}, {25, "M3", "M3", 0},
};

// Flags 0 and 3 must give the same table.
TEST(MorphTrack, GivesTheTargetsAroundAFrameAndTheFactorBetween) {
    // The loop mode is ignored: looping changes nothing.
    for (uint16_t flags : {0, 3}) {
        auto track = MakeTrack<MORPHTRACK>(
            TrackChunk(flags, 3).MorphKey(0, "M1").MorphKey(10, "M2").MorphKey(20, "M3"));
        for (const MorphCase& c : kThreeTargets) {
            MORPHVALUE value;
            track->Evaluate(c.frame, &value);
            EXPECT_STREQ(value.first, c.first) << c.frame;
            EXPECT_STREQ(value.second, c.second) << c.frame;
            EXPECT_NEAR(value.factor, c.factor, 1e-6f) << c.frame;
        }
    }
}

// Before the key's frame (−10, 0) as well as after it, the single key is both targets.
TEST(MorphTrack, OneKeyGivesItsTargetAlone) {
    auto track = MakeTrack<MORPHTRACK>(TrackChunk(0, 1).MorphKey(30, "M1"));
    for (float frame : {-10.0f, 0.0f, 30.0f, 500.0f}) {
        MORPHVALUE value;
        track->Evaluate(frame, &value);
        EXPECT_STREQ(value.first, "M1");
        EXPECT_STREQ(value.second, "M1");
        EXPECT_EQ(value.factor, 0);
    }
}

// The start key's ease turns the linear fraction t into 2t² for t ≤ 0.5 and 1 − 2(1 − t)² after.
// So t = 0.25 gives 0.125 and t = 0.75 gives 0.875. The tension, continuity and bias values leave
// the factor unchanged.
TEST(MorphTrack, EaseOfTheStartKeyShapesTheFactorAndTcbDoesNot) {
    auto track = MakeTrack<MORPHTRACK>(TrackChunk(0, 2)
                                           .Key(0, TENSION | CONTINUITY | BIAS | EASE_TO | EASE_FROM,
                                                {0.9f, -0.7f, 0.4f, 0.5f, 0.5f})
                                           .Name("M1")
                                           .MorphKey(100, "M2"));
    const float expected[][2] = {{25, 0.125f}, {50, 0.5f}, {75, 0.875f}};
    for (const auto& e : expected) {
        MORPHVALUE value;
        track->Evaluate(e[0], &value);
        EXPECT_NEAR(value.factor, e[1], 1e-6f) << e[0];
    }
}

// Unlike the scene's 63-character name fields, morph key names are not cut: empty, 300 and 21
// characters come back whole.
TEST(MorphTrack, NamesOfAnyLengthStayWholeAndOwned) {
    const std::string longName(300, 'n');
    auto track = MakeTrack<MORPHTRACK>(
        TrackChunk(0, 3).MorphKey(0, "").MorphKey(10, longName.c_str()).MorphKey(20, "twenty-one-characters"));
    // ASSERT stops the test here if the count is wrong, so the key reads below never index past
    // the array.
    ASSERT_EQ(track->m_KeyCount, 3);
    // MakeTrack has released the chunk already: the names are the track's copies.
    EXPECT_STREQ(track->m_Keys[0].name, "");
    EXPECT_EQ(std::string(track->m_Keys[1].name), longName);
    EXPECT_STREQ(track->m_Keys[2].name, "twenty-one-characters");
    // The frame after two variable-length names still reads as 20, so name lengths do not shift
    // the keys that follow.
    EXPECT_EQ(track->m_Keys[2].frame, 20);
}

}  // namespace
