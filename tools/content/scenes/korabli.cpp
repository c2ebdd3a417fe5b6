// korabli.3ds — ships leaving across the sea.
//
// Storyboard (40 frames a second, 169 to 218 s; the picture fades in from
// black during the first second, no fog, faces culled):
//   0     low over the swell behind the fisherman in his boat, who watches
//         three steamers under way a little ahead, smoke trailing, gulls
//         wheeling over him
//   ~500  the camera lifts and draws back; the ships gather speed northwards
//         towards the pale break in the clouds on the horizon
//   ~1200 high and far behind, the sea wide below, the fleet small
//   1960  the ships are shapes on the horizon under the light
// The sea is one object of 17,280 faces and one texture, its waves four
// shapes morphed in turn every 50 frames (a cycle of 200 frames, ten in the
// scene); each ship is a dummy sailing its path, carrying a pitching hull,
// two masts, a flag that ripples (four shapes morphed every 10 frames) and its
// smoke. Camera02 looks at the fisherman close: the still for "fisher.jpg".
#include "tools/content/scenes/korabli.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/content/geometry/implicit.h"
#include "tools/content/geometry/mapping.h"
#include "tools/content/geometry/primitives.h"
#include "tools/content/noise/noise.h"
#include "tools/content/scenes/fisher.h"
#include "tools/content/scenes/sea.h"
#include "tools/content/scenes/ship.h"
#include "tools/content/stage/scene_builder.h"
#include "tools/content/textures/patterns.h"

