// ribka.3ds — fish in blue-green water, under the skull.
//
// Storyboard (20 frames a second, 220 to 232 s; teal fog from 10 to 1,700,
// light 1 tinting every face alike, faces culled; "skull.jpg" is added over
// the whole frame, so the upper middle of the picture belongs to the skull):
//   0     near the sandy bottom, looking along it: the wreck of one of the
//         steamers lies on its side to the right, weed growing from it; the
//         fisherman's line comes down through the water to a baited hook
//   0-249 a school of fish swims in from the right, tails beating, past the
//         line; the camera glides forward and pans left with them
// Light lives in the textures: caustics on the sand and the wreck, a bright
// rippled surface overhead, fish darker on the back and silver below.
// The effect's light sits at the eye and lights an object only where its one
// normal (the file's north, turned by its node) faces the eye: so the scene is
// laid out and then turned half round, the camera looking south, and no node
// is turned (headings and tilts are built into the meshes).
#include "tools/content/scenes/ribka.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/content/geometry/implicit.h"
#include "tools/content/geometry/mapping.h"
#include "tools/content/geometry/primitives.h"
#include "tools/content/geometry/terrain.h"
#include "tools/content/noise/noise.h"
#include "tools/content/scenes/baked_light.h"
#include "tools/content/scenes/ship.h"
#include "tools/content/stage/scene_builder.h"
#include "tools/content/textures/patterns.h"

