// MANEFFECT: three full-window pictures one after another ("man_wat.jpg" until
// 96.5 s, "head_2.jpg" until 100 s, "man_kil.jpg" from 100 s), and from 101.5 s
// the man scene fading in from black under "man_kil.jpg" fading out. The
// picture-only frames before 101.5 s are not throttled.
#include <GL/gl.h>

#include "demo/effect_common.h"
#include "demo/effects.h"
#include "image/sprite.h"
#include "render/render_list.h"
#include "scene/scene.h"

namespace {
RENDERLIST g_ManList;

const float kSceneStart = 101.5f;
const float kFadeEnd = 102.5f;
// The scene slows to about half speed at frame 156.
const float kSceneSpeed = 0.033f;
const float kSlowSpeed = 0.016f;
const float kSlowFrame = 156.0f;

// Alpha of "man_kil.jpg": whole until the scene starts, then fading over a second.
float KillerAlpha(float time) {
    if (time <= kSceneStart) return 1.0f;
    if (time <= kFadeEnd) return kFadeEnd - time;
    return 0.0f;
}
}  // namespace

MANEFFECT::MANEFFECT() {
    m_Scene = LoadDemoScene("man.3ds");
    m_Killer = LoadDemoPicture("man_kil.jpg");
    m_Watcher = LoadDemoPicture("man_wat.jpg");
    m_Head = LoadDemoPicture("head_2.jpg");
    CommonLightSetUp();
}

void MANEFFECT::DrawFadingScene(float time) {
    int32_t dt = g_Engine->FrameDelay();
    float level = time < kFadeEnd ? time - kSceneStart : 1.0f;
    g_ManList.Rewind();
    SetSceneColour(m_Scene, level, level, level);
    DrawSceneAt(m_Scene, m_Frame, FirstCamera(m_Scene), &g_ManList);
    m_Frame += (float)dt * (m_Frame < kSlowFrame ? kSceneSpeed : kSlowSpeed);
    WrapFramePosition(&m_Frame, m_Scene);
}

void MANEFFECT::DrawPictures(float time) {
    if (93.1f < time && time < 96.5f) DrawPicture(m_Watcher, 0, 0, SPRITE_PLAIN);
    if (96.5f < time && time < 100.0f) DrawPicture(m_Head, 0, 0, SPRITE_PLAIN);
    if (time > 100.0f) {
        float alpha = KillerAlpha(time);
        SetPictureColour(m_Killer, alpha, alpha, alpha, alpha);
        DrawPicture(m_Killer, 0, 0, SPRITE_ADDITIVE);
    }
}

void MANEFFECT::Render(float time, float) {
    if (!m_SetUp) {
        glDisable(GL_CULL_FACE);
        glDisable(GL_FOG);
        m_SetUp = true;
    }
    if (time > kSceneStart)
        DrawFadingScene(time);
    else
        RestartFrameDelay();  // neither waits nor draws the scene
    DrawPictures(time);
}
