// The rotation track: quaternion helpers, orientations and control quaternions
// made at load, squad and the multi-turn rule, time wrapping and the cursor.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "track_chunk.h"

namespace {

const float PI = 3.1415927f;
const float R = 0.70710677f;
const QUATERNION IDENTITY = {0, 0, 0, 1};

void ExpectQuat(const QUATERNION& actual, const QUATERNION& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// The quaternion of `angle` about the scene's y axis (the file's z).
QUATERNION AboutY(float angle) { return {0, std::sin(angle / 2), 0, std::cos(angle / 2)}; }

struct ProductCase {
    const char* what;
    QUATERNION a, b, product;
};

const ProductCase kProducts[] = {
    {"identity on the left", IDENTITY, {1, 2, 3, 4}, {1, 2, 3, 4}},
    {"identity on the right", {1, 2, 3, 4}, IDENTITY, {1, 2, 3, 4}},
    {"i j = k", {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}},
    {"j i = -k", {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, -1, 0}},
    {"k k = -1", {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 0, -1}},
    {"quarter turns add up", AboutY(PI / 2), AboutY(PI / 2), AboutY(PI)},
};

TEST(QuatMultiply, IsTheHamiltonProduct) {
    for (const ProductCase& c : kProducts) {
        SCOPED_TRACE(c.what);
        ExpectQuat(QuatMultiply(c.a, c.b), c.product);
    }
}

struct SlerpCase {
    const char* what;
    QUATERNION p, q;
    float t;
    QUATERNION expected;
};

const SlerpCase kSlerps[] = {
    {"start", IDENTITY, AboutY(PI / 2), 0, IDENTITY},
    {"end", IDENTITY, AboutY(PI / 2), 1, AboutY(PI / 2)},
    {"halfway", IDENTITY, AboutY(PI / 2), 0.5f, AboutY(PI / 4)},
    {"equal ends", AboutY(1), AboutY(1), 0.3f, AboutY(1)},
    // A negative dot product is not turned to the shorter arc: the path goes
    // the long way round, through a three-quarter turn.
    {"long arc kept", IDENTITY, {0, -R, 0, -R}, 0.5f, {0, -0.9238795f, 0, 0.3826834f}},
    {"opposite ends", IDENTITY, {0, 0, 0, -1}, 0.5f, {0, 0, -R, R}},
};

TEST(Slerp, FollowsTheArcItIsGiven) {
    for (const SlerpCase& c : kSlerps) {
        SCOPED_TRACE(c.what);
        ExpectQuat(Slerp(c.p, c.q, c.t), c.expected);
    }
}

// A rotation track whose keys are (frame, angle, file axis).
struct RotKeySpec {
    uint32_t frame;
    float angle;
    VECTOR fileAxis;
};

std::unique_ptr<ROTTRACK> RotTrack(uint16_t flags, std::initializer_list<RotKeySpec> keys) {
    TrackChunk chunk(flags, static_cast<uint32_t>(keys.size()), 0xB021);
    for (const RotKeySpec& k : keys) chunk.RotKey(k.frame, k.angle, k.fileAxis.x, k.fileAxis.y, k.fileAxis.z);
    return MakeTrack<ROTTRACK>(chunk);
}

QUATERNION At(ROTTRACK& track, float frame) {
    QUATERNION q;
    track.Evaluate(frame, &q);
    return q;
}

const VECTOR FILE_Z = {0, 0, 1};  // held as the scene's y

struct RotationCase {
    const char* what;
    uint16_t flags;
    std::vector<RotKeySpec> keys;
    std::vector<std::pair<float, QUATERNION>> expectations;
};

const RotationCase kRotationCases[] = {
    {"one key, a quarter turn about the file's z", 0, {{0, PI / 2, FILE_Z}},
     {{-1, IDENTITY}, {0, {0, R, 0, R}}, {7, {0, R, 0, R}}, {1000, {0, R, 0, R}}}},
    {"a negative angle turns the other way", 0, {{0, -PI / 2, FILE_Z}},
     {{0, {0, -R, 0, R}}, {50, {0, -R, 0, R}}}},
    {"two keys, a quarter turn over ten frames", 0, {{0, 0, FILE_Z}, {10, PI / 2, FILE_Z}},
     {{-1, IDENTITY}, {0, IDENTITY}, {5, {0, 0.3826834f, 0, 0.9238795f}}, {10, {0, R, 0, R}},
      {11, {0, R, 0, R}}}},
    {"rebased: keys at 20 and 30 act as 0 and 10", 0, {{20, 0, FILE_Z}, {30, PI / 2, FILE_Z}},
     {{5, {0, 0.3826834f, 0, 0.9238795f}}, {25, {0, R, 0, R}}}},
    {"two full turns between two keys", 0, {{0, 0, FILE_Z}, {100, 4 * PI, FILE_Z}},
     {{12.5f, {0, R, 0, R}},
      {25, {0, 1, 0, 0}},
      {50, IDENTITY},
      {62.5f, {0, R, 0, R}},
      {75, {0, 1, 0, 0}},
      {87.5f, {0, -R, 0, R}},
      {100, IDENTITY}}},
    {"repeating track wraps time", 2,
     {{0, 0, FILE_Z}, {10, PI / 2, FILE_Z}, {20, PI / 2, FILE_Z}},
     {{-3, IDENTITY}, {0, IDENTITY}, {5, {0, 0.3826834f, 0, 0.9238795f}}, {20, IDENTITY},
      {25, {0, 0.3826834f, 0, 0.9238795f}}, {45, {0, 0.3826834f, 0, 0.9238795f}}}},
    {"single pass holds the last key", 0,
     {{0, 0, FILE_Z}, {10, PI / 2, FILE_Z}, {20, PI / 2, FILE_Z}},
     {{20, AboutY(PI)}, {25, AboutY(PI)}}},
    {"two looping keys wrap as a repeating pair", 3, {{0, 0, FILE_Z}, {10, PI / 2, FILE_Z}},
     {{5, {0, 0.3826834f, 0, 0.9238795f}}, {15, {0, 0.3826834f, 0, 0.9238795f}}}},
};

TEST(RotTrack, EvaluatesOrientations) {
    for (const RotationCase& c : kRotationCases) {
        SCOPED_TRACE(c.what);
        TrackChunk chunk(c.flags, static_cast<uint32_t>(c.keys.size()), 0xB021);
        for (const RotKeySpec& k : c.keys)
            chunk.RotKey(k.frame, k.angle, k.fileAxis.x, k.fileAxis.y, k.fileAxis.z);
        auto track = MakeTrack<ROTTRACK>(chunk);
        for (const auto& e : c.expectations) {
            SCOPED_TRACE(e.first);
            ExpectQuat(At(*track, e.first), e.second);
        }
    }
}

TEST(RotTrack, NegativeAnglesAreFlippedWithTheirAxis) {
    auto track = RotTrack(0, {{0, -PI / 2, {0, 0, 1}}});
    EXPECT_FLOAT_EQ(track->m_Keys[0].angle, PI / 2);
    EXPECT_EQ(track->m_Keys[0].axis.y, -1);
}

TEST(RotTrack, TwoNeutralKeysHaveTheirOrientationsAsControls) {
    for (uint16_t flags : {0, 3}) {
        SCOPED_TRACE(flags);
        auto track = RotTrack(flags, {{0, 0, FILE_Z}, {10, PI / 2, FILE_Z}});
        EXPECT_EQ(track->m_Flags, flags & ~1);  // a looping pair becomes repeating
        for (int i = 0; i < 2; ++i) {
            ExpectQuat(track->m_Keys[i].a, track->m_Keys[i].q);
            ExpectQuat(track->m_Keys[i].b, track->m_Keys[i].q);
        }
    }
}

// An eighth turn per key about one axis: on even spacing the middle key turns
// at an even rate and its controls sit on it; on uneven spacing (0, 10, 30)
// both controls lead by a twenty-fourth turn.
TEST(RotTrack, InnerControlsFollowTheKeySpacing) {
    const struct {
        uint32_t middleFrame, lastFrame;
        float lead;
    } cases[] = {{10, 20, 0}, {10, 30, PI / 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastFrame);
        auto track = RotTrack(0, {{0, 0, FILE_Z}, {c.middleFrame, PI / 4, FILE_Z}, {c.lastFrame, PI / 4, FILE_Z}});
        ExpectQuat(track->m_Keys[1].q, AboutY(PI / 4));
        ExpectQuat(track->m_Keys[1].a, AboutY(PI / 4 + c.lead));
        ExpectQuat(track->m_Keys[1].b, AboutY(PI / 4 + c.lead));
    }
}

// A looping track out to a quarter turn and back: the last key and key 0 are
// one instant of the loop, so the motion leaving key 0 mirrors the motion
// arriving at the last key, and key 0's incoming control is the negated
// incoming control of the last key.
TEST(RotTrack, LoopingTrackRunsSmoothlyThroughTheWrap) {
    auto track = RotTrack(3, {{0, 0, FILE_Z}, {10, PI / 2, FILE_Z}, {20, -PI / 2, FILE_Z}});
    const ROTKEY* k = track->m_Keys;
    ExpectQuat(k[2].q, IDENTITY);
    const QUATERNION a0 = k[0].a;
    EXPECT_NEAR(a0.x * a0.x + a0.y * a0.y + a0.z * a0.z + a0.w * a0.w, 1, 1e-5f);
    ExpectQuat(a0, k[2].a);
    ExpectQuat(k[0].b, {-k[2].b.x, -k[2].b.y, -k[2].b.z, -k[2].b.w});
    for (float step : {1.0f, 3.0f, 6.0f}) {
        SCOPED_TRACE(step);
        ExpectQuat(At(*track, step), At(*track, 20 - step));
        ExpectQuat(At(*track, 20 + step), At(*track, step));
    }
    // The controls pull the path toward the turning point rather than leaving
    // key 0 at the straight slerp's rate.
    EXPECT_LT(At(*track, 1).y, AboutY(PI / 20).y);
}

// The cursor only speeds the search up: any order of frames gives the values a
// fresh track gives.
TEST(RotTrack, CursorDoesNotChangeResults) {
    const std::initializer_list<RotKeySpec> keys = {
        {0, 0, FILE_Z}, {10, PI / 2, FILE_Z}, {15, PI / 3, {1, 0, 0}}, {30, 1, {0, 1, 0}}, {40, 4 * PI, FILE_Z}};
    const float frames[] = {0, 12, 35, 38, 10, 2, 40, 15, 30, 29.5f, 0.5f, 55, 3};
    for (uint16_t flags : {0, 2}) {
        auto shared = RotTrack(flags, keys);
        for (float frame : frames) {
            SCOPED_TRACE(frame);
            auto fresh = RotTrack(flags, keys);
            ExpectQuat(At(*shared, frame), At(*fresh, frame));
        }
    }
}

bool Finite(const QUATERNION& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

TEST(RotTrack, KeysSharingAFrameDoNotDivideByZero) {
    const struct {
        const char* what;
        uint16_t flags;
        std::initializer_list<RotKeySpec> keys;
    } cases[] = {
        {"first two keys on one frame", 0, {{0, 0, FILE_Z}, {0, 1, FILE_Z}, {10, 1, FILE_Z}}},
        {"inner keys on one frame", 0, {{0, 0, FILE_Z}, {5, 1, FILE_Z}, {5, 1, FILE_Z}, {10, 1, FILE_Z}}},
        {"looping, last two on one frame", 3, {{0, 0, FILE_Z}, {5, 1, FILE_Z}, {5, 1, FILE_Z}}},
        {"repeating, every key on one frame", 2, {{7, 0, FILE_Z}, {7, 1, FILE_Z}, {7, 1, FILE_Z}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto track = RotTrack(c.flags, c.keys);
        for (uint16_t i = 0; i < track->m_KeyCount; ++i) {
            EXPECT_TRUE(Finite(track->m_Keys[i].a) && Finite(track->m_Keys[i].b)) << i;
        }
        for (float frame : {0.0f, 2.0f, 5.0f, 10.0f, 13.0f}) EXPECT_TRUE(Finite(At(*track, frame))) << frame;
    }
}

// Angles come from files: however large, evaluation must come back.
TEST(RotTrack, HugeAnglesStillEvaluate) {
    const float inf = std::numeric_limits<float>::infinity();
    for (float angle : {1000 * PI, 1e30f, inf, -inf, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(angle);
        auto track = RotTrack(2, {{0, 0, FILE_Z}, {10, angle, FILE_Z}, {20, 1, FILE_Z}});
        for (float frame : {0.0f, 3.0f, 5.0f, 9.0f, 15.0f}) At(*track, frame);
    }
    // Five hundred turns are still walked half turn by half turn, and end on the
    // key, up to the rounding of a thousand float subtractions.
    auto track = RotTrack(0, {{0, 0, FILE_Z}, {100, 1000 * PI, FILE_Z}});
    ExpectQuat(At(*track, 100), track->m_Keys[1].q, 1e-2f);
}

}  // namespace