namespace {
const VEC3 kDown{0.15f, 0.1f, 1};   // where the light comes from: the surface
const float kSurface = 420;
const VEC3 kWreck{150, 90, 0};
const VEC3 kHook{-30, 40, 62};
const int kTailBeat = 12;  // frames

// The layout below is drawn looking north, then turned half round about the
// vertical so that the camera looks south into the light.
const AFFINE kTurn = Rotation({0, 0, 1}, kPi);
VEC3 Turned(VEC3 p) { return kTurn.Point(p); }

// ---- textures ----

// Caustics: the bright net the surface's ripples throw on the bottom.
float Caustic(float u, float v, int cells, uint32_t seed) {
    CELLDISTANCE c = CellNoise2(u * (float)cells, v * (float)cells, seed, cells);
    return std::pow(Clamp(1 - (c.second - c.nearest) * 3.0f, 0.0f, 1.0f), 3.0f);
}

void PaintTextures(CONTENTSET* set) {
    CANVAS sand(256, 256);
    sand.Paint([](float u, float v) {
        float ripple = std::sin(2 * kPi * (v * 14 + 0.8f * Fbm2(u * 3, v * 3, 3, 1101, 3)));
        float grain = Fbm2(u * 32, v * 32, 2, 1102, 32);
        COLOUR c = Mix(Hex(0x5E6E58), Hex(0x8E9A7C), 0.5f + 0.3f * ripple + 0.2f * grain);
        return c + Hex(0x70C0B0) * (0.55f * Caustic(u, v, 5, 1103));
    });
    AddJpegTexture(set, "RBSAND.JPG", sand);
    TERRAINSTYLE rock;
    rock.low = Hex(0x2E3A36), rock.middle = Hex(0x46524A), rock.high = Hex(0x5E6A5C);
    rock.rock = 0.7f;
    CANVAS stone = Terrain(rock);
    stone.Layer([](float, float) { return Hex(0x60B0A0); }, [](float u, float v) { return 0.35f * Caustic(u, v, 4, 1104); });
    AddJpegTexture(set, "RBROCK.JPG", stone);
    // The surface seen from below: bright ripples where the sky shows.
    CANVAS surface(256, 256);
    surface.Paint([](float u, float v) {
        float c = Caustic(u, v, 6, 1105);
        float n = Fbm2(u * 4, v * 4, 4, 1106, 4);
        return Mix(Hex(0x5A8A88), Hex(0xC8F0E8), Clamp(0.4f + 0.5f * n + 0.6f * c, 0.0f, 1.0f));
    });
    AddJpegTexture(set, "RBSURF.JPG", surface);
    // Weed: dark at the foot, lighter and yellower towards the tips (v up).
    CANVAS weed(64, 128);
    weed.Paint([](float u, float v) {
        float vein = 0.8f + 0.2f * std::cos(2 * kPi * u * 3);
        return Mix(Hex(0x18302A), Hex(0x6A8A48), Smoothstep(0.0f, 1.0f, v)) * vein *
               (0.85f + 0.15f * Fbm2(u * 2, v * 8, 3, 1107, 2, 8));
    });
    AddJpegTexture(set, "RBWEED.JPG", weed);
    // The fish, a shade ramp (see MapByLight): u from belly (0) to back (1),
    // v along the body: a silver belly, a barred green back, a dark stripe.
    CANVAS fish(128, 64);
    fish.Paint([](float u, float v) {
        // Warm: the water's light turns everything towards violet.
        COLOUR belly = Hex(0xE0DCB0), flank = Hex(0x98A868), back = Hex(0x34502C);
        COLOUR c = u < 0.45f ? Mix(belly, flank, Smoothstep(0.15f, 0.45f, u))
                             : Mix(flank, back, Smoothstep(0.5f, 0.85f, u));
        float bar = 0.5f + 0.5f * std::sin(2 * kPi * v * 7);
        if (u > 0.55f) c = c * (0.75f + 0.25f * bar);
        if (std::fabs(u - 0.52f) < 0.04f) c = c * 0.6f;
        float scale = CellNoise2(u * 24, v * 32, 1108, 0).nearest;
        return c * (0.85f + 0.3f * scale);
    });
    AddJpegTexture(set, "RBFISH.JPG", fish);
    AddJpegTexture(set, "RBLINE.JPG", NoiseTexture(16, 16, Hex(0xB0C0B8), Hex(0xD8E4DC), 1, 2, 1109));
    AddJpegTexture(set, "RBHOOK.JPG", NoiseTexture(16, 16, Hex(0x50585C), Hex(0x9AA4A8), 1, 2, 1110));
    SHIPPAINT wreck;
    wreck.hull = Hex(0x2E3A34), wreck.house = Hex(0x6A7468), wreck.funnel = Hex(0x4A4A38);
    wreck.light = Hex(0xB8E0D4), wreck.shade = Hex(0x40605C);
    wreck.rust = 0.8f;
    PaintShipTextures(set, "RB", wreck);
}

void AddMaterials(SCENEBUILDER* scene) {
    const char* names[][2] = {{"SAND", "RBSAND.JPG"}, {"ROCK", "RBROCK.JPG"}, {"SURF", "RBSURF.JPG"},
                              {"WEED", "RBWEED.JPG"}, {"FISH", "RBFISH.JPG"}, {"LINE", "RBLINE.JPG"},
                              {"HOOK", "RBHOOK.JPG"}};
    for (auto& n : names) scene->AddMaterial(n[0], n[1]);
    AddShipMaterials(scene, "RB");
}

// ---- the set ----

MESH Bottom() {
    MESH m;
    HEIGHTFUNCTION dunes = NoiseHeight(1121, 500, 28, 4);
    size_t first = m.triangles.size();
    AddGrid(&m, {-1600, -1200, 0}, 3200, 3200, 72, 72, SURFACE("SAND", 120, 120), dunes);
    PaintByHeight(&m, first, {{-100, "SAND"}}, "ROCK", 0.8f);
    // Boulders half buried in the sand.
    RANDOM random(1122);
    for (int n = 0; n < 14; ++n) {
        VEC3 at{random.Range(-700, 700), random.Range(-100, 900), 0};
        if (std::fabs(at.x - kWreck.x) < 160 && std::fabs(at.y - kWreck.y) < 120) continue;
        at.z = dunes(at.x, at.y) - 4;
        float r = random.Range(10, 28);
        first = m.triangles.size();
        Polygonise(&m, Roughen(Ellipsoid(at, {r * 1.3f, r, r * 0.7f}), r * 0.25f, r * 0.6f, 1123 + n),
                   at - VEC3{r * 2, r * 2, r}, at + VEC3{r * 2, r * 2, r * 1.2f}, r * 0.3f,
                   SURFACE("ROCK", 40, 40));
    }
    // The surface overhead, facing down.
    first = m.triangles.size();
    AddGrid(&m, {-1600, -1200, kSurface}, 3200, 3200, 8, 8, SURFACE("SURF", 260, 260));
    FlipWinding(&m, first);
    Transform(&m, kTurn);
    return m;
}

// A strand of weed: a ribbon swaying up from its foot, both sides drawn.
void AddWeed(MESH* m, VEC3 foot, float height, float width, float lean, uint32_t seed) {
    const int steps = 8;
    uint32_t first = (uint32_t)m->vertices.size();
    float turn = HashUnit((int)seed, 1, 2, 1124) * 2 * kPi;
    VEC3 across{std::cos(turn) * width, std::sin(turn) * width, 0};
    for (int i = 0; i <= steps; ++i) {
        float t = (float)i / steps;
        VEC3 sway{lean * t * t, 0.4f * lean * std::sin(3 * t + (float)seed), height * t};
        VEC3 centre = foot + sway;
        float narrow = 1 - 0.7f * t;
        m->AddVertex(centre - across * narrow, {0, t});
        m->AddVertex(centre + across * narrow, {1, t});
    }
    for (uint32_t i = 0; i < (uint32_t)steps; ++i) {
        uint32_t a = first + 2 * i, b = a + 1, c = a + 3, d = a + 2;
        m->AddQuad(a, b, c, d, "WEED");
        m->AddQuad(a, d, c, b, "WEED");
    }
}

MESH Weeds() {
    MESH m;
    RANDOM random(1125);
    // Clumps on the bottom, and weed grown over the wreck.
    for (int clump = 0; clump < 16; ++clump) {
        VEC3 at{random.Range(-450, 450), random.Range(-120, 500), -2};
        if (clump < 5) at = kWreck + VEC3{random.Range(-40, 40), random.Range(-15, 15), 4};
        int strands = 4 + random.Int(5);
        for (int s = 0; s < strands; ++s)
            AddWeed(&m, at + VEC3{random.Range(-8, 8), random.Range(-8, 8), 0}, random.Range(25, 70),
                    random.Range(1.2f, 2.5f), random.Range(-12, 12), (uint32_t)(clump * 16 + s));
    }
    Transform(&m, kTurn);
    return m;
}

// Lighting is on in this scene and the drawing sends no normals, so every
// face takes the tint of the one normal OpenGL holds, turned by its object's
// rotation: objects that keep their node unrotated (or nearly) are tinted
// alike. So the wreck's tilt and the fish's heading are built into their
// meshes, not given to their nodes.
void AddWreck(SCENEBUILDER* scene) {
    // The steamer on its side in the sand, its masts broken off. Saved as a
    // modelling package saves objects: world vertices and its local frame.
    SHIPDESIGN design;
    SHIPMATERIALS look;
    look.light = {0, 0.3f, 1};  // light from the surface, in the ship's axes before the tilt
    SHIPPARTS hulk = Steamer(design, look);
    AddCylinder(&hulk.body, hulk.foreMast, 0.45f, 0.35f, 9, 8, SURFACE(look.mast, 0, 8), true);
    AddCylinder(&hulk.body, hulk.aftMast, 0.45f, 0.35f, 14, 8, SURFACE(look.mast, 0, 8), true);
    QUAT lying = Orientation(Radians(150), Radians(12), Radians(-32));
    AFFINE tilt;
    tilt.X = Rotate(lying, {1, 0, 0}), tilt.Y = Rotate(lying, {0, 1, 0}), tilt.Z = Rotate(lying, {0, 0, 1});
    Transform(&hulk.body, Then(tilt, kTurn));
    OBJECTPLACE place;
    place.writeLocalFrame = true;
    place.frame = Translation(Turned(kWreck));
    int wreck = scene->AddObject("WRECK", hulk.body, place);
    scene->Node(wreck).position = Still(Turned(kWreck));
}

// ---- the fish ----

// A fish 12 long heading east (+x; west once the scene is turned); bend (-1
// to 1) swings its tail to one side or the other.
MESH Fish(float bend) {
    FIELD body = Ellipsoid({0.8f, 0, 0}, {4.1f, 1.1f, 1.8f});
    body = SmoothUnion(body, Capsule({-2.2f, 0, 0}, {-4.1f, 0, 0}, 0.42f), 0.8f);      // the tail's root
    body = SmoothUnion(body, Ellipsoid({-5.0f, 0, 0.85f}, {1.1f, 0.36f, 1.05f}), 0.35f); // a forked tail
    body = SmoothUnion(body, Ellipsoid({-5.0f, 0, -0.85f}, {1.1f, 0.36f, 1.05f}), 0.35f);
    body = SmoothUnion(body, Ellipsoid({0.2f, 0, 1.75f}, {1.5f, 0.3f, 0.75f}), 0.4f);  // back fin
    MESH m;
    Polygonise(&m, body, {-6.6f, -1.6f, -2.4f}, {5.4f, 1.6f, 2.8f}, 0.4f, SURFACE("FISH"));
    MapByLight(&m, 0, kDown, 0.2f, {1 / 12.0f, 0, 0});
    for (MESHVERTEX& v : m.vertices) {
        float behind = std::fmax(0.0f, -0.5f - v.position.x) / 5.5f;
        v.position.y += bend * 2.2f * behind * behind;
        v.position.x -= std::fabs(bend) * 0.3f * behind * behind;
    }
    return m;
}

void AddSchool(SCENEBUILDER* scene) {
    scene->AddMorphTarget("FISHL", Fish(1));
    scene->AddMorphTarget("FISHR", Fish(-1));
    MESH fish = Fish(0);
    int school = scene->AddDummy("SCHOOL");
    scene->Node(school).position =
        PathTrack({Turned({230, -60, 70}), Turned({100, -95, 64}), Turned({-40, -85, 58}), Turned({-170, -40, 66})},
                  0, kRibkaFrames - 1, false, false);
    RANDOM random(1131);
    for (int n = 0; n < 18; ++n) {
        std::string id = (n < 9 ? "FISH0" : "FISH") + std::to_string(n + 1);
        OBJECTPLACE inSchool;
        inSchool.parent = school;
        int f = scene->AddObject(id, fish, inSchool);
        VEC3 at{random.Range(-90, 90), random.Range(-50, 50), random.Range(-30, 30)};
        // Each drifts a little within the school, out of step with the others.
        float phase = random.Range(0, 2 * kPi), drift = random.Range(3, 7);
        std::vector<VKEY> keys;
        for (int k = 0; k <= 5; ++k) {
            float a = phase + (float)k * 1.3f;
            keys.push_back({(float)(k * 50), at + VEC3{drift * std::cos(a), drift * std::sin(a), 0.5f * drift * std::sin(2 * a)}});
        }
        scene->Node(f).position = VectorTrack(keys);
        float size = random.Range(1.5f, 2.2f);
        scene->Node(f).scale = Still({size, size, size});
        scene->Node(f).rotation = RotationTrack({{0, Orientation(random.Range(-0.15f, 0.15f), random.Range(-0.08f, 0.08f))}});
        // The tail beats from side to side, easing at each end of its swing.
        int offset = random.Int(kTailBeat);
        W3DSSPLINE swing;
        swing.easeFrom = 0.6f, swing.easeTo = 0.6f;
        for (int k = 0; -offset + k * kTailBeat / 2 <= kRibkaFrames + kTailBeat; ++k) {
            int frame = std::max(0, -offset + k * kTailBeat / 2);
            if (k > 0 && frame == 0) continue;
            scene->Node(f).morph.keys.emplace_back((uint32_t)frame, k % 2 ? "FISHR" : "FISHL", swing);
        }
    }
}

MESH LineAndHook() {
    // The fisherman's line from the surface to a lead and a baited hook.
    MESH m;
    AddCylinder(&m, {kHook.x, kHook.y, kHook.z + 8}, 0.25f, 0.25f, kSurface - kHook.z - 8, 4, SURFACE("LINE", 0, 20), false);
    AddSphere(&m, {kHook.x, kHook.y, kHook.z + 10}, 1.2f, 8, 5, SURFACE("HOOK"));
    AddTorus(&m, {0, 0, 0}, 2.2f, 0.35f, 16, 5, SURFACE("HOOK"),
             Then(Rotation({1, 0, 0}, Radians(90)), Translation(kHook + VEC3{0, 0, 2})));
    AddSphere(&m, kHook + VEC3{-1.8f, 0, 1.2f}, 1.1f, 8, 5, SURFACE("WEED", 0, 0, {0.5f, 0.8f}));
    Transform(&m, kTurn);
    return m;
}

CAMERATRACKS Glide() {
    return CameraMove({{Turned({-10, -330, 75}), Turned({80, 80, 52}), 0, 56, 0},
                       {Turned({-40, -250, 62}), Turned({-90, 80, 58}), kRibkaFrames - 1, 56, -2}},
                      0, kRibkaFrames - 1);
}
}  // namespace

void BuildRibka(CONTENTSET* set) {
    PaintTextures(set);
    SCENEBUILDER scene("ribka.3ds");
    AddMaterials(&scene);
    scene.AddStatic("BOTTOM", Bottom());
    scene.AddStatic("WEEDS", Weeds());
    scene.AddStatic("LINE", LineAndHook());
    AddWreck(&scene);
    AddSchool(&scene);
    scene.AddCamera("Camera01", Glide());
    scene.AddSpotLight("Shaft", Turned({-60, 40, kSurface + 200}), Turned(kHook), {0.7f, 1, 1}, 20, 35);
    scene.SetFrames(kRibkaFrames);
    scene.AddTo(set);
}
