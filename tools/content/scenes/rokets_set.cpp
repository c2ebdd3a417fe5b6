// The clouds and the sky of the flight, and its textures: light in them comes
// from the sun low behind the formation's left — pink and orange on what faces
// it, violet in shade, the sky deepening to night ahead.
#include "tools/content/scenes/rokets_set.h"

#include <algorithm>
#include <cmath>

#include "tools/content/geometry/implicit.h"
#include "tools/content/geometry/mapping.h"
#include "tools/content/geometry/paint.h"
#include "tools/content/geometry/primitives.h"
#include "tools/content/geometry/terrain.h"
#include "tools/content/noise/noise.h"
#include "tools/content/scenes/rocket_model.h"
#include "tools/content/scenes/rokets_flight.h"
#include "tools/content/scenes/sky_dome.h"
#include "tools/content/textures/patterns.h"

namespace rokets {
namespace {
const float kSunAzimuth = Radians(197), kSunElevation = Radians(3);
const float kSkyRadius = 3500, kSkyLowest = Radians(-25);

float Clamp01(float x) { return std::fmin(std::fmax(x, 0.0f), 1.0f); }

SKYSTYLE DuskSky() {
    SKYSTYLE sky;
    sky.zenith = Hex(0x0C1234);
    sky.upper = Hex(0x283268);
    sky.horizonAway = Hex(0x6A5888);
    sky.horizonSun = Hex(0xF08850);
    sky.glow = Hex(0xFFB070);
    sky.below = Hex(0x5A5478);
    sky.belowSun = Hex(0xC08478);
    sky.belowFade = 0.05f;
    sky.sunAzimuth = kSunAzimuth;
    sky.sunElevation = kSunElevation;
    sky.glowWidth = 0.4f;
    sky.horizonWidth = 0.2f;
    sky.streakLit = Hex(0xFF9878), sky.streakShade = Hex(0x5A5080);
    sky.seed = 73;
    return sky;
}

// ---- textures ----

const COLOUR kLit = Hex(0xFFB894), kMid = Hex(0xB8A0C0) * 0.8f, kShade = Hex(0x6A6A9A) * 0.55f;

CANVAS Toned(CANVAS canvas, COLOUR tone) {
    canvas.Tint(tone);
    return canvas;
}

void AddToned(CONTENTSET* set, const std::string& name, const CANVAS& canvas, bool mid) {
    AddJpegTexture(set, name + "L.JPG", Toned(canvas, kLit));
    if (mid) AddJpegTexture(set, name + "M.JPG", Toned(canvas, kMid));
    AddJpegTexture(set, name + "S.JPG", Toned(canvas, kShade));
}

// A heap's side: billows (cells) with soft shadows between them.
CANVAS CloudCanvas(int size, int cells, uint32_t seed) {
    CANVAS cloud(size, size);
    cloud.Paint([=](float u, float v) {
        CELLDISTANCE cell = CellNoise2(u * (float)cells * 2, v * (float)cells * 2, seed, cells * 2);
        float billow = Clamp01(1.1f - cell.nearest);
        float n = Fbm2(u * (float)cells, v * (float)cells, 5, seed + 1, cells);
        return Mix(Hex(0xA8A4BC), Hex(0xF6F2F2), Clamp01(0.35f + 0.6f * billow + 0.35f * n));
    });
    return cloud;
}

// The deck seen from above: billows with darker troughs between them.
CANVAS DeckCanvas() {
    CANVAS deck(256, 256);
    deck.Paint([](float u, float v) {
        CELLDISTANCE cell = CellNoise2(u * 8, v * 8, 141, 8);
        float billow = Clamp01(1 - cell.nearest * 1.1f);
        float n = Fbm2(u * 16, v * 16, 4, 142, 16);
        float patch = Fbm2(u * 2, v * 2, 3, 143, 2);
        COLOUR c = Mix(Hex(0x8A84A0), Hex(0xF0E8EC), Clamp01(billow * 0.8f + 0.25f * n + 0.3f * patch));
        return c;
    });
    return deck;
}

// The flame, v from its tip (0) to its root (1): white-hot at the nozzle,
// yellow, orange, a deep red tip; bright diamonds near the root.
CANVAS FlameCanvas() {
    CANVAS flame(64, 128);
    flame.Paint([](float u, float v) {
        float streak = 0.5f + 0.5f * GradientNoise2(u * 8, v * 3, 151, 8, 3);
        COLOUR c = Mix(Hex(0xA02808), Hex(0xFF8A20), Smoothstep(0.0f, 0.45f, v));
        c = Mix(c, Hex(0xFFE080), Smoothstep(0.4f, 0.8f, v));
        c = Mix(c, Hex(0xFFFFF0), Smoothstep(0.82f, 0.97f, v));
        float diamonds = std::pow(0.5f + 0.5f * std::cos(v * 40), 6) * Smoothstep(0.4f, 0.7f, v);
        return c * (0.85f + 0.3f * streak) + Hex(0xFFF0C0) * (0.35f * diamonds);
    });
    return flame;
}

// The trail, v from the flame (0) to its far end (1): fire, then smoke
// spreading and cooling from peach to grey.
CANVAS TrailCanvas() {
    CANVAS trail(64, 256);
    trail.Paint([](float u, float v) {
        float n = Fbm2(u * 4, v * 24, 4, 161, 4, 24);
        COLOUR smoke = Mix(Hex(0x9A94A4), Hex(0xE4DCDC), Clamp01(0.5f + 0.9f * n));
        COLOUR fire = Mix(Hex(0xFFD070), Hex(0xFF7A30), Smoothstep(0.0f, 0.012f, v));
        return Mix(fire * 1.2f, smoke, Smoothstep(0.008f, 0.04f, v));
    });
    return trail;
}

void PaintFlightTextures(CONTENTSET* set) {
    AddToned(set, "RKRKT", RocketSkin(), true);
    AddToned(set, "RKNOSE", NoseSkin(), true);
    AddToned(set, "RKFIN", FinSkin(), false);
    METALSTYLE bell;
    bell.width = 32, bell.height = 32, bell.base = Hex(0x6A6C70), bell.panelsAcross = 0, bell.seed = 171;
    AddToned(set, "RKGRY", Metal(bell), true);
    AddJpegTexture(set, "RKFLAME.JPG", FlameCanvas());
    CANVAS trail = TrailCanvas();
    AddJpegTexture(set, "RKTRAILL.JPG", Toned(trail, Hex(0xFFC8B0)));
    // The shaded side: the smoke only; the fire at the root glows on both.
    CANVAS shade = trail;
    shade.Paint([&](float u, float v) {
        COLOUR c = trail.Sample(u, v);
        return Mix(c, c * (Hex(0x9A9CC8) * 0.78f), Smoothstep(0.008f, 0.04f, v));
    });
    AddJpegTexture(set, "RKTRAILS.JPG", shade);
}
}  // namespace

VEC3 SunDirection() {
    return {std::cos(kSunElevation) * std::cos(kSunAzimuth), std::cos(kSunElevation) * std::sin(kSunAzimuth),
            std::sin(kSunElevation)};
}

void PaintRoketsTextures(CONTENTSET* set) {
    PaintSky(set, "RK", DuskSky(), kSkyLowest);
    CANVAS cloud = CloudCanvas(128, 4, 131);
    AddJpegTexture(set, "RKCLDL.JPG", Toned(cloud, Hex(0xFFC4A4)));
    AddJpegTexture(set, "RKCLDM.JPG", Toned(cloud, Hex(0xD0B4C4) * 0.9f));
    AddJpegTexture(set, "RKCLDS.JPG", Toned(cloud, Hex(0xA89CC0) * 0.76f));
    CANVAS deck = DeckCanvas();
    AddJpegTexture(set, "RKDECKL.JPG", Toned(deck, Hex(0xF0B8A8)));
    AddJpegTexture(set, "RKDECKS.JPG", Toned(deck, Hex(0xA898B8) * 0.85f));
    PaintFlightTextures(set);
    AddJpegTexture(set, "RKSUN.JPG", CANVAS(16, 16, Hex(0xFFE8B0)));
}

void AddRoketsMaterials(SCENEBUILDER* scene) {
    AddSkyMaterials(scene, "RK");
    const char* plain[][2] = {{"DECK_LIT", "RKDECKL.JPG"}, {"DECK_SHADE", "RKDECKS.JPG"},
                              {"FLAME", "RKFLAME.JPG"},    {"TRAIL_LIT", "RKTRAILL.JPG"},
                              {"TRAIL_SHADE", "RKTRAILS.JPG"}, {"SUN", "RKSUN.JPG"},
                              {"FIN_LIT", "RKFINL.JPG"},   {"FIN_SHADE", "RKFINS.JPG"},
                              {"GREY_MID", "RKGRYM.JPG"},  {"GREY_SHADE", "RKGRYS.JPG"}};
    for (auto& m : plain) scene->AddMaterial(m[0], m[1]);
    const char* toned[][2] = {{"CLOUD", "RKCLD"}, {"ROCKET", "RKRKT"}, {"NOSE", "RKNOSE"}};
    for (auto& t : toned)
        for (const char* tone : {"_LIT", "_MID", "_SHADE"})
            scene->AddMaterial(std::string(t[0]) + tone, std::string(t[1]) + tone[1] + ".JPG");
}

// ---- clouds ----

namespace {
// The deck's undulating top, lit where it faces the sun.
MESH Deck() {
    VEC3 low{1e9f, 1e9f, 0}, high{-1e9f, -1e9f, 0};
    for (int f = 0; f < kFrames; f += 20) {
        VEC3 p = LeadAt((float)f).position;
        low = {std::min(low.x, p.x), std::min(low.y, p.y), 0};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), 0};
    }
    const float margin = kSkyRadius + 300, cell = 150;
    low = low - VEC3{margin, margin, 0}, high = high + VEC3{margin, margin, 0};
    int cellsX = (int)std::ceil((high.x - low.x) / cell), cellsY = (int)std::ceil((high.y - low.y) / cell);
    MESH m;
    AddGrid(&m, low, cellsX * cell, cellsY * cell, cellsX, cellsY, SURFACE("DECK_LIT", 900, 900),
            NoiseHeight(121, 900, 45, 4));
    return m;
}

