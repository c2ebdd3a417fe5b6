// The GL device: the factory, resizing, the camera upload and the debug keys,
// on a headless window with a real GL context.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/camera.h"
#include "platform/platform.h"
#include "tests/support/headless_engine.h"

namespace {

// Kinds 1 and 12345 are unknown: CreateDevice must leave g_Engine as it was. A stack marker shows
// any change.
TEST(CreateDevice, MakesTheObjectOfEachKind) {
    SYSMAIN* previous = g_Engine;
    SYSMAIN marker;
    g_Engine = &marker;
    CreateDevice(1);
    EXPECT_EQ(g_Engine, &marker);  // unknown kind: nothing made, nothing changed
    CreateDevice(12345);
    EXPECT_EQ(g_Engine, &marker);

    // The OpenGL device starts with its own camera defaults (aspect 0.75, near 10, far 10000), not
    // the values BuildCamera sets.
    CreateDevice(DEVICE_OPENGL);
    EXPECT_NE(dynamic_cast<GLMAIN*>(g_Engine), nullptr);
    EXPECT_NE(g_Engine->m_TextureManager, nullptr);
    EXPECT_NE(g_Engine->m_SpriteDrawer, nullptr);
    ASSERT_NE(g_Engine->m_Camera, nullptr);
    EXPECT_EQ(g_Engine->m_Camera->fov, 45.0f);
    EXPECT_EQ(g_Engine->m_Camera->aspect, 0.75f);
    EXPECT_EQ(g_Engine->m_Camera->nearDistance, 10.0f);
    EXPECT_EQ(g_Engine->m_Camera->farDistance, 10000.0f);

    // Both null kinds make a non-GL device. Loading returns 0, InitWindow returns FALSE, and every
    // other call must return having done nothing.
    for (int32_t kind : {DEVICE_NULL, DEVICE_NULL2}) {
        CreateDevice(kind);
        ASSERT_NE(g_Engine, nullptr);
        EXPECT_EQ(dynamic_cast<GLMAIN*>(g_Engine), nullptr);
        EXPECT_EQ(g_Engine->LoadTexture("a.jpg", "vexdata.ork", nullptr, 0), 0);
        EXPECT_EQ(g_Engine->InitWindow("x", 640, 480, 16, true), FALSE);
        g_Engine->CreatContext();  // all do nothing
        g_Engine->Resize(10, 10);
        g_Engine->Print(0, 0, "%s", "nothing");
        g_Engine->Shutdown();
    }
    // g_Engine goes back to its earlier value so later tests in this process see the engine they
    // had.
    g_Engine = previous;
}

// State expected once the headless engine is set up: depth test with LEQUAL, smooth shading, a
// 640x480 viewport, clear alpha 0.5 and a font display list.
TEST(GlDevice, StartsWithTheInitialState) {
    HeadlessEngine();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint depthFunc, shadeModel, viewport[4];
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    EXPECT_EQ(shadeModel, GL_SMOOTH);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[3], 0.5f);
    EXPECT_TRUE(glIsList(HeadlessEngine()->m_FontListBase));
}

// A height of 0 becomes 1, which keeps the aspect finite: 320 / 1. With the 42 degree fov,
// projection[5] = 1/tan(21°) ≈ 2.605, and projection[0] is that divided by 320.
TEST(GlDevice, ResizeToZeroHeightUsesOnePixel) {
    GLMAIN* engine = HeadlessEngine();
    engine->Resize(320, 0);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[3], 1);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    double focal = 1.0 / std::tan(21.0 * M_PI / 180.0);  // half of the 42 degree fov
    EXPECT_NEAR(projection[5], focal, 1e-4);
    EXPECT_NEAR(projection[0], focal / 320.0, 1e-6);  // aspect 320 / 1
    GLint mode;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    // The engine is shared, so its size is put back for the tests that follow.
    engine->Resize(640, 480);
}

