// city.3ds — the city at dusk.
//
// Storyboard (the flight plays at 50 frames a second, 2 to 33.7 s):
//   0     over the southern district, the river ahead and the downtown towers
//         beyond it fading into the grey-violet haze
//   ~250  down to the river at the bridged avenue, turning north up it,
//         low between the towers and over the traffic
//   ~600  west along the park's southern edge
//   ~900  rising over the park and swinging west...
//   1160  ...to hold high over the western district, looking at its avenue,
//   1190, 1290, 1390, 1490  where four strikes land one after another: the
//         effect cuts to Camera02, low at street level on that avenue, red and
//         shaking, for 35 frames each; in between Camera01 watches the fires
//         and the smoke columns grow
// Camera03 (the targeting view, frames 0 to 160, drawn 100 degrees wider and
// tinted red) looks straight down on the landmark tower, sinking and turning.
#include "tools/content/scenes/city.h"

#include <cmath>

#include "tools/content/geometry/implicit.h"
#include "tools/content/geometry/mapping.h"
#include "tools/content/noise/noise.h"
#include "tools/content/scenes/city_plan.h"
#include "tools/content/scenes/city_textures.h"
#include "tools/content/stage/scene_builder.h"
#include "tools/content/textures/patterns.h"

namespace {
const city::PALETTE kDusk{"CT", false};

// ---- the strikes ----

// Where the four strikes land: beside and on the western avenue (x = -1020),
// further and further down it as Camera02, looking south, sees them.
const float kWesternAvenue = city::Street(-6);
const float kStrikeFrames[4] = {1192, 1292, 1392, 1492};
// Each hits a facade on the avenue (or the street itself) so that the
// fireball bursts out over the street, in Camera02's view.
const VEC3 kStrikePoints[4] = {{kWesternAvenue - 20, 330, 28}, {kWesternAvenue + 3, 175, 8},
                               {kWesternAvenue + 21, 0, 34}, {kWesternAvenue - 21, -200, 30}};
// The later ones land further from Camera02: larger, so they read as well.
const float kStrikeSizes[4] = {1.0f, 1.15f, 1.35f, 1.6f};

void PaintStrikeTextures(CONTENTSET* set) {
    CANVAS fire(128, 128);
    fire.Paint([](float u, float v) {
        float n = 0.5f + 0.5f * Fbm2(u * 6, v * 6, 5, 61, 6);
        COLOUR c = Mix(Hex(0xD03A0A), Hex(0xFFA030), std::fmin(1.0f, n * 1.4f));
        return Mix(c, Hex(0xFFF6D0), std::fmax(0.0f, n * 2.2f - 1.1f));
    });
    AddJpegTexture(set, "CTFIRE.JPG", fire);
    // Smoke from the foot of the column (v = 0), lit red by the fire, to its
    // top, grey-violet like the haze it drifts into.
    CANVAS smoke(128, 256);
    smoke.Paint([](float u, float v) {
        float billow = 0.5f + 0.5f * Fbm2(u * 4, v * 6, 5, 62, 4, 6);
        COLOUR c = Mix(Hex(0x141010), Hex(0x4A4246), billow);
        c = Mix(c, Hex(0x8A8494), Smoothstep(0.3f, 1.0f, v) * 0.6f);
        return Mix(c, Hex(0xC04010), (1 - Smoothstep(0.0f, 0.12f, v)) * billow);
    });
    AddJpegTexture(set, "CTSMOKE.JPG", smoke);
}

MESH Fireball() {
    MESH m;
    Polygonise(&m, Roughen(Sphere({0, 0, 0}, 26), 11, 16, 63), {-44, -44, -44}, {44, 44, 44}, 4.5f,
               SURFACE("FIRE"));
    MapSpherical(&m, 0, {0, 0, 0});
    return m;
}

// A column of smoke leaning east with the wind, widening as it rises.
const float kSmokeHeight = 230;
MESH SmokeColumn() {
    std::vector<METABALL> puffs;
    RANDOM random(65);
    for (float z = 0; z <= kSmokeHeight - 35; z += 9) {
        float t = z / kSmokeHeight, radius = 8 + 22 * t;
        VEC3 drift{z * 0.3f * t, 0, z};
        puffs.push_back({drift + VEC3{random.Range(-0.6f, 0.6f), random.Range(-0.6f, 0.6f), 0} * radius,
                         radius * random.Range(0.7f, 1.1f)});
    }
    MESH m;
    Polygonise(&m, Roughen(Blobs(puffs, 6), 8, 12, 64), {-50, -50, -20}, {115, 50, kSmokeHeight + 20},
               8, SURFACE("SMOKE"));
    MapCylindrical(&m, 0, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, kSmokeHeight, 2);
    return m;
}

// Straight-line keys: each key's tangents point at its neighbours.
VECTORTRACK Linear(const std::vector<VKEY>& keys) {
    std::vector<VKEY> corners = keys;
    for (VKEY& k : corners) k.spline = Corner();
    return VectorTrack(corners);
}

void AddStrikes(SCENEBUILDER* scene) {
    MESH fireball = Fireball(), smoke = SmokeColumn();
    const float hidden = 0.001f;
    for (int n = 0; n < 4; ++n) {
        float s = kStrikeFrames[n];
        VEC3 at = kStrikePoints[n];
        int fire = scene->AddObject("FIRE" + std::to_string(n + 1), fireball);
        scene->Node(fire).position = Still(at);
        // Nothing, then a flash that swells in a third of a second and settles.
        float k = kStrikeSizes[n];
        scene->Node(fire).scale = Linear({{0, {hidden, hidden, hidden}},
                                          {s - 1, {hidden, hidden, hidden}},
                                          {s, VEC3{0.15f, 0.15f, 0.15f} * k},
                                          {s + 10, VEC3{1.3f, 1.3f, 1.1f} * k},
                                          {s + 40, VEC3{0.9f, 0.9f, 0.8f} * k},
                                          {s + 200, VEC3{0.55f, 0.55f, 0.5f} * k}});
        scene->Node(fire).rotation = Spin(0, kCityFrames - 1, {0, 0, 1}, 1.5f);
        int plume = scene->AddObject("SMOKE" + std::to_string(n + 1), smoke);
        scene->Node(plume).position = Still(at);
        scene->Node(plume).scale = Linear({{0, {hidden, hidden, hidden}},
                                           {s + 4, {hidden, hidden, hidden}},
                                           {s + 20, VEC3{0.5f, 0.5f, 0.12f} * k},
                                           {s + 250, VEC3{1.0f, 1.0f, 1.0f} * k}});
        scene->Node(plume).rotation = Spin(0, kCityFrames - 1, {0, 0, 1}, n % 2 ? 0.3f : -0.3f);
    }
}
}  // namespace

