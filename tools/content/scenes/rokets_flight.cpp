// The flight path, integrated frame by frame from the lead's speed, heading
// and climb; the rockets, flames and trails keyed along it; the chase camera
// keyed in the lead's frame. Keys every few frames follow the path closely.
#include "tools/content/scenes/rokets_flight.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/content/geometry/paint.h"
#include "tools/content/geometry/primitives.h"
#include "tools/content/geometry/sweep.h"
#include "tools/content/noise/noise.h"
#include "tools/content/scenes/rocket_model.h"

namespace rokets {
namespace {
const int kKeyStep = 10;  // frames between the keys of the flight's tracks

float Heading(float frame) { return Radians(110 + 16 * Smoothstep(450, 1519, frame)); }
float Speed(float frame) { return 3.2f + 2.6f * frame / 1500; }  // metres a frame, level
float Altitude(float frame) { return 40 + 330 * (1 - std::exp(-frame / 250)); }

// The lead's tail, frame by frame (whole frames; in between is interpolated).
const std::vector<VEC3>& Path() {
    static const std::vector<VEC3> path = [] {
        std::vector<VEC3> p(kFrames + 2);
        VEC3 at{0, 0, Altitude(0)};
        for (int f = 0; f < kFrames + 2; ++f) {
            p[(size_t)f] = {at.x, at.y, Altitude((float)f)};
            float heading = Heading((float)f + 0.5f), step = Speed((float)f + 0.5f);
            at += VEC3{std::cos(heading), std::sin(heading), 0} * step;
        }
        return p;
    }();
    return path;
}

VEC3 PathAt(float frame) {
    float f = Clamp(frame, 0.0f, (float)kFrames);
    size_t i = (size_t)f;
    return Lerp(Path()[i], Path()[i + 1], f - (float)i);
}

// Where each rocket keeps station, in the lead's frame: a vee.
const VEC3 kStations[3] = {{0, 0, 0}, {-25, -22, -3}, {-40, 20, -8}};

// The rocket model stands along +z: turn it to point along the flight.
QUAT Attitude(const FLIGHT& flight) {
    return AxisAngle({0, 0, 1}, flight.heading) * AxisAngle({0, 1, 0}, kPi / 2 - flight.pitch);
}
}  // namespace

FLIGHT LeadAt(float frame) {
    FLIGHT f;
    f.position = PathAt(frame);
    VEC3 ahead = PathAt(frame + 1) - PathAt(frame - 1 < 0 ? 0 : frame - 1);
    f.forward = Normalise(ahead);
    f.heading = std::atan2(f.forward.y, f.forward.x);
    f.pitch = std::asin(Clamp(f.forward.z, -1.0f, 1.0f));
    f.right = Normalise(Cross(f.forward, {0, 0, 1}));
    f.up = Cross(f.right, f.forward);
    return f;
}

VEC3 InFlight(const FLIGHT& flight, VEC3 offset) {
    return flight.position + flight.forward * offset.x + flight.right * offset.y + flight.up * offset.z;
}

// ---- the rockets ----

namespace {
const float kFlameLength = 15, kTrailLength = 520;

// Flame and trail hang from the bell's mouth, along -z.
const VEC3 kNozzle{0, 0, -1.6f};

// The flame: a cone from the nozzle back, white-hot at its root.
MESH Flame() {
    MESH m;
    Lathe(&m, {{0, -kFlameLength}, {0.9f, -kFlameLength * 0.6f}, {1.5f, -kFlameLength * 0.2f}, {1.2f, 0}}, 16,
          SURFACE("FLAME"));
    return m;
}

// The trail: a tube widening as the smoke spreads, closing at its far end;
// its side towards the sun lit.
MESH Trail(VEC3 light) {
    MESH m;
    std::vector<VEC2> profile;
    for (int i = 0; i <= 24; ++i) {
        float t = (float)i / 24;
        float radius = i == 24 ? 0 : 0.9f + 6.5f * std::pow(t, 0.7f) * (t > 0.9f ? (1 - t) * 10 : 1);
        profile.push_back({radius, -5 - t * kTrailLength});
    }
    Lathe(&m, profile, 16, SURFACE("TRAIL_LIT"));
    VEC3 towards = Normalise(light);
    PaintBy(&m, 0, [&](VEC3, VEC3 n) -> std::string { return Dot(n, towards) > -0.1f ? "TRAIL_LIT" : "TRAIL_SHADE"; });
    return m;
}

// The flame's flicker: its length and girth jump a little every few frames.
VECTORTRACK Flicker(uint32_t seed) {
    std::vector<VKEY> keys;
    RANDOM random(seed);
    for (int f = 0; f < kFrames; f += 3) {
        float length = random.Range(0.8f, 1.25f), girth = random.Range(0.9f, 1.12f);
        keys.push_back({(float)f, {girth, girth, length}, Corner()});
    }
    return VectorTrack(keys);
}

// A station (forward, right, up) in the formation dummy's own axes: its
// attitude turns the rocket model's +z forward, +x down and +y to the left.
VEC3 InDummy(VEC3 station) { return {-station.z, -station.y, station.x}; }

void AddRocket(SCENEBUILDER* scene, int formation, int n, const MESH& body, const MESH& flame, const MESH& trail) {
    std::string number = std::to_string(n + 1);
    OBJECTPLACE inFormation;
    inFormation.parent = formation;
    int rocket = scene->AddObject("ROCKET" + number, body, inFormation);
    std::vector<VKEY> positions;
    for (int f = 0; f <= kFrames; f += kKeyStep * 3) {
        // Each keeps its station loosely: a slow drift of a metre or two.
        VEC3 drift{1.5f * std::sin(f * 0.011f + (float)n * 2), 1.2f * std::sin(f * 0.017f + (float)n),
                   1.0f * std::sin(f * 0.013f + (float)n * 4)};
        positions.push_back({(float)std::min(f, kFrames - 1), InDummy(kStations[n] + drift)});
    }
    scene->Node(rocket).position = VectorTrack(positions);
    OBJECTPLACE behind;
    behind.parent = rocket;
    int fire = scene->AddObject("FLAME" + number, flame, behind);
    scene->Node(fire).position = Still(kNozzle);
    scene->Node(fire).scale = Flicker(91 + (uint32_t)n);
    int smoke = scene->AddObject("TRAIL" + number, trail, behind);
    scene->Node(smoke).position = Still(kNozzle);
}

// The formation: a dummy flying the lead's path and attitude; the rockets
// ride it at their stations.
int AddFormation(SCENEBUILDER* scene) {
    int formation = scene->AddDummy("FORMATION");
    std::vector<VKEY> positions;
    std::vector<QKEY> turns;
    for (int f = 0; f <= kFrames; f += kKeyStep) {
        float frame = (float)std::min(f, kFrames - 1);
        FLIGHT lead = LeadAt(frame);
        positions.push_back({frame, lead.position});
        turns.push_back({frame, Attitude(lead)});
    }
    scene->Node(formation).position = VectorTrack(positions);
    scene->Node(formation).rotation = RotationTrack(turns);
    return formation;
}
}  // namespace

void AddRockets(SCENEBUILDER* scene, VEC3 light) {
    // The light in the rockets' own axes, as they fly level on their way.
    QUAT level = Attitude(LeadAt(1100));
    VEC3 local = Rotate(QUAT{-level.x, -level.y, -level.z, level.w}, Normalise(light));
    MESH body = RocketModel(0, local), flame = Flame(), trail = Trail(local);
    int formation = AddFormation(scene);
    for (int n = 0; n < 3; ++n) AddRocket(scene, formation, n, body, flame, trail);
}

// ---- the camera ----

namespace {
// The chase, in the lead's frame (forward, right, up from its tail): where
// the camera is, where it looks, its fov and roll; eased from one to the next.
struct CHASEKEY {
    float frame;
    VEC3 eye, look;
    float fov, roll;
};
const CHASEKEY kChase[] = {
    {0, {-140, 10, 26}, {40, 0, -6}, 50, 0},
    {830, {-130, 8, 22}, {40, 0, -4}, 50, 0},
    {1000, {-75, 60, 16}, {20, -5, 0}, 52, -5},
    {1160, {-30, 115, 4}, {-15, -20, 0}, 55, -8},
    {1310, {-95, 65, -40}, {30, -5, 5}, 50, 4},
    {1480, {-230, 16, 36}, {250, 0, 0}, 32, 0},
    {(float)kFrames - 1, {-250, 16, 38}, {280, 0, 0}, 30, 0},
};

CHASEKEY ChaseAt(float frame) {
    size_t i = 0;
    while (i + 2 < sizeof(kChase) / sizeof(kChase[0]) && kChase[i + 1].frame <= frame) ++i;
    const CHASEKEY &a = kChase[i], &b = kChase[i + 1];
    float t = Smoothstep(a.frame, b.frame, frame);
    return {frame, Lerp(a.eye, b.eye, t), Lerp(a.look, b.look, t), Lerp(a.fov, b.fov, t), Lerp(a.roll, b.roll, t)};
}
}  // namespace

CAMERATRACKS Chase() {
    std::vector<VKEY> eyes, targets;
    std::vector<FKEY> fovs, rolls;
    for (int f = 0; f <= kFrames; f += kKeyStep) {
        float frame = (float)std::min(f, kFrames - 1);
        FLIGHT lead = LeadAt(frame);
        CHASEKEY k = ChaseAt(frame);
        eyes.push_back({frame, InFlight(lead, k.eye)});
        targets.push_back({frame, InFlight(lead, k.look)});
        fovs.push_back({frame, k.fov});
        rolls.push_back({frame, k.roll});
    }
    CAMERATRACKS tracks;
    tracks.position = VectorTrack(eyes);
    tracks.target = VectorTrack(targets);
    tracks.fov = FloatTrack(fovs);
    tracks.roll = FloatTrack(rolls);
    return tracks;
}

}  // namespace rokets
