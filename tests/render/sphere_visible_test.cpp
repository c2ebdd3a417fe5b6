// SphereVisible: the near and far distances, the four side planes with the
// wider vertical slope, and the slopes following a change of fov.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "render/draw_scene.h"

namespace {

struct SphereCase {
    const char* what;
    float fov;
    VECTOR centre;
    float radius;
    bool visible;
};

// A camera as DrawScene places it: near 4; SetCamera makes far 38000 and the
// aspect 4:3. At fov 90 the side planes are x = +-z; the test's vertical planes
// are y = +-z / 0.75, wider than the picture's y = +-0.75 z.
GLCAMERA Camera(float fov) {
    GLCAMERA camera;
    const float eye[3] = {0, 0, 0}, target[3] = {0, 0, 1};
    BuildCamera(&camera, eye, target, fov, 0, 4.0f);
    return camera;
}

TEST(SphereVisible, KeepsWhatMayReachTheViewVolume) {
    // Rows run in this order on purpose: the fov changes between them, and the
    // cached slopes must follow.
    const SphereCase cases[] = {
        {"ahead", 90, {0, 0, 100}, 1, true},
        {"wholly before the near distance", 90, {0, 0, 3}, 0.5f, false},
        {"reaching the near distance", 90, {0, 0, 3}, 1, true},
        {"behind the eye", 90, {0, 0, -50}, 5, false},
        {"wholly beyond the far distance", 90, {0, 0, 38002}, 1, false},
        {"reaching back to the far distance", 90, {0, 0, 38002}, 2, true},
        {"left of the view", 90, {-150, 0, 100}, 30, false},
        {"left, reaching in", 90, {-150, 0, 100}, 40, true},
        {"right of the view", 90, {150, 0, 100}, 30, false},
        {"right, reaching in", 90, {150, 0, 100}, 40, true},
        {"above the view", 90, {0, 200, 100}, 30, false},
        {"above, reaching in", 90, {0, 200, 100}, 45, true},
        {"below the view", 90, {0, -200, 100}, 30, false},
        {"below, reaching in", 90, {0, -200, 100}, 45, true},
        {"above the picture, inside the wider vertical test", 90, {0, 120, 100}, 0, true},
        {"outside a narrower fov", 30, {50, 0, 100}, 1, false},
        {"inside the first fov again", 90, {50, 0, 100}, 1, true},
    };
    for (const SphereCase& c : cases) {
        SCOPED_TRACE(c.what);
        GLCAMERA camera = Camera(c.fov);
        EXPECT_EQ(SphereVisible(&camera, c.centre, c.radius), c.visible);
    }
}

}  // namespace
