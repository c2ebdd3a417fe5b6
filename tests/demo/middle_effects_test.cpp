// The base, rocket, man and second city effects, each on its own in its interval.
#include <GL/gl.h>

#include <cmath>
#include <memory>

#include "demo/effects.h"
#include "scene/scene.h"
#include "tests/demo/demo_player.h"

namespace {
using namespace content;

using BaseEffect = DemoTest;

// The animation from 69.5 s inclusive, stretched 2.7 x 2.6; it steps 0.99 frames
// a frame and goes back to 0 once past its last frame (2): positions 0, 0.99,
// 1.98, then 2.97 becomes 0 before it is drawn.
TEST_F(BaseEffect, ShowsTheSceneThenTheLaunchAnimationFrom69Point5) {
    MBASEEFFECT base;
    Schedule(&base, 33.8f, 72.4f);
    Frame(34.0f);
    EXPECT_FALSE(GlEnabled(GL_FOG));
    EXPECT_PIXEL(320, 240, kBasePlate);
    Frame(69.47f);
    EXPECT_PIXEL(320, 240, kBasePlate);
    EXPECT_PIXEL(10, 10, kBasePlate);
    const int kFrames[] = {0, 0, 1, 0, 0, 1};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        Frame(69.5f + 0.03f * i);
        EXPECT_PIXEL(10, 10, kLaunchFrames[kFrames[i]]);
        EXPECT_PIXEL(40, 38, kLaunchFrames[kFrames[i]]);
        EXPECT_PIXEL(47, 10, kBlack);
        EXPECT_PIXEL(320, 240, kBlack) << "no scene under the animation";
    }
}

using RocketEffect = DemoTest;

// The rocket plate is in view only around frame 830.
TEST_F(RocketEffect, TheFirstFrameEvaluatesTheSceneAtFrame830) {
    ROKETSEFFECT rockets;
    Schedule(&rockets, 72.5f, 80.9f);
    glEnable(GL_FOG);
    glEnable(GL_CULL_FACE);
    Frame(72.55f);
    EXPECT_PIXEL(320, 240, kRocketPlate);
    EXPECT_FLOAT_EQ(rockets.m_Frame, 830.0f + 30 * 0.077f);
    EXPECT_FALSE(GlEnabled(GL_FOG));
    EXPECT_FALSE(GlEnabled(GL_CULL_FACE));
}

using ManEffect = DemoTest;

TEST_F(ManEffect, ShowsThreePicturesThenFadesTheSceneInUnderTheLast) {
    MANEFFECT man;
    Schedule(&man, 93.1f, 112.1f);
    struct CASE {
        float time;
        SHADE corner, middle;
    } cases[] = {
        {93.2f, kManWatcher.colour, kBlack},
        {96.5f, kBlack, kBlack},
        {96.6f, kHead2.colour, kBlack},
        {100.0f, kBlack, kBlack},
        {100.1f, kManKiller.colour, kBlack},
        {101.5f, kManKiller.colour, kBlack},
        {101.75f, Sum(Scaled(kWhitePlate, 0.25f), Scaled(kManKiller.colour, 0.75f)),
         Scaled(kWhitePlate, 0.25f)},
        {102.0f, Sum(Scaled(kWhitePlate, 0.5f), Scaled(kManKiller.colour, 0.5f)),
         Scaled(kWhitePlate, 0.5f)},
        {102.5f, kWhitePlate, kWhitePlate},
        {110.0f, kWhitePlate, kWhitePlate},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.time);
        Frame(c.time);
        EXPECT_PIXEL(10, 10, c.corner);
        EXPECT_PIXEL(320, 240, c.middle);
    }
}

// Picture-only frames neither wait nor keep the last frame's reference; the
// first scene frame waits 30 ms from the last of them.
TEST_F(ManEffect, PictureFramesAreNotThrottled) {
    MANEFFECT man;
    Schedule(&man, 93.1f, 112.1f);
    for (float time : {95.0f, 95.001f, 95.002f, 99.0f, 101.5f}) {
        SCOPED_TRACE(time);
        Frame(time);
        EXPECT_EQ(ClockMs(), (uint64_t)std::llround((double)time * 1e6) / 1000) << "no wait";
        EXPECT_EQ(g_Engine->m_FrameDelayReference, GetTickCount());
    }
    Frame(101.51f);
    EXPECT_EQ(g_Engine->m_LastFrameDelay, 30);
    EXPECT_EQ(ClockMs(), 101530u);
}

TEST_F(ManEffect, TheSceneSlowsToAboutHalfSpeedAtFrame156) {
    MANEFFECT man;
    Schedule(&man, 93.1f, 112.1f);
    Frame(103.0f);
    man.m_Frame = 155.9f;
    Frame(103.03f);
    EXPECT_NEAR(man.m_Frame, 156.89f, 1e-4f);
    Frame(103.06f);
    EXPECT_NEAR(man.m_Frame, 156.89f + 0.48f, 1e-4f);
}

using City2Effect = DemoTest;

TEST_F(City2Effect, FramesTheFoggedSceneBetweenTwoPictures) {
    CITY2EFFECT city2;
    Schedule(&city2, 112.2f, 144.9f);
    glFogi(GL_FOG_MODE, GL_LINEAR);  // as the city effect left it
    Frame(113.0f);
    EXPECT_PIXEL(10, 10, kHeadRe.colour);
    EXPECT_PIXEL(320, 240, kBlack);
    EXPECT_FALSE(GlEnabled(GL_FOG));
    EXPECT_TRUE(GlEnabled(GL_CULL_FACE));
    EXPECT_FLOAT_EQ(GlFloat(GL_FOG_END), -300.0f);
    EXPECT_FLOAT_EQ(GlFloat(GL_FOG_COLOR, 3), 0.1f);
    Frame(114.0f);
    EXPECT_PIXEL(10, 10, kBlack) << "at exactly 114 s neither picture nor scene";
    EXPECT_PIXEL(320, 240, kBlack);
    Frame(120.0f);
    EXPECT_TRUE(GlEnabled(GL_FOG));
    // Linear fog towards black, end -300, start at the target plus 1100.
    float f = (-300.0f - 10.0f) / (-300.0f - GlFloat(GL_FOG_START));
    EXPECT_PIXEL(320, 240, Scaled(kWhitePlate, 0.7f * f, 0.7f * f, f));
    EXPECT_PIXEL(320, 240, kWhitePlate, 220) << "and not black";
    Frame(142.0f);
    EXPECT_PIXEL(10, 10, kBlack) << "at exactly 142 s neither picture nor scene";
    EXPECT_PIXEL(320, 240, kBlack);
    Frame(142.1f);
    EXPECT_PIXEL(10, 10, kHeadOs.colour);
    EXPECT_FALSE(GlEnabled(GL_FOG));
}

// The fog start is set before the scene is evaluated: it follows the target of
// the previous frame (the loaded target on the first).
TEST_F(City2Effect, TheFogStartFollowsTheCameraTargetOfThePreviousFrame) {
    CITY2EFFECT city2;
    Schedule(&city2, 112.2f, 144.9f);
    CAMERA* camera = &city2.m_Scene->cameras[0];
    float first = camera->target.z;
    float last = first;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        float before = camera->target.z;
        Frame(115.0f + 0.03f * i);
        EXPECT_FLOAT_EQ(GlFloat(GL_FOG_START), before + 1100.0f);
        last = camera->target.z;
    }
    EXPECT_EQ(first, 0.0f);
    EXPECT_GT(last, first + 10.0f) << "the target moved, and the fog with it";
}

}  // namespace
