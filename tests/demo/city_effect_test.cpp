// CITYEFFECT on its own, in its two intervals: the loading picture's fade, the
// shake bursts, the second interval's camera, frame position and blinking
// targets, and the explosion's loop.
#include <GL/gl.h>

#include <cmath>
#include <memory>

#include "demo/effects.h"
#include "demo/setup.h"
#include "image/sprite.h"
#include "scene/scene.h"
#include "tests/demo/demo_player.h"

namespace {
using namespace content;

const SHADE kCamera02Tinted = Scaled(kCamera02Plate, 0.5f, 0.3f, 0.3f);
const SHADE kCamera03Tinted = Scaled(kCamera03Plate, 0.5f, 0.3f, 0.3f);
// A pixel inside the targets, drawn at (192, 112), and one outside them.
const int kTargetX = 200, kTargetY = 120;

class CityEffect : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        g_LoadingPicture = g_Engine->LoadSprite(kLoading.name, nullptr, "vexdata.ork");
        city.reset(new CITYEFFECT());
        Schedule(city.get(), 0.0f, 33.7f);
        g_Engine->AddEffect(city.get(), 81.0f, 93.0f);
    }
    // Frames 30 ms apart from `from` on, as many as fit before `to`.
    template <class CHECK>
    void FramesBetween(float from, float to, CHECK check) {
        for (int i = 0; from + 0.03f * i < to; ++i) {
            Frame(from + 0.03f * i);
            check(i, from + 0.03f * i);
        }
    }
    const DRAWSETTINGS& Settings() const { return city->m_Scene->drawSettings; }

    std::unique_ptr<CITYEFFECT> city;
};

TEST_F(CityEffect, FadesTheLoadingPictureOutOverTwoSecondsWithoutTheScene) {
    struct CASE {
        float time, level;
    } cases[] = {{0.5f, 0.75f}, {1.0f, 0.5f}, {1.5f, 0.25f}, {1.9f, 0.05f}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.time);
        Frame(c.time);
        EXPECT_PIXEL(10, 10, Scaled(kLoading.colour, c.level));
        EXPECT_PIXEL(320, 240, kBlack) << "no scene under the picture";
        EXPECT_FLOAT_EQ(g_LoadingPicture->m_Colour[3], c.level);
    }
    Frame(2.0f);
    EXPECT_PIXEL(10, 10, kBlack) << "at exactly 2 s neither picture nor scene";
    EXPECT_PIXEL(320, 240, kBlack);
    Frame(2.03f);
    EXPECT_PIXEL(320, 240, kCamera01Plate);
}

TEST_F(CityEffect, TheFirstFrameSwitchesTheFlightFogOnOverTheConstructorsFog) {
    EXPECT_FLOAT_EQ(GlFloat(GL_FOG_END), 3100.0f);
    EXPECT_FLOAT_EQ(GlFloat(GL_FOG_COLOR, 0), 0.3f);
    EXPECT_FALSE(GlEnabled(GL_FOG));
    Frame(0.5f);
    EXPECT_TRUE(GlEnabled(GL_FOG));
    EXPECT_TRUE(GlEnabled(GL_CULL_FACE));
    EXPECT_FLOAT_EQ(GlFloat(GL_FOG_END), 3500.0f);
    EXPECT_FLOAT_EQ(GlFloat(GL_FOG_START), 10.0f);
    EXPECT_FLOAT_EQ(GlFloat(GL_FOG_COLOR, 2), 0.8f);
    GLint mode = 0;
    glGetIntegerv(GL_FOG_MODE, &mode);
    EXPECT_EQ(mode, GL_LINEAR);
}

