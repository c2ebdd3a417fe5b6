// What every effect of the demo shares: its content comes from the data
// archive, scenes are prepared for the GL device, most constructors end with the
// same light set-up, and scene frame positions advance by milliseconds times a
// speed and wrap once by the scene's frame count.
#pragma once

#include <cstdint>

struct CAMERA;
struct SCENE3DS;
class CVIANIM;
class RENDERLIST;
class SPRITE2D;

// Every content file of the demo is a member of this archive.
extern const char kDemoArchive[];

// Load failures end the program through the loaders' fatal errors.
SCENE3DS* LoadDemoScene(const char* name);      // read and prepared, textures loaded
SPRITE2D* LoadDemoPicture(const char* name);    // no mask
CVIANIM* LoadDemoAnim(const char* name);

// Perspective hint, identity in the current matrix, and light 1's ambient and
// diffuse colours. Lighting itself is left as it is.
void CommonLightSetUp();

// The scene's first camera; null when it has none (it is then drawn without one).
CAMERA* FirstCamera(SCENE3DS* scene);

// The red, green and blue of the scene's draw settings; alpha is kept.
void SetSceneColour(SCENE3DS* scene, float red, float green, float blue);

// Evaluates the scene at the frame into the list and draws it through the camera.
void DrawSceneAt(SCENE3DS* scene, float frame, CAMERA* camera, RENDERLIST* list);

// position + dt * speed, then one subtraction of the frame count if past it.
void AdvanceFramePosition(float* position, int32_t dt, float speed, const SCENE3DS* scene);
void WrapFramePosition(float* position, const SCENE3DS* scene);

// The next FrameDelay measures from now.
void RestartFrameDelay();

// A picture through the engine's sprite drawer, top-left corner at window pixel (x, y).
void DrawPicture(SPRITE2D* picture, int32_t x, int32_t y, int32_t mode);

// The colour a picture is drawn with, all four components.
void SetPictureColour(SPRITE2D* picture, float red, float green, float blue, float alpha);
