// The camera record the GL device fills in SetCamera: eye, target, field of view
// and roll, and the projection and view matrices built from them. Scene drawing
// reads the view matrix, fov, aspect, near and far back for its visibility test.
#pragma once

#include <cstdint>

struct GLCAMERA {
    int32_t reserved = 0;
    float eye[3];
    float target[3];
    float fov = 45.0f;   // horizontal field of view, degrees
    float roll = 0.0f;   // degrees about the viewing direction
    float view[16];      // column-major: element m[row + 4 * column]
    float projection[16];
    float aspect = 0.75f;  // vertical scale relative to the horizontal one
    float nearDistance = 10.0f;
    float farDistance = 10000.0f;
};

// Fills the record and its two matrices without touching OpenGL (SetCamera
// loads them afterwards). The view space looks along +z.
void BuildCamera(GLCAMERA* camera, const float eye[3], const float target[3], float fov,
                 float roll, float nearDistance);
