// DrawScene: draws the objects UpdateScene has listed, seen through one camera
// of the scene, with OpenGL client-side vertex arrays: each object in batches of
// triangles that share one texture, objects outside the view volume skipped.
//
// Two drawing buffers and the visibility test's cache exist once for the whole
// program and are shared by every scene (only one scene is drawn at a time), so
// drawing allocates nothing.
#pragma once

#include "scene/maths.h"

struct CAMERA;
struct GLCAMERA;
struct SCENE3DS;
class RENDERLIST;

// Capacity of the shared buffers: three position floats and two mapping floats
// per vertex, three vertices per triangle.
enum {
    DRAW_POSITION_FLOATS = 135000,
    DRAW_MAPPING_FLOATS = 90000,
    DRAW_BATCH_TRIANGLES = DRAW_POSITION_FLOATS / 9,
};

// Near and far distances DrawScene asks SetCamera for.
constexpr float DRAW_NEAR_DISTANCE = 4.0f;
constexpr float DRAW_FAR_DISTANCE = 4000.0f;

// Applies the scene's draw settings, places the camera (the camera offset is
// added to the camera record itself) and draws every object the list returns up
// to its first empty entry. Without a camera the projection in effect is kept,
// nothing is culled and each object's own matrix is the modelview matrix.
// Leaves blending as the scene's blend flag says, the scene's colour current,
// the modelview matrix selected, the last batch's texture bound, the polygon
// mode restored and the vertex and texture-coordinate arrays disabled.
//
// A batch holds at most DRAW_BATCH_TRIANGLES triangles; more triangles of one
// texture in one object are drawn in several draws, in face order.
void DrawScene(CAMERA* camera, RENDERLIST* list, SCENE3DS* scene);

// Whether a sphere given in eye coordinates (the eye looks along +z) may be
// visible from the camera: false only when it lies wholly beyond the near or far
// distance or outside one of the four side planes. The vertical slope is taken
// from tan(fov / 2) * aspect, a wider extent than the picture's, so the test only
// ever keeps more, never fewer. The slopes are recomputed only when the fov
// differs from the last one seen.
bool SphereVisible(const GLCAMERA* camera, const VECTOR& centre, float radius);