namespace {
const int kWaveCycle = 200;   // frames for the swell to run one wavelength
const int kFlagCycle = 40;    // frames for a flag's ripple
const int kGullBeat = 16;     // frames for a wingbeat
const VEC3 kBoat{-38, -52, 0};
const float kBoatHeading = 180;  // bow west: he faces north, towards the ships

const std::vector<SEAWAVE> kSwell = {
    {90, 120, 1.6f}, {65, 70, 0.9f}, {115, 46, 0.5f}, {80, 27, 0.25f}};

// ---- textures ----

COLOUR SkyColour(float angle, float elevation) {
    // Overcast steel blue under a heavy cloud deck; low in the north, where
    // the ships are going, a break in the clouds lets the light through.
    float e = elevation;
    COLOUR c = Mix(Hex(0x8A9CAC), Hex(0x5E7288), Smoothstep(0.0f, 12.0f, e));
    c = Mix(c, Hex(0x2E3E52), Smoothstep(12.0f, 70.0f, e));
    float off = std::fabs(std::remainder(angle - 90, 360.0f));
    float core = std::exp(-off * off / 260.0f) * std::exp(-(e - 2.5f) * (e - 2.5f) / 5.0f);
    float halo = std::exp(-off * off / 900.0f) * std::exp(-std::fabs(e - 2) / 5.0f);
    float x = angle / 360.0f * 24, y = std::max(e, 0.0f) / 5.0f;
    float cloud = Fbm2(x, y * 2.2f, 5, 901, 24, 0);
    // The deck thickens upwards; the gap over the horizon is widest at the break.
    float gap = Smoothstep(5.0f + 5 * halo, 1.0f, e);
    float cover = Smoothstep(-0.35f, 0.15f, cloud + 0.3f * Smoothstep(4.0f, 25.0f, e) - 0.9f * gap);
    COLOUR cloudy = Mix(Hex(0x3A475A), Hex(0x5A6A7C), 0.5f + 0.5f * Fbm2(x * 3, y * 6, 3, 902, 72, 0));
    float rim = Smoothstep(0.25f, -0.1f, cloud + 0.3f * Smoothstep(4.0f, 25.0f, e) - 0.9f * gap);
    cloudy = cloudy + Hex(0xE8D0A8) * (0.7f * halo * rim);
    c = Mix(c, cloudy, cover * Smoothstep(0.3f, 2.0f, e));
    c = c + Hex(0xFFF0D0) * (0.6f * core) + Hex(0xC8B8A0) * (0.3f * halo * (1 - cover));
    if (e < 0) c = Mix(Hex(0x3E566A), Hex(0x8A9CAA), Clamp(1 + e / 1.5f, 0.0f, 1.0f));
    return c;
}

CANVAS SkyHalf(float from, float lowest) {
    CANVAS sky(256, 256);
    sky.Paint([&](float u, float v) { return SkyColour(from + 180 * u, lowest + (90 - lowest) * v); });
    return sky;
}

// The sea: steel blue swell with lighter slopes facing the sky, foam on the
// crests. Soft, since far water is drawn without mipmaps.
CANVAS SeaTexture() {
    CANVAS sea(256, 256);
    sea.Paint([](float u, float v) {
        float big = Fbm2(u * 4, v * 4, 4, 911, 4);
        float warp = Fbm2(u * 3, v * 6, 3, 912, 3, 6);
        float crest = std::sin(2 * kPi * (v * 8 + 0.9f * warp));
        float fine = Fbm2(u * 16, v * 24, 3, 913, 16, 24);
        COLOUR c = Mix(Hex(0x1C3244), Hex(0x3E5A72), Clamp(0.5f + 0.6f * big, 0.0f, 1.0f));
        c = Mix(c, Hex(0x7890A4), Clamp(0.35f * crest + 0.25f * fine, 0.0f, 1.0f));
        float foam = Smoothstep(0.55f, 0.9f, 0.5f * crest + 0.6f * fine + 0.3f * big);
        return Mix(c, Hex(0xD4DEE2), 0.8f * foam);
    });
    return sea;
}

void PaintTextures(CONTENTSET* set) {
    const float lowest = -6;
    AddJpegTexture(set, "KRSKYN.JPG", SkyHalf(0, lowest));
    AddJpegTexture(set, "KRSKYS.JPG", SkyHalf(180, lowest));
    AddJpegTexture(set, "KRSEA.JPG", SeaTexture());
    CANVAS smoke(128, 128);
    smoke.Paint([](float u, float v) {
        float n = Fbm2(u * 4, v * 4, 5, 921, 4);
        return Mix(Hex(0x3E464E), Hex(0x8A949C), Clamp(0.5f + 0.8f * n, 0.0f, 1.0f));
    });
    VerticalLight(&smoke, 0.7f, 1.1f);
    AddJpegTexture(set, "KRSMOKE.JPG", smoke);
    CANVAS gull(32, 32);
    gull.Paint([](float u, float) {
        return u > 0.8f ? Hex(0x2A2C30) : Mix(Hex(0xE8ECEE), Hex(0xA0A8B0), u);
    });
    AddJpegTexture(set, "KRGULL.JPG", gull);
    SHIPPAINT fleet;
    PaintShipTextures(set, "KR", fleet);
    PaintFisherTextures(set, "KR", Hex(0xE8E4DC));
}

void AddMaterials(SCENEBUILDER* scene) {
    scene->AddMaterial("SKYN", "KRSKYN.JPG");
    scene->AddMaterial("SKYS", "KRSKYS.JPG");
    scene->AddMaterial("SEA", "KRSEA.JPG");
    scene->AddMaterial("SMOKE", "KRSMOKE.JPG");
    scene->AddMaterial("GULL", "KRGULL.JPG");
    AddShipMaterials(scene, "KR");
    AddFisherMaterials(scene, "KR");
}

// ---- the sea and the sky ----

SEAFAN Fan() {
    SEAFAN fan;
    fan.focus = {0, -2500};
    fan.nearDistance = 1000, fan.farDistance = 14500;
    return fan;
}

void AddSeaAndSky(SCENEBUILDER* scene) {
    MESH sky;
    const std::vector<float> rings = {-6, -1, 0, 1, 2.5f, 4.5f, 7, 10, 14, 19, 26, 35, 46, 60, 75};
    AddSkyDome(&sky, {0, -300, 0}, 16000, rings, 0, 180, 48, "SKYN");
    AddSkyDome(&sky, {0, -300, 0}, 16000, rings, 180, 180, 48, "SKYS");
    scene->AddStatic("SKY", sky);

    SEAFAN fan = Fan();
    int sea = scene->AddObject("SEA", SeaShape(fan, kSwell, 0));
    const char* shapes[4] = {"SEA", "SEAW2", "SEAW3", "SEAW4"};
    for (int k = 1; k < 4; ++k) scene->AddMorphTarget(shapes[k], SeaShape(fan, kSwell, 0.25f * k));
    W3DSTRACK<W3DSMORPHKEY>& morph = scene->Node(sea).morph;
    for (int f = 0, k = 0; f <= kKorabliFrames; f += kWaveCycle / 4, k = (k + 1) % 4)
        morph.keys.emplace_back((uint32_t)f, shapes[k]);
}

// ---- the fleet ----

// Pitching and rolling with the swell: a loop of one wave cycle.
ROTATIONTRACK Rocking(float pitch, float roll, float heading, int offset) {
    std::vector<QKEY> keys;
    for (int k = 0; k <= 4; ++k) {
        float a = 2 * kPi * (float)(k + offset) / 4;
        keys.push_back({(float)(k * kWaveCycle / 4),
                        Orientation(Radians(heading), Radians(pitch * std::sin(a)),
                                    Radians(roll * std::cos(a)))});
    }
    return RotationTrack(keys, TRACK_LOOPING);
}

MESH SmokeTrail() {
    // Puffs growing as they drift aft and to port on the wind, rising a little.
    FIELD trail = Sphere({0, 0, 0.5f}, 1.8f);
    for (int k = 1; k < 11; ++k) {
        float s = (float)k;
        VEC3 at{-3.2f * s, 4.2f * s, 1.2f * s - 0.03f * s * s};
        trail = SmoothUnion(trail, Sphere(at, 1.8f + 0.45f * s), 2.5f);
    }
    MESH m;
    Polygonise(&m, Roughen(trail, 1.2f, 4, 931), {-48, -8, -6}, {8, 56, 24}, 1.6f, SURFACE("SMOKE"));
    MapPlanar(&m, 0, {0, 0, 0}, {0, 1 / 30.0f, 0}, {0, 0, 1 / 16.0f});
    return m;
}

struct VOYAGE {
    std::vector<VEC3> path;
    float scale;  // of the steamer
    int phase;    // of its rocking and its flag
};

void AddFleet(SCENEBUILDER* scene) {
    SHIPMATERIALS look;
    look.light = {0.4f, -1, 0};  // the starboard side, which the camera sees, in the light
    SHIPPARTS steamer = Steamer(SHIPDESIGN(), look);
    MESH mast = Mast(30, 13, look.mast), smoke = SmokeTrail();
    const char* flags[4] = {"FLAGW1", "FLAGW2", "FLAGW3", "FLAGW4"};
    for (int k = 0; k < 4; ++k) scene->AddMorphTarget(flags[k], Flag(0.25f * k, look.flag));
    const VOYAGE voyages[3] = {
        {{{70, 380, 0}, {110, 1300, 0}, {200, 2500, 0}}, 1.0f, 0},
        {{{-150, 230, 0}, {-120, 1100, 0}, {-60, 2200, 0}}, 0.9f, 1},
        {{{-20, 90, 0}, {-25, 900, 0}, {-70, 2000, 0}}, 1.1f, 2},
    };
    for (int n = 0; n < 3; ++n) {
        const VOYAGE& v = voyages[n];
        std::string id = std::to_string(n + 1);
        int ship = scene->AddDummy("SHIP" + id);
        scene->Node(ship).position = PathTrack(v.path, 0, kKorabliFrames - 1, true, false);
        scene->Node(ship).rotation = HeadingsAlong(scene->Node(ship).position);
        scene->Node(ship).scale = Still({v.scale, v.scale, v.scale});
        // The hull pitches and rolls about its centre of weight, a little
        // above the waterline: the pivot, which its position holds in place.
        OBJECTPLACE onShip;
        onShip.parent = ship;
        onShip.pivot = {0, 0, 2};
        int hull = scene->AddObject("HULL" + id, steamer.body, onShip);
        scene->Node(hull).position = Still(onShip.pivot);
        scene->Node(hull).rotation = Rocking(1.2f, 2.2f, 0, v.phase);
        OBJECTPLACE onHull;
        onHull.parent = hull;
        int fore = scene->AddObject("FMAST" + id, mast, onHull);
        scene->Node(fore).position = Still(steamer.foreMast);
        int aft = scene->AddObject("AMAST" + id, mast, onHull);
        scene->Node(aft).position = Still(steamer.aftMast);
        OBJECTPLACE onMast;
        onMast.parent = aft;
        int flag = scene->AddObject("FLAG" + id, Flag(0.25f * v.phase, look.flag), onMast);
        scene->Node(flag).position = Still({-0.4f, 0, 30});
        for (int f = 0, k = v.phase; f <= kKorabliFrames; f += kFlagCycle / 4, k = (k + 1) % 4)
            scene->Node(flag).morph.keys.emplace_back((uint32_t)f, flags[k]);
        int plume = scene->AddObject("SMOKE" + id, smoke, onHull);
        scene->Node(plume).position = Still(steamer.funnelTop);
    }
}

// ---- the fisherman and the gulls ----

// The sea's height under a point at a frame: the morph blends the two wave
// shapes around it linearly.
float SwellAt(VEC2 p, float frame) {
    float quarter = (float)kWaveCycle / 4;
    float k = std::floor(frame / quarter), t = frame / quarter - k;
    return Lerp(SeaHeight(Fan(), kSwell, p, 0.25f * k), SeaHeight(Fan(), kSwell, p, 0.25f * (k + 1)), t);
}

void AddFisherman(SCENEBUILDER* scene) {
    int boat = scene->AddObject("BOAT", FisherBoat(FISHERMATERIALS()));
    // Riding the swell: keyed every few frames on the height of the water.
    std::vector<VKEY> heave;
    for (int f = 0; f <= kKorabliFrames; f += 10)
        heave.push_back({(float)f, kBoat + VEC3{0, 0, SwellAt({kBoat.x, kBoat.y}, (float)f) - 0.1f}});
    scene->Node(boat).position = VectorTrack(heave);
    scene->Node(boat).rotation = Rocking(3, 5, kBoatHeading, 3);
}

// A gull: a body and two wings, beating between two shapes. x ahead.
MESH Gull(float beat) {
    MESH m;
    AddSphere(&m, {0, 0, 0}, 0.3f, 8, 5, SURFACE("GULL", 0, 0, {0.1f, 0}), Scaling({2.2f, 0.8f, 0.8f}));
    float lift = 0.9f * beat;  // wingtip height: +up, -down
    for (int side = -1; side <= 1; side += 2) {
        VEC3 root0{0.35f, 0.15f * side, 0.05f}, root1{-0.25f, 0.15f * side, 0.05f};
        VEC3 elbow{0.1f, 1.0f * side, 0.15f + 0.4f * lift}, tip{-0.35f, 2.0f * side, 0.1f + lift};
        uint32_t a = m.AddVertex(root0, {0, 0}), b = m.AddVertex(root1, {0, 1});
        uint32_t c = m.AddVertex(elbow, {0.6f, 0.5f}), d = m.AddVertex(tip, {1, 0.5f});
        for (int face = 0; face < 2; ++face) {
            bool flip = (face == 1) != (side < 0);
            if (flip) m.AddTriangle(a, c, b, "GULL"), m.AddTriangle(b, c, d, "GULL");
            else m.AddTriangle(a, b, c, "GULL"), m.AddTriangle(b, d, c, "GULL");
        }
    }
    return m;
}

void AddGulls(SCENEBUILDER* scene) {
    scene->AddMorphTarget("GULLUP", Gull(1));
    scene->AddMorphTarget("GULLDN", Gull(-0.6f));
    struct CIRCLE {
        VEC3 centre;
        float radius, turns;
        int beatOffset;
    };
    const CIRCLE circles[3] = {{kBoat + VEC3{8, 30, 16}, 22, 7, 0},
                               {kBoat + VEC3{-10, 45, 24}, 30, -5, 5},
                               {{-60, 160, 30}, 40, 6, 11}};
    for (int n = 0; n < 3; ++n) {
        const CIRCLE& c = circles[n];
        std::string id = std::to_string(n + 1);
        int ring = scene->AddDummy("GRING" + id);
        scene->Node(ring).position = Still(c.centre);
        scene->Node(ring).rotation = Spin(0, kKorabliFrames - 1, {0, 0, 1}, c.turns);
        OBJECTPLACE onRing;
        onRing.parent = ring;
        int gull = scene->AddObject("GULL" + id, Gull(0), onRing);
        bool left = c.turns > 0;
        scene->Node(gull).position = Still({c.radius, 0, 0});
        scene->Node(gull).rotation = RotationTrack(
            {{0, Orientation(Radians(left ? 90 : -90), 0, Radians(left ? -22 : 22))}});
        for (int f = 0, k = c.beatOffset; f <= kKorabliFrames; f += kGullBeat / 2, ++k) {
            W3DSSPLINE smooth;
            smooth.easeFrom = 0.5f, smooth.easeTo = 0.5f;
            scene->Node(gull).morph.keys.emplace_back((uint32_t)f, k % 2 ? "GULLDN" : "GULLUP", smooth);
        }
    }
}

// ---- cameras ----

// Keyed on the fleet: at each key the three ships lie within the frame.
CAMERATRACKS Departure() {
    return CameraMove({{{-50, -82, 5}, {-15, 200, 14}, 0, 50, 0},
                       {{280, 230, 32}, {-103, 551, 10}, 500, 60, -1.5f},
                       {{260, 640, 28}, {-41, 1039, 12}, 1000, 56, 1},
                       {{110, 1060, 40}, {-2, 1547, 15}, 1500, 48, 0},
                       {{40, 1250, 18}, {40, 2500, 25}, kKorabliFrames - 1, 36, 0}},
                      0, kKorabliFrames - 1);
}

// Close on the fisherman, from ahead of him: the still for "fisher.jpg".
CAMERATRACKS FisherView() {
    return CameraMove({{kBoat + VEC3{-6.5f, -4.5f, 1.3f}, kBoat + VEC3{1, 3, 1.9f}, 0, 45, 0}}, 0, 0);
}
}  // namespace

void BuildKorabli(CONTENTSET* set) {
    PaintTextures(set);
    SCENEBUILDER scene("korabli.3ds");
    AddMaterials(&scene);
    AddSeaAndSky(&scene);
    AddFleet(&scene);
    AddFisherman(&scene);
    AddGulls(&scene);
    scene.AddCamera("Camera01", Departure());
    scene.AddCamera("Camera02", FisherView());
    scene.AddOmniLight("Break", {0, 12000, 1200}, {1, 0.95f, 0.85f});
    scene.SetFrames(kKorabliFrames);
    scene.AddTo(set);
}
