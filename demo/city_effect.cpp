// CITYEFFECT: the opening and the effect's return. First interval (0 to 33.7 s):
// the loading picture fades out over two seconds, then the camera flies through
// the city and shakes in four short bursts, seen through a second camera with a
// red tint. Second interval (81 to 93 s): a third camera with a wide view and a
// blinking target over it until 88 s, then the explosion animation.
#include <GL/gl.h>

#include <cmath>

#include "demo/effect_common.h"
#include "demo/effects.h"
#include "demo/setup.h"
#include "image/cvianim.h"
#include "image/sprite.h"
#include "render/render_list.h"
#include "scene/scene.h"

namespace {
RENDERLIST g_CityList;

const float kFlightSpeed = 0.05f;
const float kTargetViewSpeed = 0.022f;
const float kExplosionSpeed = 0.016f;

const float kFirstIntervalEnd = 33.7f;
const float kFadeEnd = 2.0f;
const float kExplosionStart = 88.0f;

// Open intervals of the camera-shake bursts, seconds.
struct BURST {
    float from, to;
};
const BURST kShakeBursts[] = {{25.8f, 26.5f}, {27.8f, 28.5f}, {29.8f, 30.5f}, {31.8f, 32.5f}};
// Every burst starts at this amplitude and loses one step per frame.
const float kShakeStartAmplitude = 1500.0f;
const float kShakeAmplitudeStep = 50.0f;

// The blink counter runs 0 to 16: target 1 below 8, target 2 from 8.
const int32_t kBlinkCounterMax = 16;
const int32_t kBlinkFirstTarget2 = 8;
const int32_t kTargetX = 192, kTargetY = 112;

bool InShakeBurst(float time) {
    for (const BURST& burst : kShakeBursts)
        if (burst.from < time && time < burst.to) return true;
    return false;
}

void SetFogAndSpotLight() {
    static const GLfloat kFogColour[] = {0.3f, 0.5f, 0.5f, 1.0f};
    static const GLfloat kSpotDirection[] = {0.0f, 1.0f, -1.0f};
    static const GLfloat kLightPosition[] = {0.0f, 0.0f, 0.0f, 1.0f};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, kFogColour);
    glFogf(GL_FOG_DENSITY, 0.7f);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    glFogf(GL_FOG_START, 10.0f);
    glFogf(GL_FOG_END, 3100.0f);
    glEnable(GL_CULL_FACE);
    // Taken through the model-view matrix current now: the identity that the
    // loading picture's drawing left.
    glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, kSpotDirection);
    glLightf(GL_LIGHT1, GL_SPOT_EXPONENT, 1.0f);
    glLightfv(GL_LIGHT1, GL_POSITION, kLightPosition);
    glEnable(GL_LIGHT1);
}
}  // namespace

CITYEFFECT::CITYEFFECT() {
    m_Scene = LoadDemoScene("city.3ds");
    m_Explosion = LoadDemoAnim("explode.cvi");
    m_Target1 = LoadDemoPicture("target1.tga");
    m_Target2 = LoadDemoPicture("target2.tga");
    // Instead of the common light set-up.
    SetFogAndSpotLight();
}

void CITYEFFECT::OneTimeSetUp() {
    static const GLfloat kFogColour[] = {0.7f, 0.7f, 0.8f, 0.1f};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, kFogColour);
    glFogf(GL_FOG_DENSITY, 0.7f);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    glFogf(GL_FOG_START, 10.0f);
    glFogf(GL_FOG_END, 3500.0f);
    glEnable(GL_CULL_FACE);
    glEnable(GL_FOG);
}

// Chooses the camera of the frame and sets the shake, tint and zoom of the
// draw settings: inside a burst "Camera02", shaking along z with a falling
// amplitude; elsewhere "Camera01", untinted and still.
CAMERA* CITYEFFECT::ShakeCamera(float time) {
    DRAWSETTINGS& settings = m_Scene->drawSettings;
    if (InShakeBurst(time)) {
        settings.cameraOffset.z = std::sin(10.0f * time) * m_ShakeAmplitude * 0.0625f;
        settings.fovAddition = 40.0f;
        SetSceneColour(m_Scene, 0.5f, 0.3f, 0.3f);
        m_ShakeAmplitude -= kShakeAmplitudeStep;
        return FindCamera(m_Scene, "Camera02");
    }
    m_ShakeAmplitude = kShakeStartAmplitude;
    SetSceneColour(m_Scene, 1.0f, 1.0f, 1.0f);
    settings.cameraOffset.z = 0.0f;
    settings.fovAddition = 0.0f;
    return FindCamera(m_Scene, "Camera01");
}

void CITYEFFECT::FadeLoadingPicture(float time) {
    // Without the set-up's picture (an effect made on its own) there is nothing to fade.
    if (!g_LoadingPicture) return;
    float level = 1.0f - time * 0.5f;
    SetPictureColour(g_LoadingPicture, level, level, level, level);
    DrawPicture(g_LoadingPicture, 0, 0, SPRITE_ADDITIVE);
}

void CITYEFFECT::Fly(CAMERA* camera, int32_t dt) {
    g_CityList.Rewind();
    m_Scene->drawSettings.blend = 0;
    m_Scene->drawSettings.wire = 0;
    DrawSceneAt(m_Scene, m_Flight, camera, &g_CityList);
    AdvanceFramePosition(&m_Flight, dt, kFlightSpeed, m_Scene);
}

// Counter from 8: eight frames of target 2, then in a period of 17 frames
// eight of target 1 and nine of target 2.
void CITYEFFECT::ShowTargets(int32_t dt) {
    glEnable(GL_FOG);
    CAMERA* camera = FindCamera(m_Scene, "Camera03");
    g_CityList.Rewind();
    m_Scene->drawSettings.fovAddition = 100.0f;
    SetSceneColour(m_Scene, 0.5f, 0.3f, 0.3f);
    DrawSceneAt(m_Scene, m_TargetView, camera, &g_CityList);
    if (++m_BlinkCounter > kBlinkCounterMax) m_BlinkCounter = 0;
    SPRITE2D* target = m_BlinkCounter < kBlinkFirstTarget2 ? m_Target1 : m_Target2;
    DrawPicture(target, kTargetX, kTargetY, SPRITE_ADDITIVE);
    m_TargetView += (float)dt * kTargetViewSpeed;
}

void CITYEFFECT::PlayExplosion(int32_t dt) {
    glDisable(GL_FOG);
    m_Explosion->m_ScaleX = 2.7f;
    m_Explosion->m_ScaleY = 2.6f;
    g_Engine->DrawAnim(m_Explosion, m_ExplosionFrame, 0, 0);
    m_ExplosionFrame += (float)dt * kExplosionSpeed;
    if (m_ExplosionFrame > (float)m_Explosion->m_LastFrame) m_ExplosionFrame = 0;
}

void CITYEFFECT::Render(float time, float) {
    if (!m_SetUp) {
        OneTimeSetUp();
        m_SetUp = true;
    }
    // The first frame of the second interval must not count the 47 seconds
    // since the first interval ended.
    if (time > kFirstIntervalEnd && !m_SecondInterval) {
        m_SecondInterval = true;
        RestartFrameDelay();
    }
    int32_t dt = g_Engine->FrameDelay();
    CAMERA* camera = ShakeCamera(time);
    if (time < kFadeEnd)
        FadeLoadingPicture(time);
    else if (kFadeEnd < time && time < kFirstIntervalEnd)
        Fly(camera, dt);
    if (kFirstIntervalEnd < time && time < kExplosionStart) ShowTargets(dt);
    if (time > kExplosionStart) PlayExplosion(dt);
}