// Each burst: Camera02, tinted, zoomed out by 40 degrees, shaking along z with an
// amplitude that starts at 1500 and loses 50 a frame; at its end Camera01 again.
TEST_F(CityEffect, ShakesInFourBurstsThroughCamera02) {
    struct BURST {
        float from, to;
    } bursts[] = {{25.8f, 26.5f}, {27.8f, 28.5f}, {29.8f, 30.5f}, {31.8f, 32.5f}};
    for (const BURST& burst : bursts) {
        SCOPED_TRACE(burst.from);
        Frame(burst.from - 0.1f);
        EXPECT_PIXEL(320, 240, kCamera01Plate);
        int frames = 0;
        FramesBetween(burst.from + 0.01f, burst.to, [&](int i, float time) {
            SCOPED_TRACE(time);
            EXPECT_PIXEL(320, 240, kCamera02Tinted);
            float amplitude = 1500.0f - 50.0f * (float)i;
            EXPECT_GT(amplitude, 300.0f);
            EXPECT_NEAR(Settings().cameraOffset.z, std::sin(10.0f * time) * amplitude * 0.0625f,
                        1e-3f);
            EXPECT_EQ(Settings().fovAddition, 40.0f);
            ++frames;
        });
        EXPECT_EQ(frames, 23) << "0.7 s at 30 ms a frame";
        Frame(burst.to);
        EXPECT_PIXEL(320, 240, kCamera01Plate) << "colour 1 again at the burst's end";
        EXPECT_EQ(Settings().cameraOffset.z, 0.0f);
        EXPECT_EQ(Settings().fovAddition, 0.0f);
    }
}

// 47 seconds pass between the intervals: the first frame of the second still
// waits only 30 ms, and draws Camera03 at frame position 0; the one-time set-up
// does not run again.
TEST_F(CityEffect, TheSecondIntervalStartsCamera03FromFramePositionZero) {
    FramesBetween(10.0f, 10.3f, [](int, float) {});
    EXPECT_GT(city->m_Flight, 0.0f);
    Frame(33.6f);
    glFogf(GL_FOG_END, 1234.0f);  // a set-up run again would put back 3500
    glDisable(GL_CULL_FACE);
    Frame(81.05f);
    EXPECT_EQ(g_Engine->m_LastFrameDelay, 30);
    EXPECT_FLOAT_EQ(city->m_TargetView, 30 * 0.022f) << "drawn at 0, then one step";
    EXPECT_PIXEL(320, 240, kCamera03Tinted);
    EXPECT_EQ(Settings().fovAddition, 100.0f);
    EXPECT_TRUE(GlEnabled(GL_FOG));
    EXPECT_FLOAT_EQ(GlFloat(GL_FOG_END), 1234.0f);
    EXPECT_FALSE(GlEnabled(GL_CULL_FACE));
}

// From a counter of 8: target 2 eight times, target 1 eight times, target 2 again.
TEST_F(CityEffect, TheTargetsBlinkEightAndEightFramesThenTarget2) {
    const SHADE target1 = Sum(kCamera03Tinted, kTarget1.colour);
    const SHADE target2 = Sum(kCamera03Tinted, kTarget2.colour);
    const char kExpected[] = "22222222111111112222";
    FramesBetween(81.05f, 81.05f + 0.03f * 20 - 0.01f, [&](int i, float) {
        SCOPED_TRACE(i);
        EXPECT_PIXEL(kTargetX, kTargetY, kExpected[i] == '1' ? target1 : target2);
        EXPECT_PIXEL(150, 120, kCamera03Tinted) << "left of the targets";
        EXPECT_PIXEL(230, 120, kCamera03Tinted) << "right of the targets";
    });
    EXPECT_FLOAT_EQ(city->m_TargetView, 20 * 30 * 0.022f) << "F2 is never wrapped";
}

// 0.48 frames a step: positions 0, 0.48, 0.96, 1.44, 1.92, then 2.40 is past the
// last frame (2) and the position goes back to 0 before it is drawn.
TEST_F(CityEffect, TheExplosionPlaysUnfoggedAndRestartsAfterItsLastFrame) {
    Frame(87.9f);
    EXPECT_TRUE(GlEnabled(GL_FOG));
    Frame(88.0f);
    EXPECT_PIXEL(10, 10, kBlack) << "at exactly 88 s neither targets nor explosion";
    EXPECT_PIXEL(kTargetX, kTargetY, kBlack);
    const int kFrames[] = {0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0};
    FramesBetween(88.03f, 88.03f + 0.03f * 11 - 0.01f, [&](int i, float) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(GlEnabled(GL_FOG));
        EXPECT_PIXEL(10, 10, kExplosionFrames[kFrames[i]]);
        // Scaled 2.7 x 2.6 from the corner: 16 pixels become 43 across, 41 down.
        EXPECT_PIXEL(40, 38, kExplosionFrames[kFrames[i]]);
        EXPECT_PIXEL(47, 10, kBlack);
        EXPECT_PIXEL(10, 45, kBlack);
        EXPECT_PIXEL(320, 240, kBlack) << "no scene after 88 s";
    });
}

}  // namespace
