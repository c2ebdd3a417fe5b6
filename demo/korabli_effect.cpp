// KORABLIEFFECT: the ships scene through its first camera, fading in from
// black over its first second (169 to 170 s).
#include <GL/gl.h>

#include "demo/effect_common.h"
#include "demo/effects.h"
#include "render/render_list.h"
#include "scene/scene.h"

namespace {
RENDERLIST g_KorabliList;

const float kSceneSpeed = 0.04f;
const float kFadeFrom = 169.0f;
const float kFadeTo = 170.0f;
}  // namespace

KORABLIEFFECT::KORABLIEFFECT() {
    m_Scene = LoadDemoScene("korabli.3ds");
    CommonLightSetUp();
}

void KORABLIEFFECT::Render(float time, float) {
    if (!m_SetUp) {
        glDisable(GL_FOG);
        m_SetUp = true;
    }
    int32_t dt = g_Engine->FrameDelay();
    g_KorabliList.Rewind();
    float level = kFadeFrom < time && time < kFadeTo ? time - kFadeFrom : 1.0f;
    SetSceneColour(m_Scene, level, level, level);
    DrawSceneAt(m_Scene, m_Frame, FirstCamera(m_Scene), &g_KorabliList);
    AdvanceFramePosition(&m_Frame, dt, kSceneSpeed, m_Scene);
}
