// What the viewer plays: the camera list, the frame counter, the keys of the
// window, the overview camera, and one frame drawn the way an effect draws it.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/sysmain.h"
#include "render/draw_scene.h"
#include "render/render_list.h"
#include "render/update_scene.h"
#include "tools/view/view.h"

bool ChooseCameras(VIEWSTATE* state, const char* name) {
    SCENE3DS* scene = state->scene;
    state->cameras.clear();
    for (uint32_t i = 0; i < scene->cameraCount; ++i) state->cameras.push_back(&scene->cameras[i]);
    state->cameras.push_back(&state->overview);
    state->cameraIndex = 0;
    if (!name) return true;
    CAMERA* named = FindCamera(scene, name);
    if (!named) return false;
    state->cameraIndex = (size_t)(named - scene->cameras);
    return true;
}

CAMERA* CurrentCamera(const VIEWSTATE& state) { return state.cameras[state.cameraIndex]; }

float WrapFrame(float frame, int32_t frameCount) {
    if (frameCount <= 0) return 0;
    float wrapped = std::fmod(frame, (float)frameCount);
    return wrapped < 0 ? wrapped + (float)frameCount : wrapped;
}

void AdvanceFrame(VIEWSTATE* state, int32_t elapsedMilliseconds) {
    if (state->paused) return;
    int32_t frameCount = state->scene->frameCount;
    state->frame += (float)elapsedMilliseconds * state->speed;
    // As the effects do: past the end, go back by the length of the animation.
    if (frameCount > 0 && state->frame > (float)frameCount) state->frame -= (float)frameCount;
    if (state->frame > (float)frameCount || state->frame < 0)
        state->frame = WrapFrame(state->frame, frameCount);
}

bool HandleViewKey(VIEWSTATE* state, uintptr_t virtualKey) {
    switch (virtualKey) {
        case VK_SPACE:
            state->paused = !state->paused;
            printf("%s at frame %g\n", state->paused ? "paused" : "playing", state->frame);
            fflush(stdout);
            return true;
        case VK_LEFT:
        case VK_RIGHT:
            state->frame = WrapFrame(state->frame + (virtualKey == VK_LEFT ? -1.0f : 1.0f),
                                     state->scene->frameCount);
            printf("frame %g\n", state->frame);
            fflush(stdout);
            return true;
        case 'C':
            state->cameraIndex = (state->cameraIndex + 1) % state->cameras.size();
            printf("camera: %s\n", CurrentCamera(*state)->name);
            fflush(stdout);
            return true;
        case 'W':
            state->scene->drawSettings.wire = !state->scene->drawSettings.wire;
            return true;
        default:
            return false;
    }
}

namespace {
struct BOUNDS {
    VECTOR low = {INFINITY, INFINITY, INFINITY};
    VECTOR high = {-INFINITY, -INFINITY, -INFINITY};
    bool empty = true;
};

void Include(BOUNDS* bounds, const MATRIX& m, float x, float y, float z) {
    float p[3];
    for (int r = 0; r < 3; ++r) p[r] = m.m[r] * x + m.m[4 + r] * y + m.m[8 + r] * z + m.m[12 + r];
    bounds->low = {std::fmin(bounds->low.x, p[0]), std::fmin(bounds->low.y, p[1]),
                   std::fmin(bounds->low.z, p[2])};
    bounds->high = {std::fmax(bounds->high.x, p[0]), std::fmax(bounds->high.y, p[1]),
                    std::fmax(bounds->high.z, p[2])};
    bounds->empty = false;
}

// The eight corners of every mesh object's box, placed by its matrix.
BOUNDS SceneBounds(const SCENE3DS* scene) {
    BOUNDS bounds;
    for (uint32_t i = 0; i < scene->objectCount; ++i) {
        const OBJECT& object = scene->objects[i];
        if (object.vertexCount == 0) continue;
        const VECTOR& a = object.boxMinimum;
        const VECTOR& b = object.boxMaximum;
        for (int corner = 0; corner < 8; ++corner)
            Include(&bounds, object.matrix, corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y,
                    corner & 4 ? b.z : a.z);
    }
    return bounds;
}
}  // namespace

CAMERA OverviewCamera(SCENE3DS* scene, float frame) {
    RENDERLIST list;
    UpdateScene(scene, frame, &list);
    BOUNDS bounds = SceneBounds(scene);
    VECTOR centre = {0, 0, 0};
    float radius = 1;
    if (!bounds.empty) {
        centre = {(bounds.low.x + bounds.high.x) / 2, (bounds.low.y + bounds.high.y) / 2,
                  (bounds.low.z + bounds.high.z) / 2};
        float dx = bounds.high.x - bounds.low.x, dy = bounds.high.y - bounds.low.y,
              dz = bounds.high.z - bounds.low.z;
        radius = std::fmax(0.5f * std::sqrt(dx * dx + dy * dy + dz * dz), 0.001f);
    }
    CAMERA camera = {};
    snprintf(camera.name, sizeof camera.name, "(overview)");
    camera.fov = 45;
    // The picture is narrower upright (4:3): fit the sphere round the boxes into
    // its vertical half-angle, and keep the near distance out of it.
    const float kPi = 3.14159265f;
    float halfUpright = std::atan(std::tan(camera.fov * kPi / 360.0f) / 1.3333330f);
    float distance = std::fmax(radius / std::sin(halfUpright), radius + 2 * DRAW_NEAR_DISTANCE);
    // From the front (the file's -y, the scene's -z), above and to the right.
    const float length = std::sqrt(0.5f * 0.5f + 0.4f * 0.4f + 1.0f);
    const VECTOR direction = {0.5f / length, 0.4f / length, -1.0f / length};
    camera.target = centre;
    camera.position = {centre.x + direction.x * distance, centre.y + direction.y * distance,
                       centre.z + direction.z * distance};
    return camera;
}

void DrawViewFrame(VIEWSTATE* state, RENDERLIST* list) {
    g_Engine->Clear();
    list->Rewind();
    UpdateScene(state->scene, state->frame, list);
    DrawScene(CurrentCamera(*state), list, state->scene);
}
