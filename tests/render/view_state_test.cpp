// The viewer's frame counter and keys: playback wraps like an effect's counter,
// stepping wraps both ways, pausing holds the frame, C cycles every camera.
#include <gtest/gtest.h>

#include "platform/win32.h"
#include "tools/view/view.h"

namespace {

struct Played {
    SCENE3DS scene = {};
    CAMERA cameras[2] = {};
    VIEWSTATE state;

    explicit Played(int32_t frameCount) {
        scene.frameCount = frameCount;
        scene.cameras = cameras;
        scene.cameraCount = 2;
        snprintf(cameras[0].name, sizeof cameras[0].name, "First");
        snprintf(cameras[1].name, sizeof cameras[1].name, "Second");
        state.scene = &scene;
        state.speed = 0.03f;
        ChooseCameras(&state, nullptr);
    }
};

struct FrameCase {
    const char* what;
    int32_t frameCount;
    float frame;
    bool paused;
    int32_t elapsed;   // milliseconds played, or 0 for a key
    uintptr_t key;
    float expected;
};

TEST(ViewState, FramesAdvanceStepAndWrap) {
    const FrameCase cases[] = {
        {"plays at the speed", 100, 10, false, 200, 0, 16},
        {"past the end goes back by the length", 100, 95, false, 200, 0, 1},
        {"far past the end still lands inside", 100, 10, false, 10000, 0, 10},
        {"paused holds the frame", 100, 10, true, 200, 0, 10},
        {"a scene without frames stays at 0", 0, 0, false, 200, 0, 0},
        {"right steps one frame", 100, 10.5f, true, 0, VK_RIGHT, 11.5f},
        {"right from the last frame wraps to the first", 100, 99.5f, true, 0, VK_RIGHT, 0.5f},
        {"left from the first frame wraps to the last", 100, 0.25f, true, 0, VK_LEFT, 99.25f},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.what);
        Played played(c.frameCount);
        played.state.frame = c.frame;
        played.state.paused = c.paused;
        if (c.key)
            EXPECT_TRUE(HandleViewKey(&played.state, c.key));
        else
            AdvanceFrame(&played.state, c.elapsed);
        EXPECT_NEAR(played.state.frame, c.expected, 1e-3f);
    }
}

TEST(ViewState, KeysPauseCycleCamerasAndToggleWire) {
    Played played(100);
    EXPECT_EQ(CurrentCamera(played.state), &played.cameras[0]);
    // The scene's cameras in order, then the overview, then round again.
    EXPECT_TRUE(HandleViewKey(&played.state, 'C'));
    EXPECT_EQ(CurrentCamera(played.state), &played.cameras[1]);
    HandleViewKey(&played.state, 'C');
    EXPECT_EQ(CurrentCamera(played.state), &played.state.overview);
    HandleViewKey(&played.state, 'C');
    EXPECT_EQ(CurrentCamera(played.state), &played.cameras[0]);

    EXPECT_TRUE(HandleViewKey(&played.state, VK_SPACE));
    EXPECT_TRUE(played.state.paused);
    HandleViewKey(&played.state, VK_SPACE);
    EXPECT_FALSE(played.state.paused);

    EXPECT_TRUE(HandleViewKey(&played.state, 'W'));
    EXPECT_TRUE(played.scene.drawSettings.wire);
    HandleViewKey(&played.state, 'W');
    EXPECT_FALSE(played.scene.drawSettings.wire);

    // Everything else goes on to the engine's window procedure.
    EXPECT_FALSE(HandleViewKey(&played.state, VK_ESCAPE));
    EXPECT_FALSE(HandleViewKey(&played.state, '1'));
}

TEST(ViewState, TheNamedCameraIsChosenFirst) {
    Played played(0);
    EXPECT_TRUE(ChooseCameras(&played.state, "Second"));
    EXPECT_EQ(CurrentCamera(played.state), &played.cameras[1]);
    EXPECT_FALSE(ChooseCameras(&played.state, "second"));  // letter case counts
}

}  // namespace
