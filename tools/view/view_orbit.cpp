// The free camera: an eye on a sphere about a centre, turned, panned and zoomed
// by the mouse. The scene's up axis is y (the file's z).
#include <cmath>
#include <cstdio>

#include "engine/camera.h"
#include "render/draw_scene.h"
#include "render/render_list.h"
#include "render/update_scene.h"
#include "tools/scene_info/scene_info.h"
#include "tools/view/view.h"

namespace {
const float kPi = 3.14159265f;
const float kFov = 45;             // horizontal, degrees, as SetCamera takes it
const float kAspect = 1.3333330f;  // SetCamera's vertical scale
const float kTurnPerPixel = 0.01f; // radians
const float kHighestPitch = 89 * kPi / 180;

VECTOR Eye(const ORBIT& orbit) {
    float c = std::cos(orbit.pitch);
    return {orbit.centre.x + orbit.distance * c * std::sin(orbit.yaw),
            orbit.centre.y + orbit.distance * std::sin(orbit.pitch),
            orbit.centre.z + orbit.distance * c * std::cos(orbit.yaw)};
}

// The tangent of half the picture's upright angle.
float UprightSlope() { return std::tan(kFov * kPi / 360.0f) / kAspect; }

float Clamp(float value, float low, float high) { return value < low ? low : value > high ? high : value; }
}  // namespace

ORBIT HomeOrbit(SCENE3DS* scene, float frame, VIEWLOOK look) {
    RENDERLIST list;
    UpdateScene(scene, frame, &list);
    if (look == LOOK_SHADED) PlaceAsModelled(scene, frame);
    ORBIT orbit;
    float low[3], high[3], radius = 1;
    if (SceneBounds(scene, low, high)) {
        orbit.centre = {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
        float dx = high[0] - low[0], dy = high[1] - low[1], dz = high[2] - low[2];
        radius = std::fmax(0.5f * std::sqrt(dx * dx + dy * dy + dz * dz), 0.001f);
    }
    // Fit the sphere round the boxes into the picture's upright angle (it is
    // narrower than the width), and keep the demo's near distance out of it.
    float halfUpright = std::atan(UprightSlope());
    orbit.distance = std::fmax(radius / std::sin(halfUpright), radius + 2 * DRAW_NEAR_DISTANCE);
    // From the front (the file's -y, the scene's -z), above and to the right.
    orbit.yaw = std::atan2(0.5f, -1.0f);
    orbit.pitch = std::asin(0.4f / std::sqrt(0.5f * 0.5f + 0.4f * 0.4f + 1.0f));
    return orbit;
}

CAMERA OrbitCamera(const ORBIT& orbit) {
    CAMERA camera = {};
    snprintf(camera.name, sizeof camera.name, "(free)");
    camera.fov = kFov;
    camera.position = Eye(orbit);
    camera.target = orbit.centre;
    return camera;
}

CAMERA OverviewCamera(SCENE3DS* scene, float frame) {
    return OrbitCamera(HomeOrbit(scene, frame, LOOK_ENGINE));
}

ORBIT OrbitFrom(const ORBIT& orbit, const VECTOR& eye) {
    VECTOR d = {eye.x - orbit.centre.x, eye.y - orbit.centre.y, eye.z - orbit.centre.z};
    float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (!(length > 1e-6f) || !std::isfinite(length)) return orbit;
    ORBIT from = orbit;
    from.distance = length;
    from.yaw = std::atan2(d.x, d.z);
    from.pitch = Clamp(std::asin(Clamp(d.y / length, -1, 1)), -kHighestPitch, kHighestPitch);
    return from;
}

void TurnOrbit(ORBIT* orbit, int dx, int dy) {
    // The eye moves against the pointer, so the scene seems to follow it.
    orbit->yaw = std::remainder(orbit->yaw + dx * kTurnPerPixel, 2 * kPi);
    orbit->pitch = Clamp(orbit->pitch + dy * kTurnPerPixel, -kHighestPitch, kHighestPitch);
}

void PanOrbit(ORBIT* orbit, int dx, int dy, int32_t windowHeight) {
    CAMERA camera = OrbitCamera(*orbit);
    GLCAMERA view;
    const float eye[3] = {camera.position.x, camera.position.y, camera.position.z};
    const float target[3] = {camera.target.x, camera.target.y, camera.target.z};
    BuildCamera(&view, eye, target, kFov, 0, DRAW_NEAR_DISTANCE);
    // Rows 0 and 1 of the view matrix: the picture's right and up in the scene.
    const float* m = view.view;
    VECTOR right = {m[0], m[4], m[8]}, up = {m[1], m[5], m[9]};
    float perPixel = 2 * orbit->distance * UprightSlope() / (float)(windowHeight > 0 ? windowHeight : 1);
    float along = -dx * perPixel, upward = dy * perPixel;  // window y grows downward
    orbit->centre.x += right.x * along + up.x * upward;
    orbit->centre.y += right.y * along + up.y * upward;
    orbit->centre.z += right.z * along + up.z * upward;
}

void ZoomOrbit(ORBIT* orbit, float wheelSteps) {
    orbit->distance = Clamp(orbit->distance * std::pow(0.85f, wheelSteps), 1e-3f, 1e7f);
}
