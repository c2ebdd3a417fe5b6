// The camera record and its two matrices.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"

namespace {

// Element (row, column) of a column-major matrix.
float At(const float* m, int row, int column) { return m[row + 4 * column]; }

// Eye at the origin looking along +Z needs no rotation or translation, so the view is the
// identity. A fov of 90 puts 1/tan(45°) = 1 in projection[0]. BuildCamera takes no aspect
// argument, so the aspect it stores is a fixed float.
TEST(Camera, LookingDownPlusZWithFov90GivesTheIdentityView) {
    GLCAMERA camera;
    const float eye[3] = {0, 0, 0}, target[3] = {0, 0, 10};
    BuildCamera(&camera, eye, target, 90, 0, 4);
    // i % 5 == 0 selects indices 0, 5, 10 and 15, the diagonal of the 4x4 matrix.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(camera.view[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-6) << i;
    EXPECT_NEAR(camera.projection[0], 1.0f, 1e-6);
    // The vertical focal term is the horizontal one times the aspect, so projection[0] is the
    // smaller of the two.
    EXPECT_FLOAT_EQ(camera.projection[5], camera.projection[0] * 1.3333330154f);
    EXPECT_EQ(camera.aspect, 1.3333330154f);
    EXPECT_LT(camera.aspect, 4.0f / 3.0f);
}

// With the target straight along +X, the right axis (row 0) becomes -Z and the forward axis (row
// 2) becomes +X.
TEST(Camera, LookingAlongPlusXTurnsTheRows) {
    GLCAMERA camera;
    const float eye[3] = {1, 2, 3}, target[3] = {11, 2, 3};
    BuildCamera(&camera, eye, target, 60, 0, 4);
    const float row0[3] = {0, 0, -1}, row2[3] = {1, 0, 0};
    for (int c = 0; c < 3; ++c) {
        // The rows of the view's upper 3x3 are the camera axes; At reads them from column-major
        // storage as m[row + 4 * column].
        EXPECT_NEAR(At(camera.view, 0, c), row0[c], 1e-6) << c;
        EXPECT_NEAR(At(camera.view, 2, c), row2[c], 1e-6) << c;
    }
    // The eye maps to the origin of the view space.
    for (int r = 0; r < 3; ++r) {
        // Column 3 holds the translation. Adding the rotated eye must give zero, so the
        // translation is minus the rotated eye. Here row 2 is (1, 0, 0), so its translation is -1.
        float transformed = At(camera.view, r, 3);
        for (int c = 0; c < 3; ++c) transformed += At(camera.view, r, c) * eye[c];
        EXPECT_NEAR(transformed, 0, 1e-5) << r;
    }
}

// Far stays 38000 whatever near is. For near 4, q = 38000 / 37996. Element 11 = 1 and element 15 =
// 0 make w the view-space z, which is positive in front of the camera.
TEST(Camera, FarIsAlways38000) {
    for (float nearDistance : {4.0f, 10.0f}) {
        GLCAMERA camera;
        const float eye[3] = {0, 0, 0}, target[3] = {0, 0, 1};
        BuildCamera(&camera, eye, target, 45, 0, nearDistance);
        EXPECT_EQ(camera.farDistance, 38000.0f);
        float q = 38000.0f / (38000.0f - nearDistance);
        EXPECT_FLOAT_EQ(camera.projection[10], q);
        EXPECT_FLOAT_EQ(camera.projection[14], -q * nearDistance);
        EXPECT_EQ(camera.projection[11], 1.0f);
        EXPECT_EQ(camera.projection[15], 0.0f);
    }
}

TEST(Camera, RowTwoIsTheViewingDirectionAndRollTurnsAboutIt) {
    GLCAMERA camera;
    // 3² + 4² + 12² = 169, so the unit viewing direction is (3/13, 4/13, 12/13). Roll 30 must
    // leave that row alone.
    const float eye[3] = {0, 0, 0}, target[3] = {3, 4, 12};  // length 13
    BuildCamera(&camera, eye, target, 45, 30, 4);
    EXPECT_NEAR(At(camera.view, 2, 0), 3 / 13.0f, 1e-6);
    EXPECT_NEAR(At(camera.view, 2, 1), 4 / 13.0f, 1e-6);
    EXPECT_NEAR(At(camera.view, 2, 2), 12 / 13.0f, 1e-6);
    // The rotation stays orthonormal whatever the roll.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            // Each dot is of rows a and b of the rotation: 1 on the diagonal and 0 elsewhere.
            float dot = 0;
            for (int c = 0; c < 3; ++c) dot += At(camera.view, a, c) * At(camera.view, b, c);
            EXPECT_NEAR(dot, a == b ? 1 : 0, 1e-5) << a << b;
        }
}

// Eye and target are the same point, so the direction has zero length. Only the view matrix is
// checked for finite values.
TEST(Camera, EyeOnTheTargetStillGivesFiniteMatrices) {
    GLCAMERA camera;
    const float eye[3] = {5, 5, 5};
    BuildCamera(&camera, eye, eye, 45, 0, 4);
    for (float v : camera.view) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
