// FINALEFFECT: the last scene through its first camera in blue-grey fog, on a
// black clear colour again, unlit.
#include <GL/gl.h>

#include "demo/effect_common.h"
#include "demo/effects.h"
#include "render/render_list.h"
#include "scene/scene.h"

namespace {
RENDERLIST g_FinalList;

const float kSceneSpeed = 0.04f;

// The fog mode is not set here, so it stays as earlier effects left it. The black clear colour and
// disabled lighting undo the fish effect's blue-green clear colour and the lighting it switched
// on.
void OneTimeSetUp() {
    static const GLfloat kFogColour[] = {0.3f, 0.3f, 0.45f, 1.0f};
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glFogfv(GL_FOG_COLOR, kFogColour);
    glFogf(GL_FOG_START, 10.0f);
    glFogf(GL_FOG_END, 2400.0f);
    glEnable(GL_CULL_FACE);
    glEnable(GL_FOG);
    glDisable(GL_LIGHTING);
}
}  // namespace

FINALEFFECT::FINALEFFECT() {
    m_Scene = LoadDemoScene("final.3ds");
    CommonLightSetUp();
}

void FINALEFFECT::Render(float, float) {
    if (!m_SetUp) {
        OneTimeSetUp();
        m_SetUp = true;
    }
    int32_t dt = g_Engine->FrameDelay();
    g_FinalList.Rewind();
    // Reset to white every frame, because the scene's draw settings keep whatever colour was set
    // last.
    SetSceneColour(m_Scene, 1.0f, 1.0f, 1.0f);
    DrawSceneAt(m_Scene, m_Frame, FirstCamera(m_Scene), &g_FinalList);
    AdvanceFramePosition(&m_Frame, dt, kSceneSpeed, m_Scene);
}
