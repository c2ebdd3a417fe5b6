// The viewer's state without a window: playback wraps like an effect's counter,
// the keys pause, step, cycle and switch cameras, change speed and look; the
// mouse turns, pans and zooms the free camera; shot names, the title and the
// headlight's shading.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/win32.h"
#include "tools/view/view.h"

namespace {

// A scene with the given frame count and up to two named cameras, both owned by this struct, wired
// into a VIEWSTATE. scene.cameras and state.scene point into this object, so it must stay where it
// was made. With cameraCount 0 the scene has no camera array.
struct Played {
    SCENE3DS scene = {};
    CAMERA cameras[2] = {};
    VIEWSTATE state;

    explicit Played(int32_t frameCount, uint32_t cameraCount = 2) {
        scene.frameCount = frameCount;
        scene.cameras = cameraCount ? cameras : nullptr;
        scene.cameraCount = cameraCount;
        snprintf(cameras[0].name, sizeof cameras[0].name, "First");
        snprintf(cameras[1].name, sizeof cameras[1].name, "Second");
        // Only the first camera gets a position; the mouse test expects the free camera to start
        // exactly there.
        cameras[0].position = {0, 0, -50};
        state.scene = &scene;
        state.file = "/some/folder/scene.3ds";
        // The frame cases and the title below are worked out for 0.03.
        state.speed = 0.03f;
        // Cameras are chosen without a name, which makes the first file camera current when there
        // is one.
        ChooseCameras(&state, nullptr);
        ORBIT home;
        home.centre = {1, 2, 3};
        home.distance = 10;
        state.home = home;
        // The home orbit, 10 from (1, 2, 3), is kept in state.home and also applied, so R has
        // something to return to.
        SetOrbit(&state, home);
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
    // At speed 0.03, 200 ms plays 6 frames: 10 becomes 16, and 95 becomes 101, which wraps by the
    // length 100 to 1. 10000 ms plays 300 frames, a whole number of lengths, so 10 stays at 10.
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
        // A key steps one whole frame and keeps the fraction, so 99.5 + 1 wraps to 0.5 and 0.25 -
        // 1 wraps to 99.25; cases without a key advance by the time played instead.
        if (c.key)
            EXPECT_TRUE(HandleViewKey(&played.state, c.key));
        else
            AdvanceFrame(&played.state, c.elapsed);
        EXPECT_NEAR(played.state.frame, c.expected, 1e-3f);
    }
}

TEST(ViewState, KeysPauseChangeSpeedLookAndWire) {
    Played played(100);
    VIEWSTATE& state = played.state;
    // Space is handled and flips paused each time it is pressed.
    EXPECT_TRUE(HandleViewKey(&state, VK_SPACE));
    EXPECT_TRUE(state.paused);
    HandleViewKey(&state, VK_SPACE);
    EXPECT_FALSE(state.paused);

    // Up doubles the speed from 0.03 to 0.06; two presses of Down then halve it twice, to 0.015.
    EXPECT_TRUE(HandleViewKey(&state, VK_UP));
    EXPECT_FLOAT_EQ(state.speed, 0.06f);
    HandleViewKey(&state, VK_DOWN);
    HandleViewKey(&state, VK_DOWN);
    EXPECT_FLOAT_EQ(state.speed, 0.015f);

    // The view starts in the shaded look, and L toggles between the shaded and engine looks.
    EXPECT_EQ(state.look, LOOK_SHADED);
    EXPECT_TRUE(HandleViewKey(&state, 'L'));
    EXPECT_EQ(state.look, LOOK_ENGINE);
    HandleViewKey(&state, 'L');
    EXPECT_EQ(state.look, LOOK_SHADED);

    // W flips the scene's own draw setting, not a field of the view state.
    EXPECT_TRUE(HandleViewKey(&state, 'W'));
    EXPECT_TRUE(played.scene.drawSettings.wire);
    HandleViewKey(&state, 'W');
    EXPECT_FALSE(played.scene.drawSettings.wire);

    // Everything else goes on to the engine's window procedure (Q is turned
    // into Escape there, by the window's loop).
    for (uintptr_t key : {(uintptr_t)VK_ESCAPE, (uintptr_t)'1', (uintptr_t)'Q'})
        EXPECT_FALSE(HandleViewKey(&state, key)) << key;
}

TEST(ViewState, CamerasCycleAndFSwitchesToTheFreeCameraAndBack) {
    Played played(100);
    VIEWSTATE& state = played.state;
    // The first file camera is current after ChooseCameras without a name.
    EXPECT_EQ(CurrentCamera(state), &played.cameras[0]);
    // C: the scene's cameras in order, then the free camera, then round again.
    EXPECT_TRUE(HandleViewKey(&state, 'C'));
    EXPECT_EQ(CurrentCamera(state), &played.cameras[1]);
    HandleViewKey(&state, 'C');
    EXPECT_EQ(CurrentCamera(state), &state.freeCamera);
    EXPECT_TRUE(OnFreeCamera(state));
    HandleViewKey(&state, 'C');
    EXPECT_EQ(CurrentCamera(state), &played.cameras[0]);
    // F: to the free camera and back to the file camera it left.
    HandleViewKey(&state, 'C');
    EXPECT_TRUE(HandleViewKey(&state, 'F'));
    EXPECT_EQ(CurrentCamera(state), &state.freeCamera);
    HandleViewKey(&state, 'F');
    EXPECT_EQ(CurrentCamera(state), &played.cameras[1]);
    // R: the free camera, at home.
    ORBIT moved = state.home;
    // A distance of 99 shows that R really puts the orbit back at home's distance of 10.
    moved.distance = 99;
    SetOrbit(&state, moved);
    EXPECT_TRUE(HandleViewKey(&state, 'R'));
    EXPECT_TRUE(OnFreeCamera(state));
    EXPECT_FLOAT_EQ(state.orbit.distance, 10);

    // With no file cameras, the state starts on the free camera and F keeps it there.
    Played without(100, 0);
    EXPECT_TRUE(OnFreeCamera(without.state));
    EXPECT_TRUE(HandleViewKey(&without.state, 'F'));
    EXPECT_TRUE(OnFreeCamera(without.state)) << "no file camera to go back to";
}

TEST(ViewState, TheNamedCameraIsChosenFirst) {
    Played played(0);
    // A matching name makes that camera current and returns true; a name that does not match
    // returns false.
    EXPECT_TRUE(ChooseCameras(&played.state, "Second"));
    EXPECT_EQ(CurrentCamera(played.state), &played.cameras[1]);
    EXPECT_FALSE(ChooseCameras(&played.state, "second"));  // letter case counts
}

// ---- the mouse ----------------------------------------------------------------------

LPARAM At(int x, int y) { return MAKELPARAM((WORD)x, (WORD)y); }

// The straight-line distance between two points.
float Distance(const VECTOR& a, const VECTOR& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

TEST(ViewMouse, DraggingTurnsTheFreeCameraFromTheFileCamerasEye) {
    Played played(100);
    VIEWSTATE& state = played.state;
    ASSERT_FALSE(OnFreeCamera(state));
    // Pressing the left button on a file camera moves the view to the free camera, placed at that
    // camera's eye and aimed at the home centre.
    EXPECT_TRUE(HandleViewMouse(&state, WM_LBUTTONDOWN, MK_LBUTTON, At(100, 100)));
    // The drag goes over to the free camera, still where the file camera was.
    EXPECT_TRUE(OnFreeCamera(state));
    EXPECT_LT(Distance(state.freeCamera.position, played.cameras[0].position), 1e-3f);
    EXPECT_LT(Distance(state.freeCamera.target, state.home.centre), 1e-3f);
    float yaw = state.orbit.yaw, pitch = state.orbit.pitch, distance = state.orbit.distance;
    // A move of 50 right and 20 up from (100, 100) turns yaw by +0.5 and pitch by -0.2, which is
    // 0.01 a pixel, and leaves the distance alone.
    EXPECT_TRUE(HandleViewMouse(&state, WM_MOUSEMOVE, MK_LBUTTON, At(150, 80)));
    EXPECT_NEAR(state.orbit.yaw, yaw + 0.5f, 1e-4f);
    EXPECT_NEAR(state.orbit.pitch, pitch - 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(state.orbit.distance, distance);
    EXPECT_LT(Distance(state.freeCamera.target, state.home.centre), 1e-3f) << "it turns about the centre";
    // Letting go ends the drag: moving on changes nothing.
    EXPECT_TRUE(HandleViewMouse(&state, WM_LBUTTONUP, 0, At(150, 80)));
    ORBIT after = state.orbit;
    HandleViewMouse(&state, WM_MOUSEMOVE, 0, At(300, 300));
    EXPECT_FLOAT_EQ(state.orbit.yaw, after.yaw);
    // So does a button let go outside the window (no button-up arrives).
    HandleViewMouse(&state, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    HandleViewMouse(&state, WM_MOUSEMOVE, 0, At(60, 10));
    EXPECT_FLOAT_EQ(state.orbit.yaw, after.yaw);
    // A message that is not a mouse message is not handled and returns false.
    EXPECT_FALSE(HandleViewMouse(&state, WM_KEYDOWN, 'A', 0));
}

TEST(ViewMouse, RightDraggingPansAndTheWheelZooms) {
    Played played(100, 0);
    VIEWSTATE& state = played.state;
    // The window height lets a pan be worked out from pixels; the test expects the distance per
    // pixel to depend on it.
    state.windowHeight = 480;
    VECTOR eye = state.freeCamera.position, centre = state.orbit.centre;
    // There are no file cameras here, so the drag starts on the free camera at home.
    HandleViewMouse(&state, WM_RBUTTONDOWN, MK_RBUTTON, At(200, 200));
    HandleViewMouse(&state, WM_MOUSEMOVE, MK_RBUTTON, At(200 + 48, 200));
    // Eye and centre move together, across the line of sight: the view shifts.
    VECTOR moved = {state.orbit.centre.x - centre.x, state.orbit.centre.y - centre.y,
                    state.orbit.centre.z - centre.z};
    VECTOR sight = {centre.x - eye.x, centre.y - eye.y, centre.z - eye.z};
    // A zero dot product means the centre moved at right angles to the line of sight.
    EXPECT_NEAR(moved.x * sight.x + moved.y * sight.y + moved.z * sight.z, 0, 1e-3f);
    // 48 pixels of 480 cover a tenth of the picture's height at the centre.
    float slope = std::tan(45 * 3.14159265f / 360) / 1.3333330f;
    EXPECT_NEAR(Distance(state.orbit.centre, centre), 0.1f * 2 * 10 * slope, 1e-3f);
    EXPECT_NEAR(state.orbit.yaw, state.home.yaw, 1e-6f) << "panning does not turn";
    HandleViewMouse(&state, WM_RBUTTONUP, 0, At(248, 200));

    // Two notches toward the screen multiply the distance by 0.85 twice, 10 to 7.225; one notch
    // back then divides by 0.85 once, leaving 8.5.
    WPARAM towardTheScreen = MAKEWPARAM(0, (WORD)(short)(2 * WHEEL_DELTA));
    EXPECT_TRUE(HandleViewMouse(&state, WM_MOUSEWHEEL, towardTheScreen, At(0, 0)));
    EXPECT_NEAR(state.orbit.distance, 10 * 0.85f * 0.85f, 1e-4f);
    HandleViewMouse(&state, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-WHEEL_DELTA), At(0, 0));
    EXPECT_NEAR(state.orbit.distance, 10 * 0.85f, 1e-4f);
}

TEST(ViewMouse, TheOrbitKeepsItsEyeAboveTheHorizonAndFindsItself) {
    ORBIT orbit;
    orbit.centre = {5, -2, 7};
    orbit.distance = 30;
    orbit.yaw = 2.5f;
    orbit.pitch = 0.3f;
    // OrbitFrom finds yaw, pitch and distance from an eye position, so the eye of OrbitCamera must
    // give the same orbit back.
    ORBIT found = OrbitFrom(orbit, OrbitCamera(orbit).position);
    EXPECT_NEAR(found.yaw, orbit.yaw, 1e-4f);
    EXPECT_NEAR(found.pitch, orbit.pitch, 1e-4f);
    EXPECT_NEAR(found.distance, orbit.distance, 1e-3f);
    // The eye never reaches the pole, where the view's up would be lost.
    TurnOrbit(&orbit, 0, 100000);
    EXPECT_LT(orbit.pitch, 1.5708f);
    EXPECT_GT(orbit.pitch, 1.5f);
    TurnOrbit(&orbit, 0, -200000);
    EXPECT_GT(orbit.pitch, -1.5708f);
    // An eye on the centre gives no direction: the orbit stays as it was.
    EXPECT_FLOAT_EQ(OrbitFrom(orbit, orbit.centre).yaw, orbit.yaw);
}

// ---- names and title ------------------------------------------------------------------

TEST(ViewNames, ShotFilesAreZeroPaddedAndTheTitleSaysWhatIsShown) {
    struct Case {
        std::string shot;
        float frame;
        bool several;
        const char* expected;
    };
    // The frame is padded to four digits before any fraction: 12.5 gives 0012.5, 12345 keeps its
    // five digits, and -3 gives a minus sign before 0003. A single shot keeps the name as given;
    // for several, an upper-case or missing extension becomes .png.
    const Case cases[] = {
        {"out.png", 7, false, "out.png"},
        {"out.png", 0, true, "out-0000.png"},
        {"out.PNG", 12.5f, true, "out-0012.5.png"},
        {"shots/out", 100, true, "shots/out-0100.png"},
        {"out.png", 12345, true, "out-12345.png"},
        {"out.png", -3, true, "out--0003.png"},
        {"out.png", 0.125f, true, "out-0000.125.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShotFileName(c.shot, c.frame, c.several), c.expected);

    // Frame 12.7 is shown as 12 of 101, and the title names only the last part of the file path.
    Played played(101);
    played.state.frame = 12.7f;
    EXPECT_EQ(ViewTitle(played.state),
              "quillon-view: scene.3ds | camera First | frame 12 of 101 | speed 0.03 | shaded");
    played.state.paused = true;
    played.state.look = LOOK_ENGINE;
    played.scene.drawSettings.wire = 1;
    // F moves to the free camera, which the title calls (free). Paused, the engine look and wire
    // each change their own part of the title.
    HandleViewKey(&played.state, 'F');
    EXPECT_EQ(ViewTitle(played.state),
              "quillon-view: scene.3ds | camera (free) | frame 12 of 101 | speed 0.03 (paused) | "
              "engine look, wire");
}

// ---- the headlight ---------------------------------------------------------------------

TEST(ViewShade, TheHeadlightDarkensFacesAsTheyTurnAway) {
    // A base colour of (0.8, 0.4, 0.2) with no specular colour.
    SHADE shade = {{0.8f, 0.4f, 0.2f}, {0, 0, 0}};
    float previous[3] = {2, 2, 2};
    // facing steps from 1 down to 0 by 0.125, nine values. Every step must darken all three
    // channels while red stays twice green.
    for (float facing = 1; facing >= 0; facing -= 0.125f) {
        float colour[3];
        ShadeCorner(shade, facing, colour);
        for (int i = 0; i < 3; ++i) EXPECT_LT(colour[i], previous[i]);
        // The hue stays the material's.
        EXPECT_NEAR(colour[0] / colour[1], 2, 1e-4f);
        for (int i = 0; i < 3; ++i) previous[i] = colour[i];
    }
    float full[3], edge[3], shiny[3];
    ShadeCorner(shade, 1, full);
    ShadeCorner(shade, 0, edge);
    EXPECT_NEAR(full[0], 0.8f, 1e-5f) << "facing the light: the diffuse colour itself";
    EXPECT_GT(edge[0], 0.1f) << "edge-on faces keep some light, so silhouettes show";
    // With a white specular colour, blue, which is 0.2 when matte, must gain more than 0.2 when
    // facing the eye, while red must not pass 1.
    shade.specular = {1, 1, 1};
    ShadeCorner(shade, 1, shiny);
    EXPECT_GT(shiny[2], full[2] + 0.2f) << "a highlight where the face looks at the eye";
    EXPECT_LE(shiny[0], 1.0f);
}

TEST(ViewShade, FacesTakeTheirMaterialsColourOrWhiteUnderAPicture) {
    SCENE3DS scene = {};
    // A texture of -1 marks a material without a picture; material 3 has picture 7.
    MATERIAL materials[4] = {};
    materials[1].texture = -1;
    materials[2].texture = -1;
    materials[3].texture = 7;
    scene.materials = materials;
    scene.materialCount = 4;
    // The cases below pair materials[2] with colours[1]'s diffuse colour, while materials[3]'s
    // entry, colours[2], gives way to its picture.
    std::vector<MATERIALCOLOURS> colours(3);
    colours[1].hasDiffuse = true;
    colours[1].diffuse = {0.1f, 0.2f, 0.3f};
    colours[2].hasDiffuse = true;
    colours[2].diffuse = {0.9f, 0, 0};
    struct Case {
        const char* what;
        const MATERIAL* material;
        COLOUR base;
    };
    const Case cases[] = {
        {"the default material", &materials[0], {0.78f, 0.78f, 0.78f}},
        {"a material without colours", &materials[1], {0.78f, 0.78f, 0.78f}},
        {"a diffuse colour", &materials[2], {0.1f, 0.2f, 0.3f}},
        {"a picture: its own colours", &materials[3], {1, 1, 1}},
        {"no material at all", nullptr, {0.78f, 0.78f, 0.78f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case without a usable diffuse colour falls back to the same grey of 0.78, a null
        // material included.
        SHADE shade = MaterialShade(&scene, c.material, colours);
        EXPECT_FLOAT_EQ(shade.base.r, c.base.r);
        EXPECT_FLOAT_EQ(shade.base.g, c.base.g);
        EXPECT_FLOAT_EQ(shade.base.b, c.base.b);
    }
}

}  // namespace
