// The man: a figure of parts hung from joints, as a modelling package's
// character rig is saved: a root dummy at the pelvis, the body's parts as
// objects turning about pivots at their joints, the shoulders and hips as
// dummies that carry the limbs. Poses are keyed joint by joint; the figure
// plays them through rotation tracks with tension, continuity, bias and ease.
//
//   man::FIGUREMATERIALS cloth{"MN_COAT", "MN_TROUS", "MN_SKIN", "MN_HAIR", "MN_SHOE"};
//   man::POSE stand = man::StandingPose({0, 0, 0});
//   int root = man::AddFigure(&scene, cloth, {{0, stand}, {60, stand}});
//
// The figure stands 36 units tall (a unit is about 5 cm), facing north (+y),
// its feet on z = 0 of the place its root is put.
#pragma once

#include <string>
#include <vector>

#include "tools/content/stage/scene_builder.h"

namespace man {

enum JOINT {
    ROOT, PELVIS, SPINE, CHEST, NECK, HEAD,
    SHOULDER_L, UPPERARM_L, FOREARM_L, HAND_L,
    SHOULDER_R, UPPERARM_R, FOREARM_R, HAND_R,
    HIP_L, THIGH_L, SHIN_L, FOOT_L,
    HIP_R, THIGH_R, SHIN_R, FOOT_R,
    JOINT_COUNT
};

// Height of the pelvis joint above the soles when standing.
const float kPelvisHeight = 19.5f;

struct FIGUREMATERIALS {
    std::string coat, trousers, skin, hair, shoes;
};

// A pose: where the root (the pelvis joint) is, how the whole body is turned,
// and each joint's turn from the standing pose, as degrees about its own x
// (positive: a limb swings forward, the trunk leans back, the head looks up),
// then y, then z (positive: counter-clockwise seen from above).
struct POSE {
    VEC3 root;
    float heading = 0;   // the body about z
    float lean = 0;      // the body about x: positive falls backwards
    float roll = 0;      // the body about y
    VEC3 turn[JOINT_COUNT];
};

struct POSEKEY {
    float frame;
    POSE pose;
    W3DSSPLINE spline{};
};

// Standing at rest with the feet on ground z, arms hanging a little out.
POSE StandingPose(VEC3 feet);

// Paints the figure's five textures (names prefix + "COAT.JPG" ...), lit from
// the front (warm) and dark behind; hot: as a bright shape for a flash.
FIGUREMATERIALS PaintFigure(CONTENTSET* set, SCENEBUILDER* scene, const std::string& prefix,
                            bool hot = false);

// Adds the rig with its parts and keys; node names start with namePrefix
// ("MAN_" gives MAN_PELVIS, ...). Returns the root dummy's node index.
int AddFigure(SCENEBUILDER* scene, const FIGUREMATERIALS& materials,
              const std::vector<POSEKEY>& keys, const std::string& namePrefix = "MAN_");

}  // namespace man
