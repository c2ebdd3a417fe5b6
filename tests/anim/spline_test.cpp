// The splines of the float and position tracks: the ease curve, the tangent
// rules, Hermite evaluation and the segment search at and beyond the keys.
#include <gtest/gtest.h>

#include <cmath>

#include "track_chunk.h"

namespace {

struct EaseCase {
    float t, easeFrom, easeTo, expected;
};

const EaseCase kEaseCases[] = {
    // No ease: t unchanged, everywhere.
    {0, 0, 0, 0}, {0.3f, 0, 0, 0.3f}, {1, 0, 0, 1}, {1.7f, 0, 0, 1.7f},
    // Symmetric half ease: quadratic start, midpoint fixed.
    {0.25f, 0.5f, 0.5f, 0.125f}, {0.5f, 0.5f, 0.5f, 0.5f}, {0.75f, 0.5f, 0.5f, 0.875f},
    // Weights above 1 together are scaled down to sum 1: 0.8 and 0.8 act as 0.5 and 0.5.
    {0.25f, 0.8f, 0.8f, 0.125f}, {0.75f, 0.8f, 0.8f, 0.875f},
    // Ease from only: no ease to, so t = 1 gives 1 without dividing by zero.
    {1, 0.3f, 0, 1}, {0.25f, 0.5f, 0, 0.0833333f}, {0.75f, 0.5f, 0, 0.6666667f},
    // Ease to only: linear start, quadratic end.
    {0.25f, 0, 0.5f, 0.3333333f}, {0.75f, 0, 0.5f, 0.9166667f},
    // Ease weights that cancel out count as none.
    {0.4f, 0.5f, -0.5f, 0.4f},
};

TEST(Ease, ShapesTheSegmentParameter) {
    for (const EaseCase& c : kEaseCases) {
        EXPECT_NEAR(Ease(c.t, c.easeFrom, c.easeTo), c.expected, 1e-6f)
            << "t=" << c.t << " from=" << c.easeFrom << " to=" << c.easeTo;
    }
}

// A float track of the given keys (frame, value), all spline parameters 0.
std::unique_ptr<FLOATTRACK> FloatTrack(uint16_t flags,
                                       std::initializer_list<std::pair<uint32_t, float>> keys) {
    TrackChunk chunk(flags, static_cast<uint32_t>(keys.size()), 0xB023);
    for (const auto& key : keys) chunk.FloatKey(key.first, key.second);
    return MakeTrack<FLOATTRACK>(chunk);
}

float At(FLOATTRACK& track, float frame) {
    float value = -12345;
    track.Evaluate(frame, &value);
    return value;
}

struct FrameValue {
    float frame, value;
};

TEST(FloatTrack, TwoKeysGiveAStraightLineAndHoldTheirEnds) {
    auto track = FloatTrack(0, {{0, 45}, {100, 90}});
    const FrameValue cases[] = {{50, 67.5f}, {25, 56.25f}, {-1, 45}, {0, 45},
                                {100, 90},   {150, 90},    {1e9f, 90}};
    for (const FrameValue& c : cases) EXPECT_NEAR(At(*track, c.frame), c.value, 1e-4f) << c.frame;
}

TEST(FloatTrack, ASingleKeyHoldsEverywhere) {
    auto track = FloatTrack(3, {{40, 7.5f}});
    for (float frame : {-100.0f, 0.0f, 40.0f, 1000.0f}) EXPECT_EQ(At(*track, frame), 7.5f);
}

TEST(FloatTrack, EveryKeyFrameGivesItsKeysValue) {
    auto track = FloatTrack(0, {{0, 1}, {10, -4}, {25, 9}, {30, 2}});
    const FrameValue keys[] = {{0, 1}, {10, -4}, {25, 9}, {30, 2}};
    for (const FrameValue& key : keys) EXPECT_NEAR(At(*track, key.frame), key.value, 1e-5f);
}

TEST(FloatTrack, TwoKeyTangentsScaleByEachKeysTension) {
    TrackChunk chunk(3, 2, 0xB023);  // looping makes no difference with two keys
    chunk.Key(0, TENSION, {0.5f}).Float(10).Key(20, TENSION, {-0.5f}).Float(30);
    auto track = MakeTrack<FLOATTRACK>(chunk);
    const FLOATKEY* k = track->m_Keys;
    EXPECT_FLOAT_EQ(k[0].incoming, 0);
    EXPECT_FLOAT_EQ(k[0].outgoing, 10);  // (30 - 10) * (1 - 0.5)
    EXPECT_FLOAT_EQ(k[1].incoming, 30);  // (30 - 10) * (1 + 0.5)
    EXPECT_FLOAT_EQ(k[1].outgoing, 0);
}

struct InnerCase {
    const char* what;
    uint16_t splineFlags;
    std::initializer_list<float> params;
    float incoming, outgoing;
};

// Keys (0, 0), (10, 10), (30, 40): the middle key sees deltas 10 and 30 over
// intervals 10 and 20.
const InnerCase kInnerCases[] = {
    {"neutral: weighted by the intervals", 0, {}, 40.0f / 3, 80.0f / 3},
    {"tension 0.5 halves both", TENSION, {0.5f}, 20.0f / 3, 40.0f / 3},
    {"continuity 0.5", CONTINUITY, {0.5f}, 50 * (0.5f * (1 / 3.0f - 0.5f) + 0.5f),
     30 * (0.5f * (2 / 3.0f - 0.5f) + 0.5f)},
    {"bias 0.5", BIAS, {0.5f}, 10, 20},
};

TEST(FloatTrack, InnerKeyTangentsFollowTensionContinuityBiasAndSpacing) {
    for (const InnerCase& c : kInnerCases) {
        SCOPED_TRACE(c.what);
        TrackChunk chunk(0, 3, 0xB023);
        chunk.FloatKey(0, 0).Key(10, c.splineFlags, c.params).Float(10).FloatKey(30, 40);
        auto track = MakeTrack<FLOATTRACK>(chunk);
        EXPECT_NEAR(track->m_Keys[1].incoming, c.incoming, 1e-4f);
        EXPECT_NEAR(track->m_Keys[1].outgoing, c.outgoing, 1e-4f);
    }
}

TEST(FloatTrack, EvenlySpacedNeutralKeysGiveHalfTheSumOfTheDeltas) {
    auto track = FloatTrack(0, {{0, 0}, {10, 10}, {20, 30}});
    EXPECT_FLOAT_EQ(track->m_Keys[1].incoming, 15);
    EXPECT_FLOAT_EQ(track->m_Keys[1].outgoing, 15);
}

struct EndCase {
    const char* what;
    uint16_t flags;
    float firstOut, firstIn, lastIn, lastOut;
};

// Keys (0, 0), (10, 10), (20, 30), (30, 60).
const EndCase kEndCases[] = {
    // Open ends: O_0 = 1.5 * 10 - 0.5 * I_1 (15); I_3 = 1.5 * 30 - 0.5 * O_2 (25).
    {"single pass", 0, 7.5f, 0, 32.5f, 0},
    {"repeating counts as open", 2, 7.5f, 0, 32.5f, 0},
    // Looping: key 0 sees key 2 before it (0 - 30) and key 1 after it (+10);
    // key 3 sees key 2 before it (+30) and key 1 after it (10 - 60).
    {"looping", 3, -10, -10, -10, -10},
};

TEST(FloatTrack, EndKeyTangentsDependOnLooping) {
    for (const EndCase& c : kEndCases) {
        SCOPED_TRACE(c.what);
        auto track = FloatTrack(c.flags, {{0, 0}, {10, 10}, {20, 30}, {30, 60}});
        const FLOATKEY* k = track->m_Keys;
        EXPECT_NEAR(k[0].outgoing, c.firstOut, 1e-4f);
        EXPECT_NEAR(k[0].incoming, c.firstIn, 1e-4f);
        EXPECT_NEAR(k[3].incoming, c.lastIn, 1e-4f);
        EXPECT_NEAR(k[3].outgoing, c.lastOut, 1e-4f);
    }
}

TEST(FloatTrack, NeverWrapsTimeEvenWhenLooping) {
    auto track = FloatTrack(3, {{0, 0}, {10, 10}, {20, 30}, {30, 60}});
    EXPECT_EQ(At(*track, 45), 60);
    EXPECT_EQ(At(*track, -5), 0);
}

TEST(FloatTrack, EaseOfTheSegmentsStartKeyShapesTheSegment) {
    TrackChunk chunk(0, 2, 0xB023);
    chunk.Key(0, EASE_FROM | EASE_TO, {0.5f, 0.5f}).Float(0).FloatKey(100, 100);
    auto track = MakeTrack<FLOATTRACK>(chunk);
    // u = Ease(0.25) = 0.125 on the straight line from 0 to 100.
    EXPECT_NEAR(At(*track, 25), 12.5f, 1e-4f);
    EXPECT_NEAR(At(*track, 50), 50, 1e-4f);
}

TEST(PosTrack, HoldsFileVectorsInSceneAxes) {
    TrackChunk chunk(0, 2);
    chunk.PosKey(0, 1, 2, 3).PosKey(10, 5, 6, 7);
    auto track = MakeTrack<POSTRACK>(chunk);
    const struct {
        float frame;
        VECTOR value;
    } expectations[] = {{0, {1, 3, 2}}, {5, {3, 5, 4}}, {10, {5, 7, 6}}};
    for (const auto& e : expectations) {
        VECTOR v;
        track->Evaluate(e.frame, &v);
        EXPECT_NEAR(v.x, e.value.x, 1e-5f) << e.frame;
        EXPECT_NEAR(v.y, e.value.y, 1e-5f) << e.frame;
        EXPECT_NEAR(v.z, e.value.z, 1e-5f) << e.frame;
    }
}

TEST(PosTrack, ComponentsHaveTheirOwnTangents) {
    auto chunk = TrackChunk(0, 3).PosKey(0, 0, 0, 0).PosKey(10, 10, 0, -10).PosKey(20, 30, 0, -30);
    auto track = MakeTrack<POSTRACK>(chunk);
    const POSKEY& middle = track->m_Keys[1];
    EXPECT_FLOAT_EQ(middle.incoming.x, 15);
    EXPECT_FLOAT_EQ(middle.incoming.y, -15);  // the file's z
    EXPECT_FLOAT_EQ(middle.incoming.z, 0);
    EXPECT_FLOAT_EQ(middle.outgoing.x, 15);
    EXPECT_FLOAT_EQ(middle.outgoing.y, -15);
}

// Keys sharing a frame are not supported data, but must not divide by zero.
TEST(EqualKeyFrames, GiveFiniteValuesEverywhere) {
    auto floats = FloatTrack(0, {{5, 1}, {5, 2}, {10, 3}, {10, 4}, {20, 5}});
    for (const FLOATKEY* k = floats->m_Keys; k < floats->m_Keys + 5; ++k) {
        EXPECT_TRUE(std::isfinite(k->incoming) && std::isfinite(k->outgoing));
    }
    auto looping = FloatTrack(3, {{5, 1}, {5, 2}, {5, 3}});  // whole loop interval 0
    for (const FLOATKEY* k = looping->m_Keys; k < looping->m_Keys + 3; ++k) {
        EXPECT_TRUE(std::isfinite(k->incoming) && std::isfinite(k->outgoing));
    }
    auto positions = MakeTrack<POSTRACK>(TrackChunk(0, 3).PosKey(5, 1, 1, 1).PosKey(5, 2, 2, 2).PosKey(10, 3, 3, 3));
    for (float frame : {0.0f, 5.0f, 7.0f, 10.0f}) {
        EXPECT_TRUE(std::isfinite(At(*floats, frame))) << frame;
        EXPECT_TRUE(std::isfinite(At(*looping, frame))) << frame;
        VECTOR v;
        positions->Evaluate(frame, &v);
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << frame;
    }
    // On the shared frame the later key wins, as on any key's frame.
    VECTOR v;
    positions->Evaluate(5, &v);
    EXPECT_EQ(v.x, 2);
}

}  // namespace
