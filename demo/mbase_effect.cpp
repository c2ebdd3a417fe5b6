// MBASEEFFECT: the missile base scene through its first camera, then from
// 69.5 s the launch animation stretched over the window.
#include <GL/gl.h>

#include "demo/effect_common.h"
#include "demo/effects.h"
#include "image/cvianim.h"
#include "render/render_list.h"
#include "scene/scene.h"

namespace {
RENDERLIST g_MbaseList;

const float kSceneSpeed = 0.2f;
const float kLaunchSpeed = 0.033f;
const float kLaunchStart = 69.5f;  // inclusive
}  // namespace

MBASEEFFECT::MBASEEFFECT() {
    m_Scene = LoadDemoScene("mbase.3ds");
    m_Launch = LoadDemoAnim("launch.cvi");
    CommonLightSetUp();
}

void MBASEEFFECT::Render(float time, float) {
    if (!m_SetUp) {
        glDisable(GL_FOG);
        m_SetUp = true;
    }
    int32_t dt = g_Engine->FrameDelay();
    g_MbaseList.Rewind();
    if (time >= kLaunchStart) {
        m_Launch->m_Colour[0] = m_Launch->m_Colour[1] = m_Launch->m_Colour[2] = 1.0f;
        m_Launch->m_Colour[3] = 1.0f;
        m_Launch->m_ScaleX = 2.7f;
        m_Launch->m_ScaleY = 2.6f;
        g_Engine->DrawAnim(m_Launch, m_LaunchFrame, 0, 0);
        m_LaunchFrame += (float)dt * kLaunchSpeed;
        if (m_LaunchFrame > (float)m_Launch->m_LastFrame) m_LaunchFrame = 0;
    } else {
        // The draw settings keep the values PrepareScene gave them.
        DrawSceneAt(m_Scene, m_Frame, FirstCamera(m_Scene), &g_MbaseList);
        m_Frame += (float)dt * kSceneSpeed;
    }
    WrapFramePosition(&m_Frame, m_Scene);
}
