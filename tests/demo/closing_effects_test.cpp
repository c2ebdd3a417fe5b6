// The head, ships, fish, final and credits effects, each on its own; and the
// frame position rule every scene effect follows.
#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <memory>

#include "demo/effects.h"
#include "scene/scene.h"
#include "tests/demo/demo_player.h"

namespace {
using namespace content;

using ClosingEffect = DemoTest;

TEST_F(ClosingEffect, TheHeadFadesOutOverItsLastSecond) {
    HEADEFFECT head;
    Schedule(&head, 145.0f, 168.9f);
    glEnable(GL_FOG);
    struct CASE {
        float time, level;
    } cases[] = {{150.0f, 1.0f}, {168.0f, 1.0f}, {168.5f, 0.5f}, {168.85f, 0.15f}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.time);
        Frame(c.time);
        EXPECT_FALSE(GlEnabled(GL_FOG));
        EXPECT_PIXEL(320, 240, Scaled(kWhitePlate, c.level));
    }
    // 168.9 s is the end of the head's interval, where the timeline no longer
    // calls it; called there, it draws at 0.1.
    Frame(168.9f);
    EXPECT_PIXEL(320, 240, kBlack);
    head.Render(168.9f, 145.0f);
    EXPECT_PIXEL(320, 240, Scaled(kWhitePlate, 0.1f));
}

TEST_F(ClosingEffect, TheShipsFadeInOverTheirFirstSecond) {
    KORABLIEFFECT ships;
    Schedule(&ships, 169.0f, 218.0f);
    struct CASE {
        float time, level;
    } cases[] = {{169.25f, 0.25f}, {169.5f, 0.5f}, {169.99f, 0.99f}, {170.0f, 1.0f}, {200.0f, 1.0f}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.time);
        Frame(c.time);
        EXPECT_PIXEL(320, 240, Scaled(kWhitePlate, c.level));
    }
}

// The fisher frames wait in FrameDelay and then restart its reference; from
// 220 s the lit, fogged scene with the skull added over it.
TEST_F(ClosingEffect, TheFishShowsTheFisherThenTheLitSceneUnderTheSkull) {
    // Linear fog and light 1 at the eye, as the city effect left them.
    const GLfloat eye[] = {0, 0, 0, 1}, direction[] = {0, 1, -1};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glLightfv(GL_LIGHT1, GL_POSITION, eye);
    glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, direction);
    glLightf(GL_LIGHT1, GL_SPOT_EXPONENT, 1);
    glEnable(GL_LIGHT1);
    RIBKAEFFECT fish;
    Schedule(&fish, 218.1f, 232.0f);
    Frame(218.2f);
    EXPECT_PIXEL(10, 10, kFisher.colour);
    EXPECT_EQ(g_Engine->m_FrameDelayReference, GetTickCount());
    EXPECT_FALSE(GlEnabled(GL_LIGHTING));
    EXPECT_FALSE(GlEnabled(GL_FOG));
    EXPECT_TRUE(GlEnabled(GL_CULL_FACE));
    EXPECT_FLOAT_EQ(GlFloat(GL_FOG_END), 1700.0f);
    EXPECT_FLOAT_EQ(GlFloat(GL_COLOR_CLEAR_VALUE, 1), 0.5f);
    Frame(220.0f);
    EXPECT_PIXEL(10, 10, kFisher.colour) << "still the fisher at exactly 220 s";
    EXPECT_PIXEL(320, 240, Scaled({255, 255, 255}, 0.3f, 0.5f, 0.5f));
    EXPECT_FALSE(GlEnabled(GL_LIGHTING));
    Frame(220.01f);
    EXPECT_TRUE(GlEnabled(GL_LIGHTING));
    EXPECT_TRUE(GlEnabled(GL_FOG));
    EXPECT_PIXEL(320, 240, kRibkaPlate) << "the scene covers the clear colour";
    // The skull is lit too: ambient (1.5, 0.8, 1.5) of light 1 and 0.2 of the
    // model, each times the default material's 0.2; no diffuse light reaches it.
    EXPECT_PIXEL(10, 10, Scaled(kSkull.colour, 0.34f, 0.2f, 0.34f));
    EXPECT_PIXEL(70, 10, kRibkaPlate) << "the skull is 64 pixels wide";
}

TEST_F(ClosingEffect, TheFinalSceneSwitchesLightingOffAndFogsBlueGrey) {
    FINALEFFECT final;
    Schedule(&final, 232.1f, 244.0f);
    glFogi(GL_FOG_MODE, GL_LINEAR);  // as the city effect left it
    glEnable(GL_LIGHTING);
    glClearColor(0.3f, 0.5f, 0.5f, 1.0f);
    Frame(232.2f);
    EXPECT_PIXEL(320, 240, kWhitePlate);
    EXPECT_FALSE(GlEnabled(GL_LIGHTING));
    EXPECT_TRUE(GlEnabled(GL_FOG));
    EXPECT_TRUE(GlEnabled(GL_CULL_FACE));
    EXPECT_FLOAT_EQ(GlFloat(GL_FOG_COLOR, 2), 0.45f);
    EXPECT_FLOAT_EQ(GlFloat(GL_FOG_START), 10.0f);
    EXPECT_FLOAT_EQ(GlFloat(GL_FOG_END), 2400.0f);
    EXPECT_FLOAT_EQ(GlFloat(GL_COLOR_CLEAR_VALUE, 1), 0.0f);
    EXPECT_FLOAT_EQ(GlFloat(GL_COLOR_CLEAR_VALUE, 3), 1.0f);
}

