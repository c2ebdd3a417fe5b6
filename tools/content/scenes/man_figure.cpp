// The man's rig: a table of joints (parent, place in the standing pose, dummy
// or part), each part an implicit surface modelled in place around its joint
// and mapped round its own axis, whose texture carries the city's glow on its
// front and the night behind.
#include "tools/content/scenes/man_figure.h"

#include <algorithm>
#include <cmath>

#include "tools/content/geometry/implicit.h"
#include "tools/content/geometry/mapping.h"
#include "tools/content/geometry/paint.h"
#include "tools/content/noise/noise.h"
#include "tools/content/textures/patterns.h"

namespace man {
namespace {

// One row of the rig: parent is an index into kJoints (-1 only for ROOT), and at is the joint's
// place in the standing pose; dummy rows get an empty node and no mesh.
struct JOINTINFO {
    const char* name;
    int parent;
    VEC3 at;  // in the standing pose, feet on z = 0
    bool dummy;
};

// Rows must follow the JOINT enum order, and each parent must come earlier than its child, because
// AddFigure fills node[] in table order and reads node[parent]. ROOT and PELVIS share a place, so
// the pelvis sits at zero offset from the root.
const JOINTINFO kJoints[JOINT_COUNT] = {
    {"ROOT", -1, {0, 0, kPelvisHeight}, true},
    {"PELVIS", ROOT, {0, 0, kPelvisHeight}, false},
    {"SPINE", PELVIS, {0, 0, 21.8f}, false},
    {"CHEST", SPINE, {0, 0, 25.0f}, false},
    {"NECK", CHEST, {0, 0.1f, 30.0f}, false},
    {"HEAD", NECK, {0, 0.2f, 31.6f}, false},
    {"SHOULDER_L", CHEST, {-1.2f, 0, 29.2f}, true},
    {"UPPERARM_L", SHOULDER_L, {-3.7f, 0, 29.0f}, false},
    {"FOREARM_L", UPPERARM_L, {-3.95f, 0, 23.3f}, false},
    {"HAND_L", FOREARM_L, {-4.05f, 0.2f, 18.1f}, false},
    {"SHOULDER_R", CHEST, {1.2f, 0, 29.2f}, true},
    {"UPPERARM_R", SHOULDER_R, {3.7f, 0, 29.0f}, false},
    {"FOREARM_R", UPPERARM_R, {3.95f, 0, 23.3f}, false},
    {"HAND_R", FOREARM_R, {4.05f, 0.2f, 18.1f}, false},
    {"HIP_L", PELVIS, {-1.7f, 0, 18.8f}, true},
    {"THIGH_L", HIP_L, {-1.7f, 0, 18.8f}, false},
    {"SHIN_L", THIGH_L, {-1.75f, 0.1f, 10.2f}, false},
    {"FOOT_L", SHIN_L, {-1.8f, -0.1f, 1.9f}, false},
    {"HIP_R", PELVIS, {1.7f, 0, 18.8f}, true},
    {"THIGH_R", HIP_R, {1.7f, 0, 18.8f}, false},
    {"SHIN_R", THIGH_R, {1.75f, 0.1f, 10.2f}, false},
    {"FOOT_R", SHIN_R, {1.8f, -0.1f, 1.9f}, false},
};

// ---- shapes ----

// A field with the box it lives in.
struct SHAPE {
    // Negative inside the surface and positive outside (Limb returns distance minus radius); low
    // and high bound the region Polygonise samples.
    FIELD field;
    VEC3 low, high;
};

// The box is centre ± radii, exactly the ellipsoid's extent.
SHAPE Blob(VEC3 centre, VEC3 radii) {
    return {Ellipsoid(centre, radii), centre - radii, centre + radii};
}

// A capsule whose radius runs from ra at a to rb at b: a limb.
SHAPE Limb(VEC3 a, VEC3 b, float ra, float rb) {
    // Projects p onto segment a–b with t clamped to 0..1, then takes distance minus the radius at
    // t. Example: a=(0,0,0), b=(0,0,10), ra=2, rb=1, p=(3,0,5) gives t=0.5, nearest point (0,0,5),
    // radius 1.5, field 3−1.5=1.5 (outside).
    FIELD field = [a, b, ra, rb](VEC3 p) {
        VEC3 ab = b - a;
        float t = Clamp(Dot(p - a, ab) / Dot(ab, ab), 0, 1);
        return Length(p - (a + ab * t)) - Lerp(ra, rb, t);
    };
    // The bound grows by the larger radius on every axis, so a tapered limb is never clipped at
    // its thick end.
    float r = std::max(ra, rb);
    VEC3 low{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::min(a.z, b.z) - r};
    VEC3 high{std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, std::max(a.z, b.z) + r};
    return {field, low, high};
}

// The bound is the union of both bounds; the smooth blend can swell the surface a little past
// them, which PartMesh's margin covers.
SHAPE Join(const SHAPE& a, const SHAPE& b, float blend) {
    return {SmoothUnion(a.field, b.field, blend),
            {std::min(a.low.x, b.low.x), std::min(a.low.y, b.low.y), std::min(a.low.z, b.low.z)},
            {std::max(a.high.x, b.high.x), std::max(a.high.y, b.high.y), std::max(a.high.z, b.high.z)}};
}

// The shape of a part of the left side or the middle; side -1 mirrors it to the right.
SHAPE PartShape(int joint, float side) {
    // Left-side parts are modelled at negative x, so side −1 flips them to the right; middle parts
    // always come with side 1.
    auto p = [side](float x, float y, float z) { return VEC3{x * side, y, z}; };
    // Every non-dummy joint's left form has a case; the default is reached only by joints with no
    // case, such as ROOT or the shoulder and hip dummies.
    switch (joint) {
    case PELVIS:
        return Join(Blob(p(0, -0.1f, 19.4f), {3.0f, 2.0f, 2.3f}), Blob(p(0, -0.6f, 18.6f), {2.6f, 1.9f, 1.6f}), 0.6f);
    case SPINE:
        return Join(Blob(p(0, 0.05f, 23.3f), {2.85f, 1.85f, 2.5f}), Blob(p(0, 0, 21.6f), {3.0f, 1.95f, 1.2f}), 0.8f);
    case CHEST:
        // The torso blob, a bar across the shoulders from x −3.2 to 3.2, then the collar.
        return Join(Join(Blob(p(0, 0, 27.2f), {3.5f, 2.15f, 2.9f}), Limb(p(-3.2f, 0, 28.9f), p(3.2f, 0, 28.9f), 1.25f, 1.25f), 1.0f),
                    Limb(p(0, 0.1f, 29.4f), p(0, 0.25f, 30.6f), 1.35f, 1.1f), 0.4f);  // the collar
    case NECK:
        return Limb(p(0, 0.1f, 29.6f), p(0, 0.25f, 32.2f), 0.85f, 0.8f);
    case HEAD: {
        // Skull and jaw; since the head is a middle part, both ears are written out rather than
        // mirrored.
        SHAPE head = Join(Blob(p(0, 0.3f, 33.9f), {1.5f, 1.8f, 2.15f}), Blob(p(0, 0.75f, 32.7f), {1.25f, 1.35f, 1.15f}), 0.6f);
        head = Join(head, Limb(p(0, 2.05f, 34.0f), p(0, 2.25f, 33.25f), 0.25f, 0.36f), 0.25f);  // nose
        head = Join(head, Blob(p(-1.5f, 0.1f, 33.7f), {0.28f, 0.5f, 0.72f}), 0.2f);           // ears
        return Join(head, Blob(p(1.5f, 0.1f, 33.7f), {0.28f, 0.5f, 0.72f}), 0.2f);
    }
    case UPPERARM_L:
        // Limb ends match the joints' places in kJoints, so each part turns about its own end.
        return Limb(p(-3.7f, 0, 29.0f), p(-3.95f, 0, 23.3f), 1.15f, 0.95f);
    case FOREARM_L:
        return Limb(p(-3.95f, 0, 23.3f), p(-4.05f, 0.1f, 18.3f), 0.95f, 0.75f);
    case HAND_L:
        return Join(Blob(p(-4.05f, 0.3f, 16.7f), {0.42f, 0.85f, 1.45f}),
                    Limb(p(-3.8f, 0.8f, 17.6f), p(-3.6f, 1.2f, 16.4f), 0.28f, 0.24f), 0.3f);  // the thumb
    case THIGH_L:
        return Limb(p(-1.7f, 0, 18.8f), p(-1.75f, 0.1f, 10.2f), 1.55f, 1.15f);
    case SHIN_L:
        return Limb(p(-1.75f, 0.1f, 10.2f), p(-1.8f, -0.1f, 2.2f), 1.15f, 1.0f);
    case FOOT_L:
        return {RoundBox(p(-2.4f, -1.1f, 0), p(-1.2f, 4.3f, 2.3f), 0.55f), p(-2.5f, -1.2f, -0.1f),
                p(-1.1f, 4.4f, 2.4f)};
    default:
        return Blob({0, 0, 0}, {1, 1, 1});
    }
}

// Only the six right-side parts map to a left twin; everything else is returned as is, so joint !=
// LeftOf(joint) marks a right-side part.
int LeftOf(int joint) {
    switch (joint) {
    case UPPERARM_R: return UPPERARM_L;
    case FOREARM_R: return FOREARM_L;
    case HAND_R: return HAND_L;
    case THIGH_R: return THIGH_L;
    case SHIN_R: return SHIN_L;
    case FOOT_R: return FOOT_L;
    default: return joint;
    }
}

// Where a part's mapping axis runs: from its joint towards its far end.
VEC3 PartAxis(int joint) {
    // Feet run forward along +y, the limbs hang down −z, and the trunk and head point up +z.
    int left = LeftOf(joint);
    if (left == FOOT_L) return {0, 1, 0};
    if (left == HAND_L || left == FOREARM_L || left == UPPERARM_L || left == THIGH_L ||
        left == SHIN_L)
        return {0, 0, -1};
    return {0, 0, 1};
}

std::string PartMaterial(int joint, const FIGUREMATERIALS& m) {
    // Pelvis and legs take trousers, neck, hands and head skin, feet shoes; spine, chest and arms
    // fall to the coat.
    switch (LeftOf(joint)) {
    case PELVIS: case THIGH_L: case SHIN_L: return m.trousers;
    case NECK: case HAND_L: case HEAD: return m.skin;
    case FOOT_L: return m.shoes;
    default: return m.coat;
    }
}

MESH PartMesh(int joint, const FIGUREMATERIALS& materials) {
    // Each part is built in the standing pose's own coordinates, around its joint's place in
    // kJoints.
    float side = joint != LeftOf(joint) ? -1.0f : 1.0f;
    SHAPE shape = PartShape(LeftOf(joint), side);
    // Head and hands get finer cells; the margin is two cells a side, e.g. 0.44 for the head and
    // 0.68 elsewhere.
    float cell = (LeftOf(joint) == HEAD || LeftOf(joint) == HAND_L) ? 0.22f : 0.34f;
    VEC3 margin{2 * cell, 2 * cell, 2 * cell};
    MESH mesh;
    Polygonise(&mesh, shape.field, shape.low - margin, shape.high + margin, cell,
               SURFACE(PartMaterial(joint, materials)));
    // Texture u = 0 faces the front (+y, or up for the feet whose axis is y), matching
    // LightAround's lit side.
    VEC3 front = PartAxis(joint).y != 0 ? VEC3{0, 0, 1} : VEC3{0, 1, 0};
    MapCylindrical(&mesh, 0, kJoints[joint].at, PartAxis(joint), front, 6);
    if (joint == HEAD) {
        // Hair over the crown and the back of the head, the face left bare.
        PaintBy(&mesh, 0, [&](VEC3 c, VEC3 n) {
            // The crown is above z 35, or above 34.2 where the normal faces less than 0.55
            // forward; the back is behind y −0.2 above 32.6; the rest of the head stays skin.
            bool crown = c.z > 35.0f || (c.z > 34.2f && n.y < 0.55f);
            bool back = c.y < -0.2f && c.z > 32.6f;
            return crown || back ? materials.hair : materials.skin;
        });
    }
    return mesh;
}

QUAT Turn(VEC3 degrees) {
    // Applied right to left: x first, then y, then z, the order POSE documents.
    return AxisAngle({0, 0, 1}, Radians(degrees.z)) * AxisAngle({0, 1, 0}, Radians(degrees.y)) *
           AxisAngle({1, 0, 0}, Radians(degrees.x));
}

QUAT BodyTurn(const POSE& pose) {
    // The body's lean, roll and heading are keyed on ROOT; pose.turn[ROOT] is never read.
    return Turn({pose.lean, pose.roll, pose.heading});
}

// ---- textures ----

// Light round a part, u = 0 facing forward: the glow in front, a rim where it
// wraps round the sides, the night behind.
COLOUR LightAround(float u, bool hot) {
    // c is 1 at u = 0 (front) and −1 at u = 0.5 (behind). The rim peaks where c = −0.1, just past
    // the sides, and fades out once |c+0.1| reaches 0.45. At u = 0, front = 1 and rim = 0; at u =
    // 0.25, front = 0 and the rim is strong.
    float c = std::cos(2 * kPi * u);
    float front = std::pow(std::max(0.0f, c), 1.4f);
    float rim = Smoothstep(0.45f, 0.0f, std::fabs(c + 0.1f));
    if (hot)
        return Hex(0x302018) + Hex(0xFFE0B0) * (1.4f * front) + Hex(0xFF9040) * (0.9f * rim);
    return Hex(0x2A3044) + Hex(0xFF8A40) * (0.95f * front) + Hex(0xFF7030) * (0.55f * rim);
}

CANVAS ClothTexture(COLOUR base, float weave, uint32_t seed, float brightness, bool hot) {
    CANVAS cloth(128, 128);
    cloth.Paint([=](float u, float v) {
        float folds = 0.5f + 0.5f * Fbm2(u * 4, v * 2, 3, seed, 4, 2);
        float grain = 0.5f + 0.5f * ValueNoise2(u * 128, v * 128, seed + 1, 128);
        // Folds swing tone between 0.75 and 1.1, and grain adds ±weave/2; with weave 0.3 the range
        // is 0.6 to 1.25.
        float tone = 0.75f + 0.35f * folds + weave * (grain - 0.5f);
        return base * tone * LightAround(u, hot) * brightness;
    });
    return cloth;
}
}  // namespace

POSE StandingPose(VEC3 feet) {
    POSE pose;
    // The root is the pelvis, held kPelvisHeight above the given feet.
    pose.root = feet + VEC3{0, 0, kPelvisHeight};
    // The left and right arms take opposite signs so they mirror; both forearms bend 8 degrees
    // forward.
    pose.turn[UPPERARM_L] = {0, 5, 0};
    pose.turn[UPPERARM_R] = {0, -5, 0};
    pose.turn[FOREARM_L] = {8, 0, 0};
    pose.turn[FOREARM_R] = {8, 0, 0};
    return pose;
}

FIGUREMATERIALS PaintFigure(CONTENTSET* set, SCENEBUILDER* scene, const std::string& prefix,
                            bool hot) {
    // Material names add an underscore and the file names do not: prefix "MN" gives material
    // MN_COAT drawn from MNCOAT.JPG.
    FIGUREMATERIALS m{prefix + "_COAT", prefix + "_TROUS", prefix + "_SKIN", prefix + "_HAIR",
                      prefix + "_SHOE"};
    // Only the trousers are dimmed, to 0.8, and only when not hot.
    float dim = hot ? 1.0f : 0.8f;
    // Hot: everything the flash lights turns nearly white.
    COLOUR coat = hot ? Hex(0xC8C0B8) : Hex(0x5A606E), trousers = hot ? Hex(0xB0A8A0) : Hex(0x4A4440);
    // The seeds are fixed, so hot and cool figures share their noise and differ only in colour and
    // light.
    AddJpegTexture(set, prefix + "COAT.JPG", ClothTexture(coat, 0.3f, 71, 1.0f, hot));
    AddJpegTexture(set, prefix + "TROUS.JPG", ClothTexture(trousers, 0.2f, 72, dim, hot));
    CANVAS skin = Skin(SKINSTYLE{128, 128, Hex(0xC08A70), Hex(0xA86450), Hex(0x6A4434), 0.25f, 73});
    // The skin is shaded by the light's luminance, so it wraps the same way as the cloth.
    skin.Shade([hot](float u, float) { return Luminance(LightAround(u, hot)) * (hot ? 1.6f : 1.1f); });
    skin.Tint(hot ? Hex(0xFFF0E0) : Hex(0xFFB890));
    AddJpegTexture(set, prefix + "SKIN.JPG", skin);
    CANVAS hair(128, 128);
    hair.Paint([hot](float u, float v) {
        float strands = 0.5f + 0.5f * GradientNoise2(u * 48, v * 4, 74, 48, 4);
        return Mix(Hex(0x1A1410), Hex(0x4A3A2C), strands) * LightAround(u, hot) * 1.3f;
    });
    AddJpegTexture(set, prefix + "HAIR.JPG", hair);
    CANVAS shoe(64, 64);
    shoe.Paint([hot](float u, float v) {
        float shine = Smoothstep(0.25f, 0.0f, std::fabs(v - 0.7f)) * 0.4f;
        // Halving u makes the cosine fall once from lit (u = 0) to dark (u = 1), with no second
        // lit lobe.
        return (Hex(0x18161A) + Hex(0x806858) * shine) * LightAround(u * 0.5f, hot) * 1.2f;
    });
    AddJpegTexture(set, prefix + "SHOE.JPG", shoe);
    scene->AddMaterial(m.coat, prefix + "COAT.JPG");
    scene->AddMaterial(m.trousers, prefix + "TROUS.JPG");
    scene->AddMaterial(m.skin, prefix + "SKIN.JPG");
    scene->AddMaterial(m.hair, prefix + "HAIR.JPG");
    scene->AddMaterial(m.shoes, prefix + "SHOE.JPG");
    return m;
}

int AddFigure(SCENEBUILDER* scene, const FIGUREMATERIALS& materials,
              const std::vector<POSEKEY>& keys, const std::string& namePrefix) {
    int node[JOINT_COUNT];
    // There is one node per joint in table order; ROOT's parent −1 hangs it from the scene root.
    for (int j = 0; j < JOINT_COUNT; ++j) {
        const JOINTINFO& info = kJoints[j];
        std::string name = namePrefix + info.name;
        int parent = info.parent < 0 ? -1 : node[info.parent];
        if (info.dummy) {
            node[j] = scene->AddDummy(name, parent);
        } else {
            OBJECTPLACE place;
            place.parent = parent;
            // The pivot is the joint's standing place, where PartMesh modelled the part.
            place.pivot = info.at;
            // The forearms, shins and head were modelled turned and moved
            // away in the package: they keep that frame beside them.
            if (j == FOREARM_L || j == FOREARM_R || j == SHIN_L || j == SHIN_R || j == HEAD) {
                place.writeLocalFrame = true;
                // The angle depends on the joint index: HEAD (5) gets 75 degrees, FOREARM_L (8)
                // 105, SHIN_R (20) 225.
                place.frame = Then(Rotation({0.3f, 0.2f, 1}, Radians(25 + 10.0f * j)),
                                   Translation(info.at + VEC3{0, 0, 4}));
            }
            node[j] = scene->AddObject(name, PartMesh(j, materials), place);
        }
        W3DSNODE& n = scene->Node(node[j]);
        std::vector<QKEY> turns;
        if (j == ROOT) {
            std::vector<VKEY> places;
            for (const POSEKEY& k : keys) {
                // Every key gives ROOT a place and a body turn on the same frame, with the same
                // spline.
                places.push_back({k.frame, k.pose.root, k.spline});
                turns.push_back({k.frame, BodyTurn(k.pose), k.spline});
            }
            n.position = VectorTrack(places);
        } else {
            // The offset from the parent in the standing pose: SPINE is
            // (0,0,21.8)−(0,0,19.5)=(0,0,2.3).
            n.position = Still(info.at - kJoints[info.parent].at);
            for (const POSEKEY& k : keys) turns.push_back({k.frame, Turn(k.pose.turn[j]), k.spline});
        }
        n.rotation = RotationTrack(turns);
    }
    // The root's index lets the caller move or reparent the whole figure.
    return node[ROOT];
}

}  // namespace man
