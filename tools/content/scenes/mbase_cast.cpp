// The base's moving and standing cast, modelled in their own coordinates and
// put in place by their nodes.
#include "tools/content/scenes/mbase_cast.h"

#include <cmath>

#include "tools/content/geometry/paint.h"
#include "tools/content/geometry/primitives.h"
#include "tools/content/geometry/sweep.h"
#include "tools/content/scenes/mbase_set.h"
#include "tools/content/scenes/mbase_textures.h"
#include "tools/content/scenes/rocket_model.h"

namespace mbase {
namespace {
// A swing arm, modelled where it stands against the tower's south face (in
// the tower's own coordinates), reaching along -y to the rocket's skin: a
// girder, a walkway with a rail, a clamp at the end. Its hinge, the pivot,
// is where it meets the tower.
const VEC3 kHinge{0, -kTowerHalf, 0};

MESH SwingArm(float length) {
    MESH m;
    AddBox(&m, {-0.6f, -length, -0.7f}, {0.6f, 0, 0.5f}, SURFACE("STEEL_LIT", 2, 1.2f));
    AddBeam(&m, {0.55f, -length + 0.3f, 1.5f}, {0.55f, 0, 1.5f}, 0.12f, SURFACE("STEEL_LIT", 2, 1));
    AddBeam(&m, {-0.55f, -length + 0.3f, 1.5f}, {-0.55f, 0, 1.5f}, 0.12f, SURFACE("STEEL_LIT", 2, 1));
    for (float y = -length + 0.3f; y < 0; y += 1.4f)
        for (float x : {-0.55f, 0.55f}) AddBeam(&m, {x, y, 0.5f}, {x, y, 1.5f}, 0.1f, SURFACE("STEEL_LIT", 1, 1));
    ToneFamily(&m, 0, "STEEL", "STEEL_MID");
    AddBox(&m, {-1.1f, -length - 0.3f, -0.9f}, {1.1f, -length + 0.2f, 0.7f}, SURFACE("WARN", 2, 2));
    Transform(&m, Translation(kHinge));
    return m;
}

// ---- the radar ----

// The turntable: a drum with two yoke arms holding the dish's axle.
MESH RadarHead() {
    MESH m;
    AddCylinder(&m, {0, 0, 0}, 1.8f, 1.8f, 1.2f, 16, SURFACE("GREY_MID", 4, 1));
    for (float y : {-2.6f, 2.2f}) AddBox(&m, {-0.5f, y, 1.2f}, {0.5f, y + 0.4f, 4.2f}, SURFACE("GREY_MID", 1, 3));
    AddBeam(&m, {0, -2.6f, 3.6f}, {0, 2.6f, 3.6f}, 0.5f, SURFACE("GREY_MID", 1, 1));
    return m;
}

// The dish, opening along +z: a paraboloid shell with its inside painted, the
// feed held at the focus by four struts.
MESH Dish() {
    MESH m;
    const float radius = 7, focus = 4, thickness = 0.3f;
    std::vector<VEC2> back, front;
    for (int i = 0; i <= 8; ++i) {
        float r = radius * (float)i / 8;
        back.push_back({r, r * r / (4 * focus)});
    }
    for (int i = 8; i >= 0; --i) front.push_back({back[(size_t)i].u, back[(size_t)i].v + thickness});
    Lathe(&m, back, 32, SURFACE("GREY_SHADE", 6, 3));
    Lathe(&m, {back.back(), front.front()}, 32, SURFACE("GREY_MID", 6, 1));
    Lathe(&m, front, 32, SURFACE("DISH"));
    VEC3 feed{0, 0, focus + thickness};
    for (int i = 0; i < 4; ++i) {
        float a = (float)i * kPi / 2 + kPi / 4;
        VEC3 rim{radius * 0.95f * std::cos(a), radius * 0.95f * std::sin(a), back.back().v};
        AddBeam(&m, rim, feed, 0.14f, SURFACE("GREY_MID", 1, 4));
    }
    AddCylinder(&m, feed - VEC3{0, 0, 0.4f}, 0.5f, 0.3f, 0.9f, 10, SURFACE("GREY_SHADE", 2, 1));
    return m;
}

// ---- trucks ----

MESH Truck(bool tanker) {
    MESH m;
    AddBox(&m, {-5.5f, -1.1f, 0.9f}, {5.6f, 1.1f, 1.4f}, SURFACE("TRUCK_LIT", 3, 1), SURFACE("TRUCK_LIT", 3, 3));
    AddBox(&m, {3.0f, -1.25f, 0.9f}, {5.8f, 1.25f, 3.4f}, SURFACE("TRUCK_LIT", 2.8f, 2.5f),
           SURFACE("TRUCK_LIT", 3, 3), BOX_ALL & ~BOX_EAST);
    if (!tanker)
        AddBox(&m, {-5.5f, -1.25f, 1.4f}, {2.8f, 1.25f, 3.9f}, SURFACE("TRUCK_LIT", 4, 2.5f), SURFACE("TRUCK_LIT", 4, 4));
    ToneFamily(&m, 0, "TRUCK", "TRUCK_LIT");
    AddBox(&m, {3.0f, -1.25f, 0.9f}, {5.8f, 1.25f, 3.4f}, SURFACE("CAB"), BOX_EAST);
    if (tanker) {
        size_t tank = m.triangles.size();
        AddCylinder(&m, {0, 0, 0}, 1.25f, 1.25f, 7.6f, 16, SURFACE("TRUCK_LIT", 4, 4), true, nullptr,
                    Then(Rotation({0, 1, 0}, kPi / 2), Translation({-5.2f, 0, 2.65f})));
        PaintRound(&m, tank, "TRUCK", "TRUCK_LIT", "TRUCK_SHADE");
    }
    for (float x : {-4.0f, -2.7f, 4.3f})
        for (float y : {1.1f, -1.45f})
            AddCylinder(&m, {0, 0, 0}, 0.55f, 0.55f, 0.35f, 12, SURFACE("WHEEL"), true, nullptr,
                        Then(Rotation({1, 0, 0}, -kPi / 2), Translation({x, y, 0.55f})));
    return m;
}

// The loop road from the point nearest to start on, once round.
std::vector<VEC3> LoopFrom(float share) {
    std::vector<VEC3> loop = LoopRoad();
    size_t shift = (size_t)std::round(share * (float)loop.size()) % loop.size();
    std::vector<VEC3> turned(loop.begin() + (long)shift, loop.end());
    turned.insert(turned.end(), loop.begin(), loop.begin() + (long)shift);
    for (VEC3& p : turned) p.z = 0.14f;
    return turned;
}
}  // namespace

void AddRocketAndArms(SCENEBUILDER* scene, int swingFrame) {
    scene->AddStatic("ROCKET", RocketModel(kTableTop, kSun));
    const float heights[3] = {14, 24, 31.5f};
    const float length = kTower.y - kTowerHalf - kRocketRadius - 0.05f;
    for (int i = 0; i < 3; ++i) {
        OBJECTPLACE hinged;
        hinged.pivot = kHinge;
        int arm = scene->AddObject("ARM" + std::to_string(i + 1), SwingArm(length), hinged);
        scene->Node(arm).position = Still({kTower.x, kTower.y - kTowerHalf, kDeck + heights[i]});
        // Held against the rocket, then swung flat against the tower, the
        // lowest first; each swing eases in and out.
        float start = (float)swingFrame + 160.0f * (float)i;
        // Tension 1 holds the arm still up to the swing's key.
        W3DSSPLINE swing = Rest();
        swing.easeFrom = 1;
        swing.easeTo = 1;
        scene->Node(arm).rotation = RotationTrack({{0, QUAT(), Rest()}, {start, QUAT(), swing},
                                                   {start + 420, AxisAngle({0, 0, 1}, Radians(-92)), Rest()}});
    }
}

void AddRadar(SCENEBUILDER* scene, int frames) {
    int head = scene->AddObject("RADARHEAD", RadarHead());
    VEC3 top = kRadar + VEC3{0, 0, kRadarHead};
    scene->Node(head).position = Still(top);
    // Nine whole turns in a single key: the dish sweeps round every four
    // seconds or so.
    scene->Node(head).rotation = Spin(0, frames - 1, {0, 0, 1}, 9);
    // The dish tilted to look just above the horizon, saved as a modelling
    // package saves it: world vertices and the local frame beside them.
    const QUAT tilt = AxisAngle({0, 1, 0}, Radians(68));
    OBJECTPLACE onHead;
    onHead.parent = head;
    onHead.writeLocalFrame = true;
    onHead.frame = Then(Rotation({0, 1, 0}, Radians(68)), Translation(top + VEC3{0, 0, 3.6f}));
    int dish = scene->AddObject("DISH", Dish(), onHead);
    scene->Node(dish).position = Still({0, 0, 3.6f});
    scene->Node(dish).rotation = RotationTrack({{0, tilt}});
}

void AddTrucks(SCENEBUILDER* scene, int frames) {
    const float shares[3] = {0, 0.36f, 0.7f};
    for (int i = 0; i < 3; ++i) {
        int truck = scene->AddObject("TRUCK" + std::to_string(i + 1), Truck(i != 1));
        // Once round the loop over the whole scene, ending where it began:
        // a looping track.
        scene->Node(truck).position = PathTrack(LoopFrom(shares[i]), 0, frames - 1, false, false, true);
        scene->Node(truck).rotation = HeadingsAlong(scene->Node(truck).position);
    }
}

void AddSunAndLights(SCENEBUILDER* scene, int frames) {
    // The sun's disc sinks behind the western hills as the scene plays.
    const float azimuth = std::atan2(kSun.y, kSun.x), distance = 3050;
    auto sunAt = [&](float elevation) {
        return kSkyCentre + VEC3{std::cos(elevation) * std::cos(azimuth), std::cos(elevation) * std::sin(azimuth),
                                 std::sin(elevation)} * distance;
    };
    MESH disc;
    AddSphere(&disc, {0, 0, 0}, 42, 16, 8, SURFACE("SUN"));
    int sun = scene->AddObject("SUN", disc);
    scene->Node(sun).position = VectorTrack({{0, sunAt(Radians(5.5f)), Rest()},
                                             {(float)frames - 1, sunAt(Radians(-1.0f)), Rest()}});
    scene->AddOmniLight("Sunlight", sunAt(Radians(4)), {1.0f, 0.82f, 0.6f});
    int n = 1;
    for (const VEC3& lamp : FloodLamps())
        scene->AddSpotLight("Flood" + std::to_string(n++), lamp, {0, 0, 20}, {1.0f, 0.95f, 0.85f}, 25, 45);
}

}  // namespace mbase
