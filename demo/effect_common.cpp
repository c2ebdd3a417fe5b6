// The shared conventions of the effects.
#include "demo/effect_common.h"

#include <GL/gl.h>

#include "engine/sysmain.h"
#include "image/sprite.h"
#include "render/draw_scene.h"
#include "render/render_list.h"
#include "render/update_scene.h"
#include "scene/scene.h"

// LoadDemoScene, LoadDemoPicture and LoadDemoAnim all pass this name, so each content file is
// looked up inside this one archive.
const char kDemoArchive[] = "vexdata.ork";

SCENE3DS* LoadDemoScene(const char* name) {
    SCENE3DS* scene = Load3DS(name, kDemoArchive);
    PrepareScene(scene, DEVICE_OPENGL);
    return scene;
}

SPRITE2D* LoadDemoPicture(const char* name) {
    return g_Engine->LoadSprite(name, nullptr, kDemoArchive);
}

CVIANIM* LoadDemoAnim(const char* name) { return g_Engine->LoadAnim(name, kDemoArchive); }

// glLoadIdentity acts on whichever matrix mode is current, which this function does not select.
// The ambient and diffuse colours are constants, so calling it again from each constructor leaves
// light 1 with the same values.
void CommonLightSetUp() {
    static const GLfloat kAmbient[] = {1.5f, 0.8f, 1.5f, 0.5f};
    static const GLfloat kDiffuse[] = {0.7f, 1.0f, 1.0f, 0.5f};
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glLoadIdentity();
    glLightfv(GL_LIGHT1, GL_AMBIENT, kAmbient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, kDiffuse);
}

CAMERA* FirstCamera(SCENE3DS* scene) {
    // A scene without cameras has no first one to read.
    return scene->cameraCount > 0 ? &scene->cameras[0] : nullptr;
}

void SetSceneColour(SCENE3DS* scene, float red, float green, float blue) {
    scene->drawSettings.colour[0] = red;
    scene->drawSettings.colour[1] = green;
    scene->drawSettings.colour[2] = blue;
}

// UpdateScene fills the list for this frame before DrawScene reads it; every caller here rewinds
// the list just before calling.
void DrawSceneAt(SCENE3DS* scene, float frame, CAMERA* camera, RENDERLIST* list) {
    UpdateScene(scene, frame, list);
    DrawScene(camera, list, scene);
}

// One subtraction after a strict comparison: with 100 frames, 100 stays, 130 becomes 30, and 250
// becomes 150, still past the end.
void WrapFramePosition(float* position, const SCENE3DS* scene) {
    if (*position > (float)scene->frameCount) *position -= (float)scene->frameCount;
}

// With dt 25 ms and speed 0.04, the position gains one frame before the wrap.
void AdvanceFramePosition(float* position, int32_t dt, float speed, const SCENE3DS* scene) {
    *position += (float)dt * speed;
    WrapFramePosition(position, scene);
}

void RestartFrameDelay() { g_Engine->m_FrameDelayReference = GetTickCount(); }

void DrawPicture(SPRITE2D* picture, int32_t x, int32_t y, int32_t mode) {
    g_Engine->m_SpriteDrawer->DrawSprite(picture, x, y, mode);
}

void SetPictureColour(SPRITE2D* picture, float red, float green, float blue, float alpha) {
    picture->m_Colour[0] = red;
    picture->m_Colour[1] = green;
    picture->m_Colour[2] = blue;
    picture->m_Colour[3] = alpha;
}
