// ROKETSEFFECT: the rocket scene through its first camera, from frame 830 of
// its animation on.
#include <GL/gl.h>

#include "demo/effect_common.h"
#include "demo/effects.h"
#include "render/render_list.h"
#include "scene/scene.h"

namespace {
RENDERLIST g_RoketsList;

const float kSceneSpeed = 0.077f;
}  // namespace

ROKETSEFFECT::ROKETSEFFECT() {
    m_Scene = LoadDemoScene("rokets.3ds");
    CommonLightSetUp();
}

void ROKETSEFFECT::Render(float, float) {
    if (!m_SetUp) {
        glDisable(GL_CULL_FACE);
        glDisable(GL_FOG);
        m_SetUp = true;
    }
    int32_t dt = g_Engine->FrameDelay();
    g_RoketsList.Rewind();
    DrawSceneAt(m_Scene, m_Frame, FirstCamera(m_Scene), &g_RoketsList);
    AdvanceFramePosition(&m_Frame, dt, kSceneSpeed, m_Scene);
}
