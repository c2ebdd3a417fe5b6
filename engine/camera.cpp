// The camera's projection and view matrices, built by hand rather than with GLU
// so that the scene's visibility test can read exactly what OpenGL was given.
#include "engine/camera.h"

#include <cmath>
#include <cstring>

namespace {
const float kPi = 3.14159265358979f;
// The far distance every camera uses, whatever its caller asks for.
const float kCameraFar = 38000.0f;
// Three single-precision steps below 4/3.
const float kCameraAspect = 1.3333330154f;

// Depth maps [near, far] to [0, 1] with w = z: the view space looks along +z.
void BuildProjection(GLCAMERA* camera) {
    float half = camera->fov * kPi / 180.0f * 0.5f;
    float c = std::cos(half) / std::sin(half);
    float q = camera->farDistance / (camera->farDistance - camera->nearDistance);
    float* m = camera->projection;
    memset(m, 0, sizeof camera->projection);
    m[0] = c;
    m[5] = c * camera->aspect;
    m[10] = q;
    m[11] = 1;
    m[14] = -q * camera->nearDistance;
}

// Rows from yaw, pitch and roll; row 2 is the unit viewing direction.
void BuildView(GLCAMERA* camera) {
    float d[3] = {camera->target[0] - camera->eye[0], camera->target[1] - camera->eye[1],
                  camera->target[2] - camera->eye[2]};
    float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    float yaw = -std::atan2(d[0], d[2]);
    // Eye and target at one point have no direction: look along +z unpitched.
    float pitch = length > 0 ? std::asin(std::fmax(-1.0f, std::fmin(1.0f, d[1] / length))) : 0;
    float r = -camera->roll * kPi / 180.0f;
    float cy = std::cos(yaw), sy = std::sin(yaw);
    float cp = std::cos(pitch), sp = std::sin(pitch);
    float cr = std::cos(r), sr = std::sin(r);
    float rows[3][3] = {
        {cr * cy + sr * sp * sy, sr * cp, cr * sy - sr * sp * cy},
        {cr * sp * sy - sr * cy, cr * cp, -cr * sp * cy - sr * sy},
        {-cp * sy, sp, cp * cy},
    };
    float* m = camera->view;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) m[row + 4 * column] = rows[row][column];
        m[row + 12] = -(rows[row][0] * camera->eye[0] + rows[row][1] * camera->eye[1] +
                        rows[row][2] * camera->eye[2]);
        m[3 + 4 * row] = 0;
    }
    m[15] = 1;
}
}  // namespace

void BuildCamera(GLCAMERA* camera, const float eye[3], const float target[3], float fov,
                 float roll, float nearDistance) {
    memcpy(camera->eye, eye, sizeof camera->eye);
    memcpy(camera->target, target, sizeof camera->target);
    camera->fov = fov;
    camera->roll = roll;
    camera->nearDistance = nearDistance;
    camera->farDistance = kCameraFar;
    camera->aspect = kCameraAspect;
    BuildProjection(camera);
    BuildView(camera);
}
