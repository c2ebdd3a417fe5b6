// mbase.3ds — the missile base at the ready.
//
// Storyboard (the effect plays 200 frames a second from 33.8 s; the shots cut
// where the music's sections change, every eight bars or so):
//   0     high over the south-east, the whole base under a late sun: the loop
//         road with its trucks, hangars, the radar turning, the rocket far off
//         on its pad beside the orange service tower, hills and a low sun
//   1587  cut: down at the loop road, a fuel truck rolling past the camera
//         towards the hangars
//   3173  cut: under the radar, its dish sweeping over the camera; rising,
//         the view turns to the pad across the steppe
//   4760  cut: round the pad, low: the tower's swing arms swing away from the
//         rocket one after another
//   6347  cut: the countdown: from the east, a slow push in on the rocket, the
//         sun sinking behind the hills beside it; at 69.5 s (about frame
//         7,140) the launch animation takes over
#include "tools/content/scenes/mbase.h"

#include "tools/content/scenes/mbase_cast.h"
#include "tools/content/scenes/mbase_set.h"
#include "tools/content/scenes/mbase_textures.h"
#include "tools/content/stage/scene_builder.h"

namespace {
// The frames where the shots start (the music's sections).
const int kShots[5] = {0, 1587, 3173, 4760, 6347};
const int kArmsSwing = 5000;
const int kLaunchFrame = 7140;

CAMERATRACKS Shots() {
    std::vector<CAMERAKEY> keys = {
        // From behind the fence, rising over it to see the whole base.
        {{600, -336, 2.5f}, {430, -150, 6}, kShots[0], 50},
        {{575, -375, 26}, {300, -60, 8}, -1, 50},
        {{470, -230, 40}, {320, 50, 4}, kShots[1] - 1, 50},
        // The loop road's corner: a fuel truck comes at the camera, turns and
        // drives off north towards the hangars.
        {{452, -47, 2.2f}, {400, -31, 2.5f}, kShots[1], 45, 0, true},
        {{454, -46, 2.3f}, {440, -30, 2.5f}, 2100, 45},
        {{456, -45, 2.6f}, {463, -22, 3}, 2400, 45},
        {{458, -44, 2.8f}, {470, 10, 4}, 2700, 45},
        {{462, -40, 3.5f}, {440, 120, 8}, kShots[2] - 1, 45},
        // Under the radar as its dish sweeps past, then rising to the pad.
        {{265, -154.5f, 3}, {250, -160, 15}, kShots[2], 55, 0, true},
        {{270, -150, 25}, {0, 0, 22}, kShots[3] - 1, 45},
        // Round the pad.
        {{64, -26, 3}, {0, 0, 16}, kShots[3], 50, 0, true},
        {{70, -10, 8}, {0, 3, 22}, -1, 50},
        {{50, 45, 12}, {0, 2, 24}, kShots[4] - 1, 50},
        // The countdown: the push in, coming to rest as the launch begins
        // (69.5 s: about frame 7,140); the camera holds there after.
        {{200, 12, 5}, {0, 2, 21}, kShots[4], 40, 0, true},
        {{112, 8, 3.5f}, {0, 2, 21.5f}, kLaunchFrame, 45},
    };
    return CameraMove(keys, 0, kMbaseFrames - 1, 45);
}
}  // namespace

void BuildMbase(CONTENTSET* set) {
    mbase::PaintBaseTextures(set);
    SCENEBUILDER scene("mbase.3ds");
    mbase::AddBaseMaterials(&scene);
    mbase::AddBaseSet(&scene);
    mbase::AddRocketAndArms(&scene, kArmsSwing);
    mbase::AddRadar(&scene, kMbaseFrames);
    mbase::AddTrucks(&scene, kMbaseFrames);
    mbase::AddSunAndLights(&scene, kMbaseFrames);
    scene.AddCamera("Camera01", Shots());
    scene.SetFrames(kMbaseFrames);
    scene.AddTo(set);
}