namespace {
// ---- cameras ----

// A point over the river's middle, for flying along it.
VEC3 OverRiver(float x, float height) { return {x, city::RiverY(x), height}; }

CAMERATRACKS Flight() {
    const float avenue = city::Street(3);      // the bridged avenue north into downtown
    const float parkSouth = city::Street(2);   // the street along the park's south edge
    CAMERAKEY vantage{{-1650, 120, 260}, {kWesternAvenue, 60, 40}, 1160};
    vantage.hold = true;
    std::vector<CAMERAKEY> keys = {
        {{300, -1650, 260}, {450, -500, 60}, 0},
        {OverRiver(avenue - 70, 40), {avenue, -200, 40}},
        {{avenue, -420, 38}, {avenue, 100, 45}},
        {{avenue, 250, 50}, {avenue - 130, 600, 55}},
        {{avenue - 90, parkSouth, 55}, {0, parkSouth + 20, 60}},
        {{-200, parkSouth + 5, 70}, {-600, parkSouth + 80, 90}},
        {{-700, 420, 160}, {-1150, 900, 60}},
        {{-1350, 480, 230}, {-1450, 1100, 60}},
        vantage,
        {{-1620, 80, 250}, {kWesternAvenue, 40, 40}, kCityFrames - 1},
    };
    return CameraMove(keys, 0, kCityFrames - 1, 60);
}

// Low on the western avenue, looking south down it at the strikes; it barely
// moves (the effect shakes it, up to 94 m along the avenue).
CAMERATRACKS StreetView() {
    const float x = kWesternAvenue;
    return CameraMove({{{x + 2, 480, 7}, {x - 6, -300, 45}, 1150, 45},
                       {{x + 2, 465, 7.5f}, {x - 6, -300, 48}, 1560, 45}},
                      0, kCityFrames - 1);
}

// Straight down on the landmark from high above, sinking and turning: the
// effect draws it 100 degrees wider, so its own field of view is narrow.
CAMERATRACKS TargetingView() {
    const VEC3 mark = city::kLandmark;
    return CameraMove({{mark + VEC3{0, -30, 720}, mark, 0, 10, 0},
                       {mark + VEC3{0, -12, 430}, mark, 160, 8, 20}},
                      0, 160);
}
}  // namespace

void BuildCity(CONTENTSET* set) {
    city::PaintCityTextures(set, kDusk);
    PaintStrikeTextures(set);

    SCENEBUILDER scene("city.3ds");
    city::AddCityMaterials(&scene, kDusk);
    scene.AddMaterial("FIRE", "CTFIRE.JPG");
    scene.AddMaterial("SMOKE", "CTSMOKE.JPG");

    city::AddCityGeometry(&scene);
    city::AddTraffic(&scene, kCityFrames, 40, 5);
    AddStrikes(&scene);

    scene.AddCamera("Camera01", Flight());
    scene.AddCamera("Camera02", StreetView());
    scene.AddCamera("Camera03", TargetingView());
    scene.SetFrames(kCityFrames);
    scene.AddTo(set);
}
