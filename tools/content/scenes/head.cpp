// head.3ds — the head, in the dark.
//
// Storyboard (33 frames a second):
//   0     close on the face, eyes shut; warm light from the left, a cold rim
//   ~45   the eyes open, slowly
//   90    it begins to speak (no sound: the mouth shapes AH, OO, EE), the
//         camera sliding round to its right, rolling a little
//   ~330  silence; the eyes look about, the head turns; it blinks
//   ~400  seen in profile against the glow
//   600   it speaks again, seen from below
//   ~730  the eyes close; the head turns away as the camera reaches its
//         left side (the effect fades it out over the last second)
// Camera02 to Camera04 are the stills for "head_2.jpg", "head_re.jpg" and
// "head_os.jpg".
#include "tools/content/scenes/head.h"

#include "tools/content/geometry/mapping.h"
#include "tools/content/geometry/primitives.h"
#include "tools/content/noise/noise.h"
#include "tools/content/scenes/head_model.h"
#include "tools/content/stage/scene_builder.h"

namespace {
using head::HEADMESHES;

const char* const kMouthTargets[head::MOUTH_COUNT] = {"MOUTH_REST", "MOUTH_AH", "MOUTH_OO", "MOUTH_EE"};

// Silent speech: syllables of open shapes between rests, with pauses.
void Speak(W3DSTRACK<W3DSMORPHKEY>* track, int from, int to, uint32_t seed) {
    RANDOM random(seed);
    int frame = from;
    track->keys.emplace_back(frame, kMouthTargets[head::MOUTH_REST]);
    while (frame < to - 12) {
        int syllables = 2 + random.Int(4);
        for (int s = 0; s < syllables && frame < to - 12; ++s) {
            frame += 4 + random.Int(3);
            track->keys.emplace_back(frame, kMouthTargets[1 + random.Int(3)], EaseFrom(0.3f));
            frame += 3 + random.Int(3);
            track->keys.emplace_back(frame, kMouthTargets[random.Chance(0.4f) ? head::MOUTH_REST : head::MOUTH_EE]);
        }
        frame += 6 + random.Int(12);  // a pause between words
        track->keys.emplace_back(frame, kMouthTargets[head::MOUTH_REST]);
    }
    track->keys.emplace_back(to, kMouthTargets[head::MOUTH_REST]);
}

W3DSTRACK<W3DSMORPHKEY> Mouth() {
    W3DSTRACK<W3DSMORPHKEY> track;
    track.keys.emplace_back(0, kMouthTargets[head::MOUTH_REST]);
    Speak(&track, 90, 310, 111);
    Speak(&track, 600, 700, 112);
    return track;
}

// The lids: shut, opening, blinks, closing at the end.
W3DSTRACK<W3DSMORPHKEY> Lids(const std::string& side) {
    std::string open = "LIDOPEN_" + side, half = "LIDHALF_" + side, shut = "LIDSHUT_" + side;
    W3DSTRACK<W3DSMORPHKEY> track;
    auto key = [&](int frame, const std::string& target, W3DSSPLINE spline = {}) {
        track.keys.emplace_back(frame, target, spline);
    };
    key(0, shut);
    key(36, shut, EaseFrom(0.6f));
    key(56, half, EaseTo(0.5f));
    key(74, open);
    for (int blink : {182, 332, 476, 642}) {
        key(blink - 3, open);
        key(blink, shut);
        key(blink + 4, open);
    }
    key(722, open, EaseFrom(0.5f));
    key(748, half);
    key(770, shut);
    return track;
}

// Where the eyes look: about, and at the camera now and then.
ROTATIONTRACK Gaze() {
    auto look = [](float side, float up) {
        return AxisAngle({0, 0, 1}, Radians(side)) * AxisAngle({1, 0, 0}, Radians(up));
    };
    return RotationTrack({{0, look(0, 0)},
                          {120, look(0, 0)},
                          {150, look(-12, 2)},
                          {240, look(-10, 3)},
                          {262, look(14, -2)},
                          {360, look(16, 0)},
                          {384, look(-4, 6)},
                          {470, look(-6, 4)},
                          {500, look(8, -4)},
                          {600, look(2, 0)},
                          {700, look(0, 0)},
                          {760, look(-10, -6)},
                          {(float)kHeadFrames - 1, look(-10, -6)}});
}

// The head turns a little on its neck, and away at the end.
ROTATIONTRACK NeckTurn() {
    auto turn = [](float side, float nod) {
        return AxisAngle({0, 0, 1}, Radians(side)) * AxisAngle({1, 0, 0}, Radians(nod));
    };
    return RotationTrack({{0, turn(0, -4), Rest()},
                          {160, turn(-6, 0)},
                          {300, turn(-10, 3), Tcb(0, 0, 0.4f)},
                          {420, turn(8, 2)},
                          {560, turn(3, -2)},
                          {700, turn(-2, 0)},
                          {790, turn(-22, -8), Rest()}});
}

CAMERATRACKS Circling() {
    std::vector<CAMERAKEY> keys = {
        {{2, -30, 14}, {0, -5, 13.6f}, 0, 30, 0},
        {{-6, -38, 15}, {0, -4, 13.2f}, 90, 32, 1},
        {{-24, -34, 17}, {0, -3, 13}, 220, 34, 4},
        {{-40, -10, 19}, {0, -1, 13}, 400, 34, 0},
        {{-12, -42, 6}, {0, -3, 14}, 570, 36, -4},
        {{20, -38, 13}, {0, -3, 13.5f}, 690, 34, -2},
        {{34, -20, 15}, {0, -2, 13.5f}, kHeadFrames - 1, 32, 3},
    };
    return CameraMove(keys, 0, kHeadFrames - 1, 34);
}

CAMERATRACKS Shot(VEC3 eye, VEC3 target, float fov, float roll = 0) {
    return CameraMove({{eye, target, 0, fov, roll}}, 0, 0);
}
}  // namespace