TEST(GlDevice, SetCameraLoadsBothMatricesAndLeavesModelViewSelected) {
    GLMAIN* engine = HeadlessEngine();
    const float eye[3] = {1, 2, 3}, target[3] = {4, 6, 15};
    // Arguments are eye, target, fov 70, roll 10, near 4 and 123. The far distance still comes out
    // as 38000, not 123.
    engine->SetCamera(eye, target, 70, 10, 4, 123);
    GLfloat projection[16], modelView[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    // Both GL matrices must equal the camera record's own arrays, element by element.
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(projection[i], engine->m_Camera->projection[i]) << i;
        EXPECT_FLOAT_EQ(modelView[i], engine->m_Camera->view[i]) << i;
    }
    EXPECT_EQ(engine->m_Camera->farDistance, 38000.0f);
    EXPECT_EQ(engine->m_Camera->fov, 70.0f);
    EXPECT_EQ(engine->m_Camera->roll, 10.0f);
    GLint mode;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

// A debug key acts only on the change from up to down. Two downs in a row toggle once, a release
// changes nothing, and the next press toggles back. '1' drives fog and '3' drives lighting.
TEST(DebugKeys, EachPressTogglesOnceAndAHeldKeyDoesNotRepeat) {
    GLMAIN* engine = HeadlessEngine();
    memset(g_Keys, 0, sizeof g_Keys);
    struct Step {
        uint8_t key;
        bool down;
        GLenum capability;
        bool enabled;
    } steps[] = {
        {'1', true, GL_FOG, true},    {'1', true, GL_FOG, true},  // held: once
        {'1', false, GL_FOG, true},   {'1', true, GL_FOG, false},
        {'1', false, GL_FOG, false},  {'3', true, GL_LIGHTING, true},
        {'3', true, GL_LIGHTING, true}, {'3', false, GL_LIGHTING, true},
        {'3', true, GL_LIGHTING, false},
    };
    // Each step sets the key state, applies it, then checks the capability as that call left it.
    for (const Step& step : steps) {
        g_Keys[step.key] = step.down ? 1 : 0;
        engine->ApplyDebugKeys();
        EXPECT_EQ((bool)glIsEnabled(step.capability), step.enabled)
            << step.key << (step.down ? " down" : " up");
    }
    // '3' is released and applied so the engine sees no key held when the next test starts.
    g_Keys['3'] = 0;
    engine->ApplyDebugKeys();
}

// Fog on sets the clear colour to red 0.5, alpha 1. Fog off returns it to red 0, alpha 0.5, the
// starting value. Key '2' turns blending on and depth testing off, and its next press reverses
// both.
TEST(DebugKeys, FogSetsTheClearColourAndBlendingTradesWithDepth) {
    GLMAIN* engine = HeadlessEngine();
    memset(g_Keys, 0, sizeof g_Keys);
    GLfloat clear[4];
    g_Keys['1'] = 1;
    engine->ApplyDebugKeys();
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.5f);
    EXPECT_FLOAT_EQ(clear[3], 1.0f);
    g_Keys['1'] = 0;
    engine->ApplyDebugKeys();
    g_Keys['1'] = 1;
    engine->ApplyDebugKeys();
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.0f);
    EXPECT_FLOAT_EQ(clear[3], 0.5f);
    g_Keys['1'] = 0;

    g_Keys['2'] = 1;
    engine->ApplyDebugKeys();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    g_Keys['2'] = 0;
    engine->ApplyDebugKeys();
    g_Keys['2'] = 1;
    engine->ApplyDebugKeys();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    // '2' is released and applied so the next test starts with no key held.
    g_Keys['2'] = 0;
    engine->ApplyDebugKeys();
}

// Clearing with green fills the buffer, so the centre pixel (320, 240) reads pure green.
TEST(GlDevice, ClearAndSwapPresentTheClearColour) {
    GLMAIN* engine = HeadlessEngine();
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    engine->Clear();
    Rgba pixel = ReadPixel(320, 240);
    EXPECT_EQ(pixel.g, 255);
    EXPECT_EQ(pixel.r, 0);
    engine->Swap(engine->m_Window);
    // The starting clear colour is put back for later tests on the shared engine.
    glClearColor(0, 0, 0, 0.5f);
}

}  // namespace

namespace {

// Registered with atexit: it runs once the process has begun to end, after FatalError's own
// handling.
void ReportFullscreenAtExit() {
    fprintf(stderr, "at exit fullscreen %d\n", platform::FullscreenModeActive() ? 1 : 0);
}

// Every way out restores the desktop display mode: here a fatal error after the
// fullscreen switch, checked after the process has started to end.
TEST(FullscreenDeathTest, AFatalErrorRestoresTheDisplayMode) {
    // The child switches to fullscreen and then hits error 4097. Its output must show fullscreen 1
    // first, then the composed text, then 0 from the exit handler, with exit code 0.
    EXPECT_EXIT(
        {
            CreateDevice(DEVICE_OPENGL);
            g_Engine->InitWindow("Quillon engine", 640, 480, 16, true);
            fprintf(stderr, "fullscreen %d\n", platform::FullscreenModeActive() ? 1 : 0);
            atexit(ReportFullscreenAtExit);
            g_Engine->FatalError(4097, "x.3ds");
        },
        testing::ExitedWithCode(0),
        "fullscreen 1\n.*Can't open file:  x\\.3ds\nat exit fullscreen 0");
}

// Escape is already queued when Run starts. Run must return with fullscreen already ended, and the
// child then exits 0 itself.
TEST(FullscreenDeathTest, EscapeRestoresTheDisplayModeBeforeTheLoopEnds) {
    EXPECT_EXIT(
        {
            CreateDevice(DEVICE_OPENGL);
            g_Engine->InitWindow("Quillon engine", 640, 480, 16, true);
            g_Engine->CreatContext();
            fprintf(stderr, "fullscreen %d\n", platform::FullscreenModeActive() ? 1 : 0);
            PostMessage(g_Engine->m_Window, WM_KEYDOWN, VK_ESCAPE, 0);
            g_Engine->Run();
            fprintf(stderr, "after run fullscreen %d\n", platform::FullscreenModeActive() ? 1 : 0);
            exit(0);
        },
        testing::ExitedWithCode(0), "fullscreen 1\nafter run fullscreen 0");
}

}  // namespace
