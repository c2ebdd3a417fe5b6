// RIBKAEFFECT: the fisher picture until 220 s, then the fish scene, lit by
// light 1 and fogged in the new clear colour, under the skull picture added on
// top. The lighting switched on here stays on until the final effect.
#include <GL/gl.h>

#include "demo/effect_common.h"
#include "demo/effects.h"
#include "image/sprite.h"
#include "render/render_list.h"
#include "scene/scene.h"

namespace {
RENDERLIST g_RibkaList;

const float kSceneSpeed = 0.02f;
const float kSceneStart = 220.0f;

void OneTimeSetUp() {
    static const GLfloat kFogColour[] = {0.3f, 0.5f, 0.5f, 1.0f};
    glClearColor(0.3f, 0.5f, 0.5f, 1.0f);
    glFogfv(GL_FOG_COLOR, kFogColour);
    glFogf(GL_FOG_START, 10.0f);
    glFogf(GL_FOG_END, 1700.0f);
    glEnable(GL_CULL_FACE);
}
}  // namespace

RIBKAEFFECT::RIBKAEFFECT() {
    m_Scene = LoadDemoScene("ribka.3ds");
    m_Skull = LoadDemoPicture("skull.jpg");
    m_Fisher = LoadDemoPicture("fisher.jpg");
    CommonLightSetUp();
}

void RIBKAEFFECT::Render(float time, float) {
    if (!m_SetUp) {
        OneTimeSetUp();
        m_SetUp = true;
    }
    int32_t dt = g_Engine->FrameDelay();
    if (time > kSceneStart) {
        glEnable(GL_FOG);
        glEnable(GL_LIGHTING);
        g_RibkaList.Rewind();
        SetSceneColour(m_Scene, 1.0f, 1.0f, 1.0f);
        DrawSceneAt(m_Scene, m_Frame, FirstCamera(m_Scene), &g_RibkaList);
        DrawPicture(m_Skull, 0, 0, SPRITE_ADDITIVE);
        m_Frame += (float)dt * kSceneSpeed;
    } else {
        DrawPicture(m_Fisher, 0, 0, SPRITE_PLAIN);
        RestartFrameDelay();
    }
    WrapFramePosition(&m_Frame, m_Scene);
}
