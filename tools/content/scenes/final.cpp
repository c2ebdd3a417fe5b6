// final.3ds — the shore at dawn, after everything.
//
// Storyboard (40 frames a second, 232.1 to 244 s; blue-grey fog from 10 to
// 2,400, no lighting, faces culled, the frame cleared to black; the sky is a
// dome beyond the fog's end, so it takes the fog's colour):
//   0     low over calm water beside the pier: the fisherman in his boat,
//         moored, the sun just clearing the haze ahead
//   0-479 the camera rises and draws back slowly over the pier and the beach:
//         the bay opens, the lighthouse on its headland still turning its
//         beam, the broken city across the water grey in the fog, the sun
//         climbing
// The lighthouse lamp turns four times (one key); the boat is saved with its
// own local frame; an omni light for the sun and a spot in the lantern.
#include "tools/content/scenes/final.h"

#include <cmath>
#include <string>

#include "tools/content/geometry/paint.h"
#include "tools/content/geometry/primitives.h"
#include "tools/content/geometry/sweep.h"
#include "tools/content/geometry/terrain.h"
#include "tools/content/noise/noise.h"
#include "tools/content/scenes/fisher.h"
#include "tools/content/scenes/sea.h"
#include "tools/content/stage/scene_builder.h"
#include "tools/content/textures/patterns.h"

