// man.3ds — a man on a rooftop over the burning city, at night.
//
// Storyboard (frames; 0 to 156 play at 33 a second, from 156 at 16):
//   0     from behind his right shoulder: he stands at the parapet looking
//         north over the city; the mushroom cloud stands over the fires,
//         the sky glows orange under the smoke (the scene fades in from black)
//   ~90   the camera drifts round to his right; he lifts his head to the cloud
//   ~135  he turns towards a new glow on the left...
//   148   ...a second flash swells behind the towers, white; he throws his
//         arms up before his face and turns away
//   156   the blast reaches the roof: lumps of the coping fly, he is thrown
//         backwards off his feet (the effect slows to half speed here)
//   ~206  he lands on his back on the roof, bounces once, lies still; the
//         flash sinks back into its fire
//   ~250  the camera has risen over him: a body on a roof, the city burning
// Camera02 is the still for "man_wat.jpg": behind him, low, long lens.
#include "tools/content/scenes/man.h"

#include "tools/content/scenes/man_figure.h"
#include "tools/content/scenes/man_set.h"
#include "tools/content/stage/scene_builder.h"

using namespace man;

namespace {

// Sets a left limb's turn and its mirror on the right.
void Both(POSE* pose, int left, VEC3 degrees) {
    pose->turn[left] = degrees;
    pose->turn[left + (UPPERARM_R - UPPERARM_L)] = {degrees.x, -degrees.y, -degrees.z};
}
void Legs(POSE* pose, VEC3 thigh, VEC3 shin, VEC3 foot = {}) {
    pose->turn[THIGH_L] = thigh, pose->turn[THIGH_R] = {thigh.x, -thigh.y, -thigh.z};
    pose->turn[SHIN_L] = shin, pose->turn[SHIN_R] = {shin.x, -shin.y, -shin.z};
    pose->turn[FOOT_L] = foot, pose->turn[FOOT_R] = {foot.x, -foot.y, -foot.z};
}

// The man stands this far back from the parapet.
const VEC3 kFeet{0, 0, 0};

}  // namespace

std::vector<POSEKEY> ManPerformance() {
    const float hit = (float)kManBlastFrame;
    std::vector<POSEKEY> keys;
    POSE p = StandingPose(kFeet);
    p.turn[HEAD] = {2, 0, 4};
    keys.push_back({0, p});
    // Breathing, then looking up at the cloud.
    p.turn[CHEST] = {2, 0, 0};
    p.turn[HEAD] = {6, 0, 6};
    keys.push_back({40, p});
    p.turn[CHEST] = {0, 0, 2};
    p.turn[NECK] = {4, 0, 3};
    p.turn[HEAD] = {12, 0, 8};
    keys.push_back({95, p});
    // A glow to the left: he turns to it.
    p.turn[NECK] = {2, 0, 8};
    p.turn[HEAD] = {4, 0, 16};
    p.turn[CHEST] = {0, 0, 6};
    keys.push_back({138, p});
    // The flash: arms up before the face, head down and away, knees giving.
    POSE flinch = p;
    Both(&flinch, UPPERARM_L, {70, -25, 0});
    Both(&flinch, FOREARM_L, {100, 0, 0});
    Both(&flinch, HAND_L, {-20, 0, 0});
    flinch.turn[CHEST] = {-8, 0, -10};
    flinch.turn[NECK] = {-10, 0, -8};
    flinch.turn[HEAD] = {-15, 0, -20};
    Legs(&flinch, {12, 0, 0}, {-20, 0, 0}, {8, 0, 0});
    flinch.root = kFeet + VEC3{0, -0.5f, kPelvisHeight - 0.8f};
    keys.push_back({hit - 4, flinch, EaseTo(0.3f)});
    keys.push_back({hit, flinch});
    // Thrown: the trunk arches back, arms and legs trail forward.
    POSE thrown = flinch;
    thrown.root = {0, -7, 21.5f};
    thrown.lean = 28;
    thrown.turn[SPINE] = {14, 0, 0};
    thrown.turn[CHEST] = {10, 0, -6};
    thrown.turn[NECK] = {-22, 0, 0};
    thrown.turn[HEAD] = {-12, 0, -10};
    Both(&thrown, UPPERARM_L, {105, -12, 0});
    Both(&thrown, FOREARM_L, {25, 0, 0});
    Both(&thrown, HAND_L, {0, 0, 0});
    Legs(&thrown, {18, 0, 0}, {-28, 0, 0}, {10, 0, 0});
    keys.push_back({hit + 8, thrown});
    POSE flying = thrown;
    flying.root = {0, -19, 22};
    flying.lean = 58;
    flying.turn[SPINE] = {8, 0, 0};
    flying.turn[HEAD] = {-20, 0, -6};
    Both(&flying, UPPERARM_L, {145, -22, 0});
    Both(&flying, FOREARM_L, {15, 0, 0});
    Legs(&flying, {38, 0, 0}, {-32, 0, 0});
    keys.push_back({hit + 24, flying});
    POSE dropping = flying;
    dropping.root = {0, -28, 12};
    dropping.lean = 80;
    Both(&dropping, UPPERARM_L, {158, -30, 0});
    Legs(&dropping, {30, 0, 0}, {-36, 0, 0});
    keys.push_back({hit + 40, dropping});
    // On his back: the impact, a bounce, then still.
    POSE landed = dropping;
    landed.root = {0, -32, 2.6f};
    landed.lean = 92;
    landed.turn[SPINE] = {2, 0, 0};
    landed.turn[CHEST] = {0, 0, -4};
    landed.turn[NECK] = {6, 0, 0};
    landed.turn[HEAD] = {10, 0, -6};
    Both(&landed, UPPERARM_L, {170, -40, 0});
    Both(&landed, FOREARM_L, {10, 0, 0});
    Legs(&landed, {26, 0, 0}, {-42, 0, 0}, {-10, 0, 0});
    keys.push_back({hit + 50, landed, Corner()});
    POSE bounce = landed;
    bounce.root = {0, -33, 4.2f};
    bounce.lean = 85;
    bounce.turn[HEAD] = {-6, 0, -4};
    Both(&bounce, UPPERARM_L, {152, -44, 0});
    Legs(&bounce, {30, 0, 0}, {-40, 0, 0}, {-10, 0, 0});
    keys.push_back({hit + 56, bounce});
    POSE lying = landed;
    lying.root = {0, -33.5f, 2.3f};
    lying.lean = 90;
    lying.turn[HEAD] = {4, 0, 18};
    Both(&lying, UPPERARM_L, {168, -58, 0});
    Both(&lying, FOREARM_L, {20, 0, 0});
    Legs(&lying, {16, 0, 0}, {-22, 0, 0}, {-20, 0, 0});
    lying.turn[THIGH_R] = {6, -4, 0};
    lying.turn[SHIN_R] = {-6, 0, 0};
    keys.push_back({hit + 68, lying});
    POSE still = lying;
    still.turn[HEAD] = {2, 0, 26};
    keys.push_back({hit + 90, still});
    keys.push_back({(float)kManFrames - 1, still, Rest()});
    keys.front().spline = Rest();
    return keys;
}

