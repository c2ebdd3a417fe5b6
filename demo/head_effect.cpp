// HEADEFFECT: the head scene through its first camera, fading to black over
// its last second (from 168 s).
#include <GL/gl.h>

#include "demo/effect_common.h"
#include "demo/effects.h"
#include "render/render_list.h"
#include "scene/scene.h"

namespace {
RENDERLIST g_HeadList;

const float kSceneSpeed = 0.033f;
const float kFadeStart = 168.0f;
}  // namespace

HEADEFFECT::HEADEFFECT() {
    m_Scene = LoadDemoScene("head.3ds");
    CommonLightSetUp();
}

void HEADEFFECT::Render(float time, float) {
    if (!m_SetUp) {
        glDisable(GL_FOG);
        m_SetUp = true;
    }
    int32_t dt = g_Engine->FrameDelay();
    g_HeadList.Rewind();
    float level = time > kFadeStart ? 169.0f - time : 1.0f;
    SetSceneColour(m_Scene, level, level, level);
    DrawSceneAt(m_Scene, m_Frame, FirstCamera(m_Scene), &g_HeadList);
    AdvanceFramePosition(&m_Frame, dt, kSceneSpeed, m_Scene);
}