void BuildHead(CONTENTSET* set) {
    head::PaintHeadTextures(set);
    SCENEBUILDER scene("head.3ds");
    const char* names[][2] = {{"HD_FACE", "HDFACE.JPG"}, {"HD_SKIN", "HDSKIN.JPG"}, {"HD_LIPS", "HDLIPS.JPG"},
                              {"HD_EYE", "HDEYE.JPG"},   {"HD_LID", "HDLID.JPG"},   {"HD_COAT", "HDCOAT.JPG"},
                              {"HD_BACK", "HDBACK.JPG"}};
    for (auto& n : names) scene.AddMaterial(n[0], n[1]);
    HEADMESHES parts = head::MakeHead();

    // The dark around it: a ball seen from inside, a fire's glow on one side.
    MESH backdrop;
    AddSphere(&backdrop, {0, 0, 10}, 420, 24, 12, SURFACE("HD_BACK"));
    FlipWinding(&backdrop);
    scene.AddStatic("BACKDROP", backdrop);
    scene.AddStatic("SHOULDERS", parts.shoulders);

    // The head on its neck, carrying face, eyes and lids.
    int neck = scene.AddDummy("NECK");
    scene.Node(neck).position = Still({0, 0.8f, 0});
    scene.Node(neck).rotation = NeckTurn();
    OBJECTPLACE onNeck;
    onNeck.parent = neck;
    int face = scene.AddObject("HEAD", parts.mouths[head::MOUTH_REST], onNeck);
    scene.Node(face).position = Still({0, -0.8f, 0});
    scene.Node(face).morph = Mouth();
    for (int s = 0; s < head::MOUTH_COUNT; ++s) scene.AddMorphTarget(kMouthTargets[s], parts.mouths[s]);
    for (float side : {1.0f, -1.0f}) {
        std::string name = side > 0 ? "L" : "R";
        AFFINE mirror = Scaling({side, 1, 1});
        MESH open, half, shut;
        Append(&open, parts.lidOpen, mirror);
        Append(&half, parts.lidHalf, mirror);
        Append(&shut, parts.lidShut, mirror);
        int lid = scene.AddObject("LID_" + name, open, onNeck);
        scene.Node(lid).position = Still({0, -0.8f, 0});
        scene.Node(lid).morph = Lids(name);
        scene.AddMorphTarget("LIDOPEN_" + name, open);
        scene.AddMorphTarget("LIDHALF_" + name, half);
        scene.AddMorphTarget("LIDSHUT_" + name, shut);
        int eye = scene.AddObject("EYE_" + name, parts.eyeball, onNeck);
        scene.Node(eye).position = Still(VEC3{head::kEyeLeft.x * side, head::kEyeLeft.y, head::kEyeLeft.z} - VEC3{0, 0.8f, 0});
        scene.Node(eye).rotation = Gaze();
    }

    scene.AddCamera("Camera01", Circling());
    scene.AddCamera("Camera02", Shot({5, -36, 15}, {0, -4, 13.4f}, 28));
    scene.AddCamera("Camera03", Shot({1, -21, 14.5f}, {0, -5, 13.8f}, 34, -3));
    scene.AddCamera("Camera04", Shot({24, -26, 9}, {0, -1, 14}, 30, 4));
    scene.AddOmniLight("Fire", {300, -300, 120}, {1, 0.7f, 0.45f});
    scene.AddSpotLight("Rim", {-200, 250, 80}, {0, 0, 13}, {0.5f, 0.6f, 1}, 15, 30);
    scene.SetFrames(kHeadFrames);
    scene.AddTo(set);
}