// A cumulus heap: a dome as high as height on a base width across, covered
// in round billows (cauliflower), sitting on the deck.
MESH Heap(uint32_t seed, float height, float width) {
    RANDOM random(seed);
    const VEC3 radii{width * 0.45f, width * 0.4f, height};
    FIELD heap = Ellipsoid({0, 0, 0}, radii);
    int billows = 16 + (int)(height / 25);
    for (int i = 0; i < billows; ++i) {
        // A point on the dome's upper surface, the billow sunk into it.
        float around = random.Range(0, 2 * kPi), up = std::asin(random.Range(0.05f, 1.0f));
        VEC3 on{radii.x * std::cos(up) * std::cos(around), radii.y * std::cos(up) * std::sin(around),
                radii.z * std::sin(up)};
        float radius = width * random.Range(0.1f, 0.2f);
        heap = SmoothUnion(heap, Sphere(on * 0.92f, radius), radius * 0.2f);
    }
    VEC3 low{-radii.x - width * 0.25f, -radii.y - width * 0.25f, -40};
    VEC3 high{radii.x + width * 0.25f, radii.y + width * 0.25f, height + width * 0.25f};
    FIELD lumpy = Roughen(heap, width * 0.02f, width * 0.15f, seed + 1);
    // Cut flat just under the deck so that it stands on it.
    FIELD cut = [lumpy](VEC3 p) { return std::fmax(lumpy(p), -(p.z + 25)); };
    MESH m;
    Polygonise(&m, cut, low, high, width / 9,
               SURFACE("CLOUD_LIT", width * 0.5f, width * 0.5f));
    // The light follows the dome's smooth shape more than each face's, so
    // that the billows do not break it into splinters.
    VEC3 sun = SunDirection();
    PaintBy(&m, 0, [&](VEC3 c, VEC3 n) -> std::string {
        VEC3 smooth = Normalise({c.x / (radii.x * radii.x), c.y / (radii.y * radii.y), c.z / (radii.z * radii.z)});
        VEC3 facing = Normalise(smooth * 0.9f + n * 0.1f);
        float d = Dot(facing, sun) + 0.35f * facing.z;
        return d > 0.3f ? "CLOUD_LIT" : d > -0.25f ? "CLOUD_MID" : "CLOUD_SHADE";
    });
    return m;
}