namespace {
const COLOUR kFog{0.3f, 0.3f, 0.45f};
const VEC3 kLighthouse{560, 620, 0};
const VEC3 kBoat{25, -9, 0};
const VEC3 kSunRise{1050, 120, -30}, kSunUp{1050, 120, 70};

// ---- textures ----

void PaintTextures(CONTENTSET* set) {
    CANVAS sea(256, 256);
    sea.Paint([](float u, float v) {
        float streak = Fbm2(u * 2, v * 24, 4, 1201, 2, 24);
        float glint = Smoothstep(0.35f, 0.7f, Fbm2(u * 8, v * 32, 3, 1202, 8, 32));
        COLOUR c = Mix(Hex(0x3A4258), Hex(0x5A6078), Clamp(0.5f + 0.8f * streak, 0.0f, 1.0f));
        return Mix(c, Hex(0xC8A898), 0.45f * glint);  // the dawn caught on the ripples
    });
    AddJpegTexture(set, "FNSEA.JPG", sea);
    AddJpegTexture(set, "FNSAND.JPG", NoiseTexture(128, 128, Hex(0x7A7068), Hex(0x9A8E80), 4, 5, 1203));
    AddJpegTexture(set, "FNGRASS.JPG", NoiseTexture(128, 128, Hex(0x3E4438), Hex(0x6A6850), 6, 5, 1204));
    TERRAINSTYLE rock;
    rock.low = Hex(0x3A3A40), rock.middle = Hex(0x54545C), rock.high = Hex(0x70707A), rock.rock = 0.8f;
    AddJpegTexture(set, "FNROCK.JPG", Terrain(rock));
    CANVAS wood(64, 64);
    wood.Paint([](float u, float v) {
        return Mix(Hex(0x2E2824), Hex(0x5A4C40), 0.5f + 0.5f * Fbm2(u * 2, v * 16, 3, 1205, 2, 16));
    });
    AddJpegTexture(set, "FNWOOD.JPG", wood);
    // The lighthouse: white with two red bands, lit from the dawn on one side (u).
    CANVAS tower(128, 128);
    tower.Paint([](float u, float v) {
        COLOUR c = (v > 0.3f && v < 0.45f) || (v > 0.7f && v < 0.85f) ? Hex(0x8A3A30) : Hex(0xC8C4BC);
        float side = 0.45f + 0.55f * (0.5f + 0.5f * std::cos(2 * kPi * (u - 0.05f)));
        return c * side * (0.9f + 0.1f * Fbm2(u * 4, v * 8, 3, 1206, 4, 8));
    });
    AddJpegTexture(set, "FNTOWER.JPG", tower);
    CANVAS lamp(32, 32, Hex(0xFFF0C0));
    AddJpegTexture(set, "FNLAMP.JPG", lamp);
    // The beam: bright at the lamp (v = 0), fading along its length.
    CANVAS beam(16, 64);
    beam.Paint([](float, float v) { return Mix(Hex(0xFFF4D0), kFog, Smoothstep(0.0f, 0.9f, std::sqrt(v))); });
    AddJpegTexture(set, "FNBEAM.JPG", beam);
    // The sun and the glow round it, fading to the fog's own colour at the edge.
    CANVAS sun(128, 128);
    sun.Paint([](float u, float v) {
        float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
        COLOUR glow = Mix(Hex(0xFFE8C0), Hex(0xE89A70), Smoothstep(0.08f, 0.35f, d));
        return Mix(d < 0.1f ? Hex(0xFFFCF0) : glow, kFog, Smoothstep(0.3f, 1.0f, d));
    });
    AddJpegTexture(set, "FNSUN.JPG", sun);
    AddJpegTexture(set, "FNSKY.JPG", CANVAS(8, 8, kFog));
    // The haze along the horizon, warm under the sun, the fog's colour at the rim.
    CANVAS haze(256, 64);
    haze.Paint([](float u, float v) {
        float d = std::hypot((u - 0.6f) * 2.2f, v * 1.5f);  // centred behind the sun
        return Mix(Mix(Hex(0xFFC8A0), Hex(0xB08498), Smoothstep(0.0f, 0.5f, d)), kFog, Smoothstep(0.3f, 1.0f, d));
    });
    AddJpegTexture(set, "FNHAZE.JPG", haze);
    FACADESTYLE ruin;
    ruin.wall = Hex(0x4A4A54), ruin.glass = Hex(0x141418), ruin.litShare = 0.04f, ruin.dirt = 0.6f;
    ruin.reflection = Hex(0x3A3A48);
    AddJpegTexture(set, "FNRUIN_L.JPG", Facade(ruin));
    ruin.light = 0.6f, ruin.lightTint = Hex(0x8A8AB0);
    AddJpegTexture(set, "FNRUIN_S.JPG", Facade(ruin));
    PaintFisherTextures(set, "FN", Hex(0xE8C8B0));
}

void AddMaterials(SCENEBUILDER* scene) {
    const char* names[][2] = {{"SEA", "FNSEA.JPG"},     {"SAND", "FNSAND.JPG"},   {"GRASS", "FNGRASS.JPG"},
                              {"ROCK", "FNROCK.JPG"},   {"WOOD", "FNWOOD.JPG"},   {"TOWER", "FNTOWER.JPG"},
                              {"LAMP", "FNLAMP.JPG"},   {"BEAM", "FNBEAM.JPG"},   {"SUN", "FNSUN.JPG"},
                              {"SKY", "FNSKY.JPG"},     {"HAZE", "FNHAZE.JPG"}, {"RUIN_L", "FNRUIN_L.JPG"}, {"RUIN_S", "FNRUIN_S.JPG"}};
    for (auto& n : names) scene->AddMaterial(n[0], n[1]);
    AddFisherMaterials(scene, "FN");
}

// ---- the set ----

// The beach rising westwards behind the pier and the headland under the
// lighthouse; everything below the water is hidden by the sea.
float Land(float x, float y) {
    static const HEIGHTFUNCTION dunes = NoiseHeight(1211, 300, 10, 4);
    static const HEIGHTFUNCTION crags = RidgeHeight(1212, 220, 70, 5);
    float beach = (-120 - x) * 0.07f + dunes(x, y);
    float d = std::hypot(x - kLighthouse.x, y - kLighthouse.y);
    float headland = 62 * (1 - Smoothstep(60.0f, 420.0f, d)) + 0.5f * crags(x, y) * (1 - Smoothstep(100.0f, 450.0f, d)) - 8;
    return std::fmax(std::fmax(beach, headland), -12.0f);
}

MESH Shore() {
    MESH m;
    size_t first = m.triangles.size();
    AddGrid(&m, {-1400, -1000, 0}, 2400, 2400, 120, 120, SURFACE("SAND", 60, 60), Land);
    PaintByHeight(&m, first, {{-100, "SAND"}, {9, "GRASS"}, {45, "ROCK"}}, "ROCK", 0.7f);
    // The pier: a deck on posts from the beach out into the water.
    AddBox(&m, {-160, -3, 2.6f}, {60, 3, 3.2f}, SURFACE("WOOD", 6, 6), BOX_ALL);
    for (float x = -150; x <= 60; x += 15)
        for (float y : {-2.6f, 2.6f}) AddCylinder(&m, {x, y, -4}, 0.35f, 0.35f, 8, 6, SURFACE("WOOD", 0, 4), false);
    // The lighthouse: a tapering tower, a gallery and the lantern.
    VEC3 foot{kLighthouse.x, kLighthouse.y, Land(kLighthouse.x, kLighthouse.y) - 2};
    Lathe(&m, {{15, 0}, {13, 40}, {10, 88}, {10, 90}}, 20, SURFACE("TOWER"), Translation(foot));
    AddCylinder(&m, foot + VEC3{0, 0, 90}, 13, 13, 2.4f, 20, SURFACE("WOOD", 0, 2));
    AddCylinder(&m, foot + VEC3{0, 0, 92.4f}, 6.4f, 6.4f, 10, 12, SURFACE("LAMP"), false);
    AddCone(&m, foot + VEC3{0, 0, 102.4f}, 8, 8, 12, SURFACE("WOOD", 0, 2));
    // The haze over the horizon behind the sun, facing back along the bay.
    // (Its mapping stays off the texture's edges, where sampling wraps round.)
    // Close behind the sun, so that the fog leaves it half its colour; clear
    // of the city to the south.
    uint32_t a = m.AddVertex({1150, 900, -40}, {0.02f, 0.02f}), b = m.AddVertex({1150, -300, -40}, {0.98f, 0.02f});
    uint32_t c = m.AddVertex({1150, -300, 260}, {0.98f, 0.98f}), d = m.AddVertex({1150, 900, 260}, {0.02f, 0.98f});
    m.AddQuad(a, b, c, d, "HAZE");
    return m;
}

// The broken city across the bay: blocks with their tops torn off, grey in the fog.
MESH Ruins() {
    MESH m;
    RANDOM random(1221);
    for (int n = 0; n < 26; ++n) {
        VEC3 at{random.Range(950, 1700), random.Range(-1100, -350), -2};
        float w = random.Range(40, 90), d = random.Range(40, 90), h = random.Range(40, 150);
        size_t first = m.triangles.size();
        AddBox(&m, at, at + VEC3{w, d, h}, SURFACE("RUIN_L", 64, 64), SURFACE("RUIN_S", 40, 40), BOX_OPEN_BOTTOM);
        // A jagged break: the top's corners pulled down unevenly.
        for (size_t t = first; t < m.triangles.size(); ++t)
            for (uint32_t v : m.triangles[t].v) {
                VEC3& p = m.vertices[v].position;
                if (p.z > at.z + h - 0.5f) p.z -= 25 * HashUnit((int)p.x, (int)p.y, n, 1222);
            }
        PaintByFacing(&m, first, FACING{"RUIN_S", "RUIN_S", "RUIN_L", "RUIN_S", {1, 0.2f, 0}});
    }
    return m;
}

MESH Sea() {
    SEAFAN fan;
    fan.focus = {-1800, 0}, fan.heading = 0, fan.halfAngle = 70;
    fan.nearDistance = 1500, fan.farDistance = 5200;
    fan.columns = 60, fan.rows = 40, fan.tile = 120;
    return SeaShape(fan, {{10, 90, 0.25f}, {-30, 50, 0.12f}}, 0);
}

void AddLamp(SCENEBUILDER* scene) {
    // Two beams from the lantern, turning four times while we watch.
    VEC3 lantern{kLighthouse.x, kLighthouse.y, Land(kLighthouse.x, kLighthouse.y) - 2 + 97};
    int turner = scene->AddDummy("LAMPTURN");
    scene->Node(turner).position = Still(lantern);
    scene->Node(turner).rotation = Spin(0, kFinalFrames - 1, {0, 0, 1}, 4);
    MESH beams;
    for (float side : {1.0f, -1.0f})
        AddCylinder(&beams, {0, 0, 0}, 2.5f, 22, 260, 10, SURFACE("BEAM"), false, nullptr,
                    Rotation({0, 1, 0}, side * Radians(88)));
    OBJECTPLACE onTurner;
    onTurner.parent = turner;
    scene->AddObject("BEAMS", beams, onTurner);
    scene->AddSpotLight("Lantern", lantern, lantern + VEC3{400, 0, -5}, {1, 0.95f, 0.8f}, 8, 20);
}

void AddBoatAndSun(SCENEBUILDER* scene) {
    // The boat moored along the pier, saved with its own frame (turned to
    // lie along the pier, bow to the sea).
    OBJECTPLACE moored;
    moored.writeLocalFrame = true;
    moored.frame = Then(Rotation({0, 0, 1}, Radians(8)), Translation(kBoat));
    int boat = scene->AddObject("BOAT", FisherBoat(FISHERMATERIALS()), moored);
    scene->Node(boat).rotation = RotationTrack({{0, AxisAngle({0, 0, 1}, Radians(8))}});
    std::vector<VKEY> bob;
    for (int f = 0; f <= kFinalFrames; f += 60)
        bob.push_back({(float)f, kBoat + VEC3{0, 0, 0.12f * std::sin((float)f * 0.05f) - 0.05f}});
    scene->Node(boat).position = VectorTrack(bob);
    // The sun: a disc facing back along the bay, climbing through the haze.
    MESH disc;
    uint32_t centre = disc.AddVertex({0, 0, 0}, {0.5f, 0.5f});
    const int rim = 24;
    for (int k = 0; k <= rim; ++k) {
        float a = 2 * kPi * (float)k / rim;
        disc.AddVertex({0, -30 * std::cos(a), 30 * std::sin(a)}, {0.5f + 0.1f * std::cos(a), 0.5f + 0.1f * std::sin(a)});
    }
    for (uint32_t k = 1; k <= (uint32_t)rim; ++k) disc.AddTriangle(centre, k, k + 1, "SUN");
    int sun = scene->AddObject("SUN", disc);
    // Slow off the horizon, then climbing: a middle key biased towards what
    // follows, eased out of the first.
    W3DSSPLINE lifting = Tcb(0.2f, 0, 0.5f);
    W3DSSPLINE leaving = Rest();
    leaving.easeFrom = 0.6f;
    scene->Node(sun).position = VectorTrack({{0, kSunRise, leaving},
                                             {kFinalFrames * 0.45f, Lerp(kSunRise, kSunUp, 0.3f), lifting},
                                             {(float)kFinalFrames - 1, kSunUp, Rest()}});
    scene->AddOmniLight("Sun", kSunUp, {1, 0.85f, 0.7f});
}

CAMERATRACKS Dawn() {
    return CameraMove({{{2, -21, 4}, {200, 25, 10}, 0, 50, 0},
                       {{-120, -70, 45}, {260, 40, 14}, -1, 55, 0},
                       {{-330, -90, 115}, {320, 40, 8}, kFinalFrames - 1, 62, 0}},
                      0, kFinalFrames - 1);
}
}  // namespace

void BuildFinal(CONTENTSET* set) {
    PaintTextures(set);
    SCENEBUILDER scene("final.3ds");
    AddMaterials(&scene);
    MESH sky;
    AddSkyDome(&sky, {0, 0, 0}, 3000, {-10, 10, 40, 70}, 0, 360, 16, "SKY");
    scene.AddStatic("SKY", sky);
    scene.AddStatic("SEA", Sea());
    scene.AddStatic("SHORE", Shore());
    scene.AddStatic("RUINS", Ruins());
    AddLamp(&scene);
    AddBoatAndSun(&scene);
    scene.AddCamera("Camera01", Dawn());
    scene.SetFrames(kFinalFrames);
    scene.AddTo(set);
}
