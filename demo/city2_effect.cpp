// CITY2EFFECT: "head_re.jpg" until 114 s, then the second city scene in a fog
// whose start follows the camera's target, then "head_os.jpg" from 142 s.
#include <GL/gl.h>

#include "demo/effect_common.h"
#include "demo/effects.h"
#include "image/sprite.h"
#include "render/render_list.h"
#include "scene/scene.h"

namespace {
RENDERLIST g_City2List;

const float kSceneSpeed = 0.033f;
const float kSceneStart = 114.0f;
const float kSceneEnd = 142.0f;
const float kFogStartBeyondTarget = 1100.0f;

// The fog starts beyond the first camera's target as last evaluated: the
// previous frame's, or the loaded target before the first evaluation. A scene
// without a camera leaves the fog start as it is.
void FollowCameraTarget(SCENE3DS* scene) {
    CAMERA* camera = FirstCamera(scene);
    if (camera) glFogf(GL_FOG_START, camera->target.z + kFogStartBeyondTarget);
}
}  // namespace

CITY2EFFECT::CITY2EFFECT() {
    m_Scene = LoadDemoScene("city2.3ds");
    m_Before = LoadDemoPicture("head_re.jpg");
    m_After = LoadDemoPicture("head_os.jpg");
    CommonLightSetUp();
}

void CITY2EFFECT::Render(float time, float) {
    if (!m_SetUp) {
        // The fog mode stays linear, as the city effect set it.
        static const GLfloat kFogColour[] = {0.0f, 0.0f, 0.0f, 0.1f};
        glFogfv(GL_FOG_COLOR, kFogColour);
        glEnable(GL_CULL_FACE);
        glFogf(GL_FOG_END, -300.0f);
        m_SetUp = true;
    }
    int32_t dt = g_Engine->FrameDelay();
    float step = (float)dt * kSceneSpeed;
    FollowCameraTarget(m_Scene);
    g_City2List.Rewind();
    if (kSceneStart < time && time < kSceneEnd) {
        glEnable(GL_FOG);
        SetSceneColour(m_Scene, 0.7f, 0.7f, 1.0f);
        DrawSceneAt(m_Scene, m_Frame, FirstCamera(m_Scene), &g_City2List);
        m_Frame += step;
    } else {
        if (time < kSceneStart) DrawPicture(m_Before, 0, 0, SPRITE_PLAIN);
        if (time > kSceneEnd) {
            glDisable(GL_FOG);
            DrawPicture(m_After, 0, 0, SPRITE_PLAIN);
        }
    }
    WrapFramePosition(&m_Frame, m_Scene);
}
