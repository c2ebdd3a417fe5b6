// DrawScene and its visibility test: draw settings, camera, culling with the
// object's squared radius, and texture batches filled into two shared buffers.
#include "render/draw_scene.h"

#include <GL/gl.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/sysmain.h"
#include "render/render_list.h"
#include "scene/scene.h"

namespace {
const MATRIX kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
const float kPi = 3.14159265358979f;

// The drawing buffers, shared by every scene.
float g_Positions[DRAW_POSITION_FLOATS];
float g_Mapping[DRAW_MAPPING_FLOATS];

// The visibility test's slopes and normalisers for the last fov seen.
struct CULLCACHE {
    float fov = -1;
    float kx = 0, ky = 0, cx = 0, cy = 0;
};
CULLCACHE g_Cull;

void UpdateCullCache(const GLCAMERA* camera) {
    if (camera->fov == g_Cull.fov) return;
    g_Cull.fov = camera->fov;
    float tangent = std::tan(camera->fov * kPi / 180.0f / 2.0f);
    g_Cull.kx = 1.0f / tangent;
    g_Cull.ky = 1.0f / (tangent * camera->aspect);
    g_Cull.cx = 1.0f / std::sqrt(g_Cull.kx * g_Cull.kx + 1.0f);
    g_Cull.cy = 1.0f / std::sqrt(g_Cull.ky * g_Cull.ky + 1.0f);
}

// ---- state around the drawing ---------------------------------------------------

void ApplyDrawSettings(const DRAWSETTINGS& settings) {
    glDisable(GL_BLEND);
    glColor4f(settings.colour[0], settings.colour[1], settings.colour[2], settings.colour[3]);
    if (settings.blend) glEnable(GL_BLEND);
    glPushAttrib(GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, settings.wire ? GL_LINE : GL_FILL);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void RestoreDrawState() {
    glPopAttrib();
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void AddTo(VECTOR* v, const VECTOR& offset) {
    v->x += offset.x;
    v->y += offset.y;
    v->z += offset.z;
}

// Moves the camera record by the scene's offset (it stays moved until the next
// UpdateScene sets it again) and hands it to the engine; returns the view matrix.
MATRIX PlaceCamera(CAMERA* camera, const DRAWSETTINGS& settings) {
    AddTo(&camera->position, settings.cameraOffset);
    AddTo(&camera->target, settings.cameraOffset);
    const float eye[3] = {camera->position.x, camera->position.y, camera->position.z};
    const float target[3] = {camera->target.x, camera->target.y, camera->target.z};
    g_Engine->SetCamera(eye, target, camera->fov + settings.fovAddition, camera->roll,
                        DRAW_NEAR_DISTANCE, DRAW_FAR_DISTANCE);
    MATRIX view = kIdentity;
    if (g_Engine->m_Camera)
        for (int i = 0; i < 16; ++i) view.m[i] = g_Engine->m_Camera->view[i];
    return view;
}

// ---- one object ------------------------------------------------------------------

int32_t TextureOf(const FACE& face) { return face.material ? face.material->texture : 0; }

// Appends the face's corners, a, b, c, to the buffers at triangle slot n.
void AppendFace(const FACE& face, uint32_t n) {
    float* position = g_Positions + n * 9;
    float* mapping = g_Mapping + n * 6;
    for (int corner = 0; corner < 3; ++corner) {
        const VECTOR& p = face.corner[corner]->position;
        *position++ = p.x;
        *position++ = p.y;
        *position++ = p.z;
        *mapping++ = face.mapping[corner][0];
        *mapping++ = face.mapping[corner][1];
    }
}

void DrawBuffered(int32_t texture, uint32_t triangles) {
    glBindTexture(GL_TEXTURE_2D, texture == -1 ? 0 : (GLuint)texture);
    glDrawArrays(GL_TRIANGLES, 0, (GLsizei)(triangles * 3));
}

// Draws every undrawn face of the texture, from the first undrawn face on (all
// before it are drawn), in face order; a full buffer is drawn and refilled.
void DrawBatch(OBJECT* object, uint32_t first, int32_t texture) {
    uint32_t filled = 0;
    for (uint32_t i = first; i < object->faceCount; ++i) {
        FACE& face = object->faces[i];
        if (face.drawn || TextureOf(face) != texture) continue;
        if (filled == DRAW_BATCH_TRIANGLES) {
            DrawBuffered(texture, filled);
            filled = 0;
        }
        AppendFace(face, filled++);
        face.drawn = 1;
    }
    DrawBuffered(texture, filled);
}

void DrawObject(OBJECT* object, const MATRIX& view) {
    glLoadMatrixf(Multiply(view, object->matrix).m);
    for (uint32_t i = 0; i < object->faceCount; ++i) object->faces[i].drawn = 0;
    glVertexPointer(3, GL_FLOAT, 0, g_Positions);
    glTexCoordPointer(2, GL_FLOAT, 0, g_Mapping);
    for (uint32_t first = 0; first < object->faceCount; ++first) {
        if (object->faces[first].drawn) continue;
        DrawBatch(object, first, TextureOf(object->faces[first]));
    }
}

// The object's origin in eye coordinates, tested with its squared radius: the
// engine culls with the square, not the radius itself.
bool ObjectVisible(const OBJECT& object, const MATRIX& view) {
    MATRIX eyeFromObject = Multiply(view, object.matrix);
    VECTOR origin = {eyeFromObject.m[12], eyeFromObject.m[13], eyeFromObject.m[14]};
    return SphereVisible(g_Engine->m_Camera, origin, object.squaredRadius);
}
}  // namespace

bool SphereVisible(const GLCAMERA* camera, const VECTOR& centre, float radius) {
    UpdateCullCache(camera);
    const float x = centre.x, y = centre.y, z = centre.z, r = radius;
    if (z + r < camera->nearDistance) return false;
    if (z - r > camera->farDistance) return false;
    const float px = g_Cull.kx * x, py = g_Cull.ky * y;
    if (px < -z && std::fabs((-z - px) * g_Cull.cx) > r) return false;
    if (px > z && std::fabs((z - px) * g_Cull.cx) > r) return false;
    if (py > z && std::fabs((z - py) * g_Cull.cy) > r) return false;
    if (py < -z && std::fabs((-z - py) * g_Cull.cy) > r) return false;
    return true;
}

void DrawScene(CAMERA* camera, RENDERLIST* list, SCENE3DS* scene) {
    const DRAWSETTINGS& settings = scene->drawSettings;
    ApplyDrawSettings(settings);
    // Culling needs the engine's camera record; a device without one culls nothing.
    bool cull = camera && g_Engine->m_Camera;
    MATRIX view = camera ? PlaceCamera(camera, settings) : kIdentity;
    glMatrixMode(GL_MODELVIEW);
    list->RestartReading();
    while (OBJECT* object = list->Next()) {
        if (cull && !ObjectVisible(*object, view)) continue;
        DrawObject(object, view);
    }
    RestoreDrawState();
}