namespace {
// The effect's camera: behind his shoulder, round to his right as the flash
// comes, beside him for the fall, then rising over him.
CAMERATRACKS Watching() {
    const int hit = kManBlastFrame;
    std::vector<CAMERAKEY> keys = {
        {{16, -58, 36}, {-6, 40, 31}, 0, 50},
        {{30, -38, 31}, {-6, 30, 31}, 90, 52},
        {{34, -24, 27}, {-8, 20, 28}, hit - 6, 56},
        {{38, -20, 26}, {-6, -4, 24}, hit + 14, 56},
        {{44, -22, 25}, {-2, -16, 16}, hit + 40},
        {{40, -30, 34}, {-2, -26, 6}, hit + 66, 52},
        {{16, -44, 50}, {0, -32, 2}, kManFrames - 1, 46},
    };
    return CameraMove(keys, 0, kManFrames - 1, 52);
}

// For the picture: low behind him with a long lens, his back against the glow.
CAMERATRACKS FromBehind() {
    return CameraMove({{{-5, -80, 24}, {2, 30, 36}, 0, 26}}, 0, 0);
}
}  // namespace

void BuildMan(CONTENTSET* set) {
    SCENEBUILDER scene("man.3ds");
    AddSetMaterials(set, &scene);
    FIGUREMATERIALS cloth = PaintFigure(set, &scene, "MN");
    AddSet(&scene);
    AddExplosions(&scene, kManFrames - 1, kManBlastFrame - 6, kManBlastFrame + 60);
    AddDebris(&scene, kManBlastFrame, kManBlastFrame + 50);
    AddFigure(&scene, cloth, ManPerformance());
    scene.AddCamera("Camera01", Watching());
    scene.AddCamera("Camera02", FromBehind());
    scene.AddOmniLight("DoorLamp", {85, -84, 46}, {1, 0.8f, 0.5f});
    scene.AddSpotLight("FireGlow", kFlashCentre + VEC3{0, 0, 3000}, {0, 0, 0}, {1, 0.55f, 0.25f}, 20, 40);
    scene.SetFrames(kManFrames);
    scene.AddTo(set);
}