// Each credit from its moment on, at its place; none of these frames waits.
TEST_F(ClosingEffect, TheCreditsAppearOneAfterAnotherUnthrottled) {
    CREDITSEFFECT credits;
    Schedule(&credits, 244.1f, 2000.0f);
    glEnable(GL_FOG);
    glEnable(GL_LIGHTING);
    const int kAt[4][2] = {{90, 280}, {250, 340}, {230, 400}, {0, 170}};
    struct CASE {
        float time;
        int shown;
    } cases[] = {{244.2f, 1}, {244.3f, 1}, {244.31f, 2}, {244.6f, 3}, {244.9f, 3}, {244.91f, 4}, {1999.0f, 4}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.time);
        Frame(c.time);
        uint64_t clock = ClockMs();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(kCredits[i].name);
            SHADE colour = i < c.shown ? kCredits[i].colour : kBlack;
            EXPECT_PIXEL(kAt[i][0] + 2, kAt[i][1] + 2, colour);
            EXPECT_PIXEL(kAt[i][0] + 29, kAt[i][1] + 13, colour);
            EXPECT_PIXEL(kAt[i][0] + 34, kAt[i][1] + 13, kBlack) << "32 pixels wide";
        }
        for (int again = 0; again < 50; ++again) Frame(c.time);
        EXPECT_EQ(ClockMs(), clock) << "fifty more frames took no time";
    }
    EXPECT_FALSE(GlEnabled(GL_FOG));
    EXPECT_FALSE(GlEnabled(GL_LIGHTING));
}

// Every scene position advances by 30 ms times the effect's speed each frame and
// drops by the scene's frame count once it is past it.
struct POSITIONCASE {
    const char* effect;
    float start, end;  // the interval, cut to the part that shows the scene
    float from;        // first frame time, in the scene part of the interval
    float speed;
    int frames;        // the scene's frame count
    float initial;
    // Shared pointers delete through the right type: EFFECT has no virtual destructor.
    std::function<std::shared_ptr<EFFECT>()> make;
    std::function<float(EFFECT*)> position;
};

template <class KIND>
POSITIONCASE Case(const char* name, float start, float end, float from, float speed, int frames,
                  float initial, float KIND::*member) {
    return {name,
            start,
            end,
            from,
            speed,
            frames,
            initial,
            [] { return std::shared_ptr<EFFECT>(std::make_shared<KIND>()); },
            [member](EFFECT* effect) { return static_cast<KIND*>(effect)->*member; }};
}

class FramePosition : public DemoTest, public testing::WithParamInterface<POSITIONCASE> {};

TEST_P(FramePosition, AdvancesBySpeedAndWrapsOnceByTheFrameCount) {
    const POSITIONCASE& c = GetParam();
    std::shared_ptr<EFFECT> effect = c.make();
    Schedule(effect.get(), c.start, c.end);
    float expected = c.initial;
    bool wrapped = false;
    for (int i = 0; c.from + 0.03f * i < c.end; ++i) {
        Frame(c.from + 0.03f * i);
        expected += 30 * c.speed;
        if (expected > (float)c.frames) {
            expected -= (float)c.frames;
            wrapped = true;
        }
        ASSERT_NEAR(c.position(effect.get()), expected, 1e-3f) << "frame " << i;
    }
    EXPECT_TRUE(wrapped);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, FramePosition,
    testing::Values(
        Case<CITYEFFECT>("city", 0, 33.7f, 2.01f, 0.05f, kSceneFrames, 0, &CITYEFFECT::m_Flight),
        Case<MBASEEFFECT>("base", 33.8f, 69.49f, 34.0f, 0.2f, kSceneFrames, 0, &MBASEEFFECT::m_Frame),
        Case<ROKETSEFFECT>("rockets", 72.5f, 80.9f, 72.51f, 0.077f, kRocketFrames, 830,
                           &ROKETSEFFECT::m_Frame),
        Case<CITY2EFFECT>("city2", 112.2f, 141.99f, 114.01f, 0.033f, kSceneFrames, 0,
                          &CITY2EFFECT::m_Frame),
        Case<HEADEFFECT>("head", 145, 168.9f, 145.01f, 0.033f, kSceneFrames, 0, &HEADEFFECT::m_Frame),
        Case<KORABLIEFFECT>("ships", 169, 218, 169.01f, 0.04f, kSceneFrames, 0,
                            &KORABLIEFFECT::m_Frame),
        Case<RIBKAEFFECT>("fish", 218.1f, 232, 220.01f, 0.02f, kSceneFrames, 0,
                          &RIBKAEFFECT::m_Frame),
        Case<FINALEFFECT>("final", 232.1f, 244, 232.11f, 0.04f, kSceneFrames, 0,
                          &FINALEFFECT::m_Frame)),
    [](const testing::TestParamInfo<POSITIONCASE>& info) { return std::string(info.param.effect); });

}  // namespace
