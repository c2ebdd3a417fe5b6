// Key helpers, as records: frames shared out and kept in step, tracks that the
// engine counts from their first key started at frame 0, rests, holds, cuts.
// (How the engine plays them is in engine_reading_test.cpp.)
#include <gtest/gtest.h>

#include <cmath>

#include "tools/content/stage/keys.h"

namespace {
TEST(VocabularyKeys, FloatAndRotationTracksStartAtFrameZero) {
    FLOATTRACK3DS fov = FloatTrack({{40, 30}, {80, 50}});
    ASSERT_EQ(fov.keys.size(), 3u);
    EXPECT_EQ(fov.keys[0].frame, 0u);
    EXPECT_EQ(fov.keys[0].value, 30);

    ROTATIONTRACK spin = Spin(100, 200, {0, 0, 1}, 2);
    ASSERT_EQ(spin.keys.size(), 3u);
    EXPECT_EQ(spin.keys[0].frame, 0u);
    EXPECT_EQ(spin.keys[1].frame, 100u);
    EXPECT_EQ(spin.keys[1].angle, 0);  // no turn before the spin starts
    EXPECT_FLOAT_EQ(spin.keys[2].angle, 4 * kPi);

    VECTORTRACK position = VectorTrack({{40, {1, 2, 3}}});
    EXPECT_EQ(position.keys[0].frame, 40u);  // position tracks keep their frames
}

TEST(VocabularyKeys, SpinsTheOtherWayWithNegativeTurns) {
    ROTATIONTRACK left = Spin(0, 100, {0, 0, 1}, 1.5f), right = Spin(0, 100, {0, 0, 1}, -1.5f);
    EXPECT_FLOAT_EQ(left.keys[1].angle, right.keys[1].angle);
    EXPECT_FLOAT_EQ(left.keys[1].z, -right.keys[1].z);
}

TEST(VocabularyKeys, PathsShareFramesByDistanceAndRestAtTheirEnds) {
    VECTORTRACK path = PathTrack({{0, 0, 0}, {100, 0, 0}, {300, 0, 0}, {400, 0, 0}}, 10, 410);
    ASSERT_EQ(path.keys.size(), 4u);
    EXPECT_EQ(path.keys.front().frame, 10u);
    EXPECT_EQ(path.keys.back().frame, 410u);
    EXPECT_EQ(path.keys.front().spline.tension, 1);
    EXPECT_EQ(path.keys.back().spline.tension, 1);
    // The middle stretch is twice as long as the ends, which start and stop at rest.
    float middle = (float)(path.keys[2].frame - path.keys[1].frame);
    float first = (float)(path.keys[1].frame - path.keys[0].frame);
    EXPECT_NEAR(middle / first, 2 / 1.5f, 0.05f);

    VECTORTRACK loop = PathTrack({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 0, 300, false, false, true);
    EXPECT_EQ(loop.flags, TRACK_LOOPING);
    EXPECT_EQ(loop.keys.size(), 4u);
    EXPECT_EQ(loop.keys.back().x, loop.keys.front().x);
    EXPECT_EQ(loop.keys.back().y, loop.keys.front().y);
}

TEST(VocabularyKeys, CameraMovesKeepFramesInOrderWithCutsOneFrameLong) {
    CAMERAKEY hold{{50, 0, 0}, {50, 10, 0}};
    hold.hold = true;
    CAMERAKEY cut{{1000, 0, 0}, {1000, 10, 0}};
    cut.cut = true;
    CAMERATRACKS move = CameraMove({{{0, 0, 0}, {0, 10, 0}, -1, 40},
                                    hold,
                                    {{100, 0, 0}, {100, 10, 0}},
                                    cut,
                                    {{1100, 0, 0}, {1100, 10, 0}, -1, 60}},
                                   5, 305);
    const auto& keys = move.position.keys;
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys.front().frame, 5u);
    EXPECT_EQ(keys.back().frame, 305u);
    for (size_t i = 1; i < keys.size(); ++i) EXPECT_GT(keys[i].frame, keys[i - 1].frame);
    EXPECT_EQ(keys[3].frame, keys[2].frame + 1);  // the cut
    EXPECT_EQ(keys[1].spline.tension, 1);         // at rest on the hold...
    EXPECT_EQ(keys[1].spline.continuity, 0);      // ...without a corner
    EXPECT_EQ(keys[2].spline.continuity, -1);     // the two sides of the cut do not
    EXPECT_EQ(keys[3].spline.continuity, -1);     // pull on each other
    ASSERT_EQ(move.target.keys.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(move.target.keys[i].frame, keys[i].frame);
    // The fov changes, so it is keyed alongside, from frame 0.
    ASSERT_EQ(move.fov.keys.size(), keys.size() + 1);
    EXPECT_EQ(move.fov.keys.front().frame, 0u);
    EXPECT_EQ(move.fov.keys.back().value, 60);
    EXPECT_EQ(move.roll.keys.size(), 1u);  // the roll does not
}

TEST(VocabularyKeys, RotationKeysTurnTheShorterWay) {
    ROTATIONTRACK track = RotationTrack({{0, AxisAngle({0, 0, 1}, 0)},
                                         {10, AxisAngle({0, 0, 1}, Radians(350))}});
    EXPECT_NEAR(track.keys[1].angle, Radians(10), 1e-4f);
}

TEST(VocabularyKeys, OrientationTurnsHeadingPitchAndBankTheRightHandedWay) {
    struct {
        const char* name;
        QUAT q;
        VEC3 in, out;
    } cases[] = {
        {"heading 90: forward turns to north", Orientation(Radians(90)), {1, 0, 0}, {0, 1, 0}},
        {"pitch 90: the nose comes up", Orientation(0, Radians(90)), {1, 0, 0}, {0, 0, 1}},
        {"bank 90: the left wing goes up", Orientation(0, 0, Radians(90)), {0, 1, 0}, {0, 0, 1}},
        {"heading then pitch", Orientation(Radians(90), Radians(90)), {1, 0, 0}, {0, 0, 1}},
        {"heading then pitch, the wing", Orientation(Radians(90), Radians(90)), {0, 1, 0}, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VEC3 r = Rotate(c.q, c.in);
        EXPECT_NEAR(r.x, c.out.x, 1e-5f);
        EXPECT_NEAR(r.y, c.out.y, 1e-5f);
        EXPECT_NEAR(r.z, c.out.z, 1e-5f);
    }
}
}  // namespace