// Heaps along the way, to either side of the path and below the rockets;
// towers where the camera swings round the formation and ahead at the end.
MESH Heaps() {
    const MESH shapes[3] = {Heap(201, 110, 280), Heap(202, 150, 320), Heap(203, 80, 240)};
    const MESH tower = Heap(204, 480, 460);
    MESH m;
    RANDOM random(205);
    for (int f = 150; f < kFrames + 300; f += f < 700 ? 140 : 75) {
        FLIGHT lead = LeadAt((float)std::min(f, kFrames));
        VEC3 flatForward = Normalise(VEC3{lead.forward.x, lead.forward.y, 0});
        VEC3 flatRight = Normalise(VEC3{lead.right.x, lead.right.y, 0});
        VEC3 ahead = lead.position + flatForward * ((float)std::max(0, f - kFrames) * 5.8f);
        for (int side = -1; side <= 1; side += 2) {
            VEC3 at = ahead + flatRight * ((float)side * random.Range(240, 1700)) + flatForward * random.Range(-150, 150);
            float scale = random.Range(0.6f, 1.4f);
            AFFINE place = Then(Then(Scaling({scale, scale, scale * random.Range(0.8f, 1.3f)}),
                                     Rotation({0, 0, 1}, random.Range(0, 6.28f))),
                                Translation({at.x, at.y, 0}));
            Append(&m, shapes[random.Int(3)], place);
        }
    }
    const float towers[][3] = {{1000, 900, -700}, {1200, 900, 650}, {1470, 1500, -650}, {1470, 2100, 720}};
    for (const auto& t : towers) {
        FLIGHT lead = LeadAt(t[0]);
        VEC3 flatForward = Normalise(VEC3{lead.forward.x, lead.forward.y, 0});
        VEC3 flatRight = Normalise(VEC3{lead.right.x, lead.right.y, 0});
        VEC3 at = lead.position + flatForward * t[1] + flatRight * t[2];
        Append(&m, tower, Then(Rotation({0, 0, 1}, t[0]), Translation({at.x, at.y, 0})));
    }
    return m;
}
}  // namespace

void AddClouds(SCENEBUILDER* scene) {
    scene->AddStatic("DECK", Deck());
    scene->AddStatic("HEAPS", Heaps());
}

void AddSky(SCENEBUILDER* scene, const VECTORTRACK& cameraPath) {
    int sky = scene->AddObject("SKY", SkyDome("RK", {0, 0, 0}, kSkyRadius, kSkyLowest));
    scene->Node(sky).position = cameraPath;
    MESH disc;
    AddSphere(&disc, {0, 0, 0}, 40, 16, 8, SURFACE("SUN"));
    OBJECTPLACE onSky;
    onSky.parent = sky;
    int sun = scene->AddObject("SUN", disc, onSky);
    scene->Node(sun).position = Still(SunDirection() * (kSkyRadius - 200));
    scene->AddOmniLight("Sunlight", SunDirection() * 3000, {1.0f, 0.7f, 0.5f});
}

}  // namespace rokets
