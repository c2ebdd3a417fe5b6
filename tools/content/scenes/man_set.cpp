// The man's rooftop and the burning city: textures with the fires' glow baked
// in from the north, the roof and its clutter, blocks of towers on a street
// grid out to the sky's rim, smoke over the fires, a sky dome painted with the
// glow, and the two explosions.
#include "tools/content/scenes/man_set.h"

#include <cmath>

#include "tools/content/geometry/implicit.h"
#include "tools/content/geometry/mapping.h"
#include "tools/content/geometry/paint.h"
#include "tools/content/geometry/primitives.h"
#include "tools/content/geometry/sweep.h"
#include "tools/content/noise/noise.h"
#include "tools/content/textures/patterns.h"

namespace man {
namespace {

const float kSkyRadius = 34000;
const float kCityRadius = 30000;
const float kBlock = 1200;  // street grid pitch
const float kNearCity = 9000;
// Where the roof's own edges are.
const float kRoofWest = -150, kRoofEast = 150, kRoofSouth = -160;

// ---- textures ----

// The sky round one half of the horizon (north: from east through north to
// west; south: from west through south to east), u along it, v by elevation
// from 6 degrees below the horizon to the zenith.
CANVAS Sky(bool north) {
    CANVAS sky(256, 256);
    sky.Paint([north](float u, float v) {
        float elevation = v * 96 - 6;
        float around = north ? u * 0.5f : 0.5f + u * 0.5f;  // the whole horizon, tiling
        float glow = north ? 0.35f + 0.9f * std::exp(-std::pow((u - 0.56f) / 0.2f, 2.0f)) : 0.3f;
        float low = Smoothstep(40, 0, elevation);
        COLOUR c = Mix(Hex(0x05070F), Hex(0x1A1424), Smoothstep(70, 20, elevation));
        c = c + Hex(0xB04A1C) * (glow * low * low);
        c = c + Hex(0xFFB050) * (glow * 0.5f * Smoothstep(6, -1, elevation) * Smoothstep(-6, 0, elevation));
        // Smoke lying over the fires, its undersides lit from below.
        float smoke = 0.5f + 0.5f * Fbm2(around * 12, v * 6, 5, 81, 12, 6);
        float band = Smoothstep(2, 8, elevation) * Smoothstep(42, 14, elevation);
        float cover = Smoothstep(0.45f, 0.7f, smoke) * band;
        COLOUR smokeColour = Mix(Hex(0x140C0C), Hex(0x7A3418), glow * Smoothstep(30, 4, elevation) * 0.8f);
        c = Mix(c, smokeColour, cover * 0.85f);
        // A few stars high up, where the smoke has not reached.
        float star = HashUnit((int)(u * 256), (int)(v * 256), north ? 1 : 2, 82);
        if (star > 0.994f && elevation > 40) c = c + Hex(0x8890A0) * ((star - 0.994f) * 120);
        return c;
    });
    return sky;
}

CANVAS Street() {
    CANVAS street(128, 128);
    street.Paint([](float u, float v) {
        float du = std::fmin(u, 1 - u), dv = std::fmin(v, 1 - v);
        float toStreet = std::fmin(du, dv);
        float grit = 0.5f + 0.5f * Fbm2(u * 8, v * 8, 4, 83, 8);
        COLOUR c = toStreet < 0.085f ? Hex(0x221E20) : Hex(0x0E0D12);
        c = c * (0.8f + 0.4f * grit);
        // Sodium lamps along the kerbs, every sixth of a block.
        for (int k = 0; k < 6; ++k) {
            float along = (k + 0.5f) / 6;
            float dx = std::fabs(u - along), dy = std::fabs(v - along);
            float lampU = std::sqrt(dx * dx + std::pow(dv - 0.09f, 2.0f));
            float lampV = std::sqrt(dy * dy + std::pow(du - 0.09f, 2.0f));
            float lamp = std::fmin(lampU, lampV);
            c = c + Hex(0xFF9A30) * (0.9f * std::exp(-lamp * lamp / 0.0012f));
        }
        return c;
    });
    return street;
}

CANVAS FireTexture() {
    CANVAS fire(128, 128);
    fire.Paint([](float u, float v) {
        float n = 0.5f + 0.5f * Fbm2(u * 4, v * 6, 5, 84, 4, 6);
        float flame = Clamp(n * 1.6f - v * 0.7f, 0, 1);
        return Mix(Hex(0x3A0A04), Mix(Hex(0xE04010), Hex(0xFFE090), Smoothstep(0.6f, 1, flame)), flame);
    });
    return fire;
}

CANVAS SmokeTexture() {
    CANVAS smoke(128, 128);
    smoke.Paint([](float u, float v) {
        float n = 0.5f + 0.5f * Fbm2(u * 4, v * 4, 5, 85, 4);
        COLOUR dark = Mix(Hex(0x100C0C), Hex(0x3A2C28), n);
        return Mix(Hex(0xC05418) * (0.6f + 0.5f * n), dark, Smoothstep(0.0f, 0.12f, v));
    });
    return smoke;
}

// The mushroom cloud: lit from inside below, dull smoke above.
CANVAS BoomTexture(COLOUR deep, COLOUR bright, uint32_t seed) {
    CANVAS boom(128, 128);
    boom.Paint([=](float u, float v) {
        float n = 0.5f + 0.5f * Fbm2(u * 6, v * 6, 5, seed, 6);
        float cells = CellNoise2(u * 8, v * 8, seed + 1, 8).nearest;
        return Mix(deep, bright, Clamp(n * 1.3f - cells * 0.5f, 0, 1));
    });
    return boom;
}

CANVAS Concrete(COLOUR base, float light, uint32_t seed) {
    CANVAS c = NoiseTexture(128, 128, base * 0.7f, base * 1.15f, 4, 5, seed);
    Grime(&c, 0.35f, seed + 1);
    c.Shade([light](float, float) { return light; });
    return c;
}

void PaintSetTextures(CONTENTSET* set) {
    AddJpegTexture(set, "MNSKYN.JPG", Sky(true));
    AddJpegTexture(set, "MNSKYS.JPG", Sky(false));
    AddJpegTexture(set, "MNSTREET.JPG", Street());
    // Facades at night: the sides facing the fires catch their light.
    FACADESTYLE night;
    night.wall = Hex(0x3A3640);
    night.light = 0.45f;
    night.lightTint = Hex(0x8088B0);
    night.glass = Hex(0x0A0C12);
    night.reflection = Hex(0x202430);
    night.lit = {Hex(0xFFD080), Hex(0xFFB050), Hex(0xE8E0C0)};
    night.litShare = 0.22f;
    night.glow = 0.35f;
    night.seed = 86;
    AddJpegTexture(set, "MNFACD.JPG", Facade(night));
    night.light = 0.9f;
    night.lightTint = Hex(0xFF8040);
    AddJpegTexture(set, "MNFACL.JPG", Facade(night));
    // Far away the smog swallows the walls; only windows come through.
    night.light = 0.3f;
    night.lightTint = Hex(0x806070);
    night.litShare = 0.3f;
    CANVAS far = Facade(night);
    far.Layer([](float, float) { return Hex(0x2A1A1C); }, [](float, float) { return 0.45f; });
    AddJpegTexture(set, "MNFACF.JPG", far);
    // Burning floors: every window alight, soot above them.
    FACADESTYLE burning = night;
    burning.light = 0.5f;
    burning.lightTint = Hex(0xFF6020);
    burning.lit = {Hex(0xFF7018), Hex(0xFFB040), Hex(0xE03808)};
    burning.litShare = 0.75f;
    burning.glow = 0.9f;
    burning.dirt = 0.8f;
    AddJpegTexture(set, "MNFACB.JPG", Facade(burning));
    METALSTYLE roofs;
    roofs.base = Hex(0x2A2628);
    roofs.panelsAcross = 3, roofs.panelsUp = 3;
    roofs.rust = 0.3f;
    CANVAS cityRoof = Metal(roofs);
    cityRoof.Tint(Hex(0xC08070));
    AddJpegTexture(set, "MNCROOF.JPG", cityRoof);
    AddJpegTexture(set, "MNFIRE.JPG", FireTexture());
    AddJpegTexture(set, "MNSMOKE.JPG", SmokeTexture());
    AddJpegTexture(set, "MNBOOML.JPG", BoomTexture(Hex(0xC03A08), Hex(0xFFE8A0), 87));
    AddJpegTexture(set, "MNBOOMS.JPG", BoomTexture(Hex(0x2A0E08), Hex(0xD05818), 88));
    AddJpegTexture(set, "MNBOOMT.JPG", BoomTexture(Hex(0x140C0C), Hex(0x6A2A18), 89));
    CANVAS flash(64, 64);
    flash.Paint([](float u, float v) {
        return Mix(Hex(0xFFF4D8), Hex(0xFFFFFF), 0.5f + 0.5f * Fbm2(u * 4, v * 4, 3, 90, 4));
    });
    AddTgaTexture(set, "MNFLASH.TGA", flash);
    // The roof: tar and gravel warmed by the glow, parapets and coping.
    CANVAS roof = NoiseTexture(128, 128, Hex(0x1C1A1E), Hex(0x4A3A34), 8, 5, 91);
    roof.Tint(Hex(0xE8A888));
    // Gravel: a speck per pixel, some catching the glow.
    roof.Shade([](float u, float v) { return 0.7f + 0.6f * HashUnit((int)(u * 128), (int)(v * 128), 0, 99); });
    AddJpegTexture(set, "MNROOF.JPG", roof);
    CANVAS shadow = roof;
    shadow.Shade([](float, float) { return 0.7f; });
    shadow.Tint(Hex(0x9098C8));
    AddJpegTexture(set, "MNROOFS.JPG", shadow);
    CANVAS wallLit = Concrete(Hex(0x8A7060), 0.9f, 92);
    wallLit.Tint(Hex(0xFFA070));
    EdgeShadow(&wallLit, 0.08f, 0.4f, false, true, false);
    AddJpegTexture(set, "MNWALLL.JPG", wallLit);
    CANVAS wallDark = Concrete(Hex(0x4A4C5C), 0.55f, 93);
    EdgeShadow(&wallDark, 0.12f, 0.5f, false, true, false);
    AddJpegTexture(set, "MNWALLD.JPG", wallDark);
    METALSTYLE tank;
    tank.base = Hex(0x6A5A50);
    tank.rust = 0.6f;
    tank.panelsAcross = 4, tank.panelsUp = 3;
    CANVAS tankLit = Metal(tank);
    tankLit.Shade([](float u, float) {
        return 0.35f + 0.75f * std::pow(0.5f + 0.5f * std::cos(2 * kPi * (u - 0.25f)), 2.0f);
    });
    tankLit.Tint(Hex(0xFFB080));
    AddJpegTexture(set, "MNTANK.JPG", tankLit);
    tank.rust = 0.2f;
    tank.base = Hex(0x3A3A40);
    AddJpegTexture(set, "MNMETAL.JPG", Metal(tank));
    // The stair hut's door, with the light over it.
    CANVAS door(64, 128);
    door.Paint([](float u, float v) {
        float panel = (u > 0.12f && u < 0.88f && v < 0.9f) ? 1.0f : 0.6f;
        return Hex(0x3A3028) * panel * (0.8f + 0.3f * Fbm2(u * 4, v * 8, 3, 94, 4, 8));
    });
    door.Glow(0.5f, 0.98f, 0.35f, Hex(0xFFC070));
    AddJpegTexture(set, "MNDOOR.JPG", door);
    CANVAS lamp(32, 32, Hex(0xFFE8B0));
    lamp.Glow(0.5f, 0.5f, 0.5f, Hex(0xFFFFFF));
    AddJpegTexture(set, "MNLAMP.JPG", lamp);
}

// ---- the roof ----

void AddRoof(MESH* m) {
    size_t first = m->triangles.size();
    // The building under the roof, down to the street.
    AddBox(m, {kRoofWest, kRoofSouth, kStreets}, {kRoofEast, kParapetY + 4, -1},
           SURFACE("MN_FACD", 640, 560), BOX_SIDES);
    PaintByFacing(m, first, FACING{"MN_CROOF", "MN_CROOF", "MN_FACL", "MN_FACD", {0, 1, 0}});
    // The roof: a band in the parapet's shadow, the rest in the glow.
    AddGrid(m, {kRoofWest, kRoofSouth, 0}, kRoofEast - kRoofWest, kParapetY - 18 - kRoofSouth, 10, 6,
            SURFACE("MN_ROOF", 60, 60));
    AddGrid(m, {kRoofWest, kParapetY - 18, 0}, kRoofEast - kRoofWest, 18, 10, 1,
            SURFACE("MN_ROOFS", 60, 60, {0, (kParapetY - 18 - kRoofSouth) / 60}));
    // Parapets: lit where they face the fires, dark inside; coping on top.
    const float h = 16, t = 4;
    struct WALL {
        VEC3 low, high;
    } walls[] = {
        {{kRoofWest - t, kParapetY, -1}, {kRoofEast + t, kParapetY + t, h}},
        {{kRoofWest - t, kRoofSouth - t, -1}, {kRoofEast + t, kRoofSouth, h}},
        {{kRoofWest - t, kRoofSouth, -1}, {kRoofWest, kParapetY, h}},
        {{kRoofEast, kRoofSouth, -1}, {kRoofEast + t, kParapetY, h}},
    };
    for (const WALL& w : walls) {
        first = m->triangles.size();
        AddBox(m, w.low, w.high, SURFACE("MN_WALLD", 40, 20), SURFACE("MN_WALLL", 40, 8), BOX_SIDES);
        PaintByFacing(m, first, FACING{"MN_WALLL", "MN_WALLD", "MN_WALLL", "MN_WALLD", {0, 1, 0}});
        AddBox(m, w.low + VEC3{-0.8f, -0.8f, h}, w.high + VEC3{0.8f, 0.8f, 1.6f},
               SURFACE("MN_WALLL", 40, 4), BOX_ALL);
    }
    // The stair hut with its lit door.
    first = m->triangles.size();
    AddBox(m, {50, -150, 0}, {120, -90, 52}, SURFACE("MN_WALLD", 40, 26), SURFACE("MN_ROOF", 40, 40),
           BOX_OPEN_BOTTOM);
    PaintByFacing(m, first, FACING{"MN_ROOF", "MN_ROOF", "MN_WALLL", "MN_WALLD", {0, 1, 0}});
    AddBox(m, {74, -90, 0}, {96, -89.2f, 42}, SURFACE("MN_DOOR"), BOX_NORTH);
    AddBox(m, {83, -90, 44}, {87, -87, 47}, SURFACE("MN_LAMP"), BOX_ALL);
    // The water tank on its legs.
    for (VEC3 leg : {VEC3{-112, -132, 0}, VEC3{-72, -132, 0}, VEC3{-112, -92, 0}, VEC3{-72, -92, 0}})
        AddBox(m, leg + VEC3{-1.5f, -1.5f, 0}, leg + VEC3{1.5f, 1.5f, 32}, SURFACE("MN_METAL", 6, 16));
    AddCylinder(m, {-92, -112, 32}, 26, 26, 46, 20, SURFACE("MN_TANK", 0, 23), false);
    AddCone(m, {-92, -112, 78}, 28, 12, 20, SURFACE("MN_METAL", 20, 10));
    // Vents and a pipe run, an aerial.
    AddBox(m, {-40, -130, 0}, {-20, -112, 14}, SURFACE("MN_METAL", 20, 14), BOX_OPEN_BOTTOM);
    AddBox(m, {10, -60, 0}, {24, -50, 10}, SURFACE("MN_METAL", 14, 10), BOX_OPEN_BOTTOM);
    Extrude(m, {{-1.5f, 0}, {1.5f, 0}, {1.5f, 3}, {-1.5f, 3}}, true,
            {{-140, -40, 2}, {-40, -40, 2}, {-40, -100, 2}, {40, -100, 2}}, false,
            SURFACE("MN_METAL", 6, 20), {0, 0, 1}, true);
    AddCylinder(m, {-135, -20, 0}, 1.2f, 0.6f, 140, 6, SURFACE("MN_METAL", 4, 20));
    for (float z : {90.0f, 110.0f, 128.0f})
        AddBox(m, {-150, -20.5f, z}, {-120, -19.5f, z + 1.2f}, SURFACE("MN_METAL", 10, 4));
}

// ---- the city ----

struct TOWER {
    VEC3 low, high;
    bool burning;
};

// A block's towers: one to three, from the street grid and the seed.
void BlockTowers(int gx, int gy, RANDOM* random, std::vector<TOWER>* towers) {
    VEC3 centre{gx * kBlock, gy * kBlock, kStreets};
    float distance = Length(VEC3{centre.x, centre.y, 0});
    if (distance > kCityRadius || distance < 700) return;
    float toCloud = Length(centre - kCloudFoot);
    int split = 1 + random->Int(3);
    float half = kBlock * 0.5f - 110;
    for (int i = 0; i < split; ++i) {
        float x0 = centre.x - half + (2 * half) * i / split + 12;
        float x1 = centre.x - half + (2 * half) * (i + 1) / split - 12;
        float depth = random->Range(0.45f, 1.0f) * 2 * half;
        float y0 = centre.y - half, y1 = y0 + depth;
        if (random->Chance(0.5f)) y0 = centre.y + half - depth, y1 = centre.y + half;
        float height = random->Range(180, 700);
        if (random->Chance(0.18f + 0.25f * Smoothstep(14000, 4000, toCloud)))
            height += random->Range(500, 2200);
        // Nearby roofs stay below ours, so the view over the parapet is open.
        if (distance < 3500) height = std::fmin(height, -kStreets - 160);
        bool burning = distance > 6000 && random->Chance(0.03f + 0.25f * Smoothstep(9000, 2000, toCloud));
        towers->push_back({{x0, y0, kStreets}, {x1, y1, kStreets + height}, burning});
    }
}

MESH Plume() {
    MESH m;
    FIELD column = SmoothUnion(Capsule({0, 0, 0}, {60, 30, 900}, 130), Sphere({200, 120, 1150}, 330), 200);
    // Coarse: the plumes stand far off, hundreds of them, and all are drawn every frame.
    Polygonise(&m, Roughen(column, 60, 180, 95), {-260, -260, -200}, {620, 540, 1560}, 180,
               SURFACE("MN_SMOKE"));
    MapCylindrical(&m, 0, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1400, 2);
    return m;
}

void AddCity(MESH* m) {
    RANDOM random(96);
    std::vector<TOWER> towers;
    for (int gy = -24; gy <= 25; ++gy)
        for (int gx = -25; gx <= 25; ++gx) BlockTowers(gx, gy, &random, &towers);
    MESH plume = Plume();
    for (const TOWER& t : towers) {
        float distance = Length(VEC3{t.low.x, t.low.y, 0});
        bool far = distance > kNearCity;
        std::string shaded = t.burning ? "MN_FACB" : far ? "MN_FACF" : "MN_FACD";
        std::string lit = t.burning ? "MN_FACB" : far ? "MN_FACF" : "MN_FACL";
        size_t first = m->triangles.size();
        AddBox(m, t.low, t.high, SURFACE(shaded, 640, 560, {random.Uniform(), 0}),
               SURFACE("MN_CROOF", 300, 300), BOX_SIDES | BOX_TOP);
        PaintByFacing(m, first, FACING{"MN_CROOF", "MN_CROOF", lit, shaded, {0, -1, 0}});
        if (t.burning) {
            VEC3 top{(t.low.x + t.high.x) / 2, (t.low.y + t.high.y) / 2, t.high.z};
            float size = random.Range(0.35f, 0.7f);
            Append(m, plume,
                   Then(Then(Scaling({size, size, size * 1.4f}), Rotation({0, 0, 1}, random.Range(0, 2 * kPi))),
                        Translation(top)));
            AddBox(m, top + VEC3{-120, -120, 0}, top + VEC3{120, 120, 90}, SURFACE("MN_FIRE"), BOX_SIDES);
        }
    }
    // The streets under it all.
    AddGrid(m, {-25.5f * kBlock, -24.5f * kBlock, kStreets}, 51 * kBlock, 50 * kBlock, 51, 50,
            SURFACE("MN_STREET", kBlock, kBlock));
}

// ---- the sky ----

// Half a dome; its vertices take their mapping from where they look from the roof.
void AddSkyHalf(MESH* m, bool north) {
    std::vector<VEC2> profile;
    for (float a : {-6.0f, -3.0f, 0.0f, 2.0f, 4.0f, 7.0f, 11.0f, 16.0f, 23.0f, 32.0f, 45.0f, 60.0f, 75.0f, 90.0f}) {
        float r = a >= 90 ? 0 : kSkyRadius * std::cos(Radians(a));
        float z = a < 0 ? kSkyRadius * std::sin(Radians(a)) : 16000 * std::sin(Radians(a));
        profile.push_back({r, z});
    }
    size_t firstVertex = m->vertices.size();
    Lathe(m, profile, 48, SURFACE(north ? "MN_SKYN" : "MN_SKYS"), Rotation({0, 0, 1}, north ? 0 : kPi), kPi);
    for (size_t i = firstVertex; i < m->vertices.size(); ++i) {
        VEC3 p = m->vertices[i].position;
        // North: 0 at east to 1 at west; south: 0 at west to 1 at east.
        float heading = std::atan2(p.y, p.x);
        float u = north ? (heading < -kPi / 2 ? heading + 2 * kPi : heading) / kPi
                        : ((heading > kPi / 2 ? heading - 2 * kPi : heading) + kPi) / kPi;
        float elevation = std::atan2(p.z, std::sqrt(p.x * p.x + p.y * p.y)) * 180 / kPi;
        m->vertices[i].uv = {Clamp(u, 0, 1), Clamp((elevation + 6) / 96, 0.002f, 0.998f)};
    }
}
}  // namespace

void AddSetMaterials(CONTENTSET* set, SCENEBUILDER* scene) {
    PaintSetTextures(set);
    const char* names[][2] = {
        {"MN_SKYN", "MNSKYN.JPG"},   {"MN_SKYS", "MNSKYS.JPG"},   {"MN_STREET", "MNSTREET.JPG"},
        {"MN_FACD", "MNFACD.JPG"},   {"MN_FACL", "MNFACL.JPG"},   {"MN_FACF", "MNFACF.JPG"},
        {"MN_FACB", "MNFACB.JPG"},   {"MN_CROOF", "MNCROOF.JPG"}, {"MN_FIRE", "MNFIRE.JPG"},
        {"MN_SMOKE", "MNSMOKE.JPG"}, {"MN_BOOML", "MNBOOML.JPG"}, {"MN_BOOMS", "MNBOOMS.JPG"},
        {"MN_BOOMT", "MNBOOMT.JPG"}, {"MN_FLASH", "MNFLASH.TGA"}, {"MN_ROOF", "MNROOF.JPG"},
        {"MN_ROOFS", "MNROOFS.JPG"}, {"MN_WALLL", "MNWALLL.JPG"}, {"MN_WALLD", "MNWALLD.JPG"},
        {"MN_TANK", "MNTANK.JPG"},   {"MN_METAL", "MNMETAL.JPG"}, {"MN_DOOR", "MNDOOR.JPG"},
        {"MN_LAMP", "MNLAMP.JPG"},
    };
    for (auto& n : names) scene->AddMaterial(n[0], n[1]);
}

void AddSet(SCENEBUILDER* scene) {
    MESH roof;
    AddRoof(&roof);
    scene->AddStatic("ROOF", roof);
    MESH city;
    AddCity(&city);
    scene->AddStatic("CITY", city);
    MESH sky;
    AddSkyHalf(&sky, true);
    AddSkyHalf(&sky, false);
    scene->AddStatic("SKY", sky);
}

void AddExplosions(SCENEBUILDER* scene, int lastFrame, int flashFrame, int fadeFrame) {
    // The mushroom: a column, a rolling cap and a skirt at its foot, modelled
    // at full size (the engine culls by the unscaled radius).
    MESH boom;
    FIELD cloud = SmoothUnion(Capsule({0, 0, 300}, {150, 80, 3600}, 650),
                              Ellipsoid({0, 0, 4700}, {2600, 2600, 1300}), 700);
    cloud = SmoothUnion(cloud, Ellipsoid({0, 0, 500}, {2400, 2400, 700}), 500);
    Polygonise(&boom, Roughen(cloud, 380, 900, 97), {-3300, -3300, -400}, {3300, 3300, 6400}, 170,
               SURFACE("MN_BOOMS"));
    MapSpherical(&boom, 0, {0, 0, 3000});
    PaintBy(&boom, 0, [](VEC3 c, VEC3 n) {
        if (n.z < -0.35f || c.z < 1200) return "MN_BOOML";
        return n.z > 0.45f ? "MN_BOOMT" : "MN_BOOMS";
    });
    int cloudNode = scene->AddObject("CLOUD", boom);
    scene->Node(cloudNode).position = Still(kCloudFoot);
    scene->Node(cloudNode).scale = VectorTrack({{0, {0.9f, 0.9f, 0.88f}, Rest()},
                                                {(float)lastFrame, {1.05f, 1.05f, 1.1f}, Rest()}});
    scene->Node(cloudNode).rotation = Spin(0, lastFrame, {0, 0, 1}, 0.08f);
    // The second flash: a dome of white light swelling behind the towers and
    // sinking back into its fire.
    MESH flash;
    AddSphere(&flash, {0, 0, 0}, 6000, 24, 12, SURFACE("MN_FLASH"));
    int flashNode = scene->AddObject("FLASH", flash);
    const float none = 0.0005f;
    W3DSNODE& f = scene->Node(flashNode);
    f.position = Still(kFlashCentre);
    f.scale = VectorTrack({{0, {none, none, none}},
                           {(float)flashFrame - 8, {none, none, none}, Corner()},
                           {(float)flashFrame - 4, {0.25f, 0.25f, 0.25f}, EaseTo(0.5f)},
                           {(float)flashFrame + 2, {1.0f, 1.0f, 0.9f}},
                           {(float)flashFrame + 14, {0.75f, 0.75f, 0.6f}},
                           {(float)fadeFrame, {0.12f, 0.12f, 0.1f}, EaseFrom(0.6f)},
                           {(float)fadeFrame + 10, {none, none, none}, Rest()}});
}

void AddDebris(SCENEBUILDER* scene, int hitFrame, int restFrame) {
    RANDOM random(98);
    for (int i = 0; i < 7; ++i) {
        MESH lump;
        float w = random.Range(1.4f, 2.4f), d = random.Range(1.2f, 1.8f), h = random.Range(0.9f, 1.4f);
        AddBox(&lump, {-w, -d, -h}, {w, d, h}, SURFACE("MN_WALLL", 8, 8));
        int node = scene->AddObject("LUMP" + std::to_string(i + 1), lump);
        float x = random.Range(-40, 40);
        VEC3 start{x, kParapetY + 2, 17.6f + h};
        VEC3 peak{x * 1.3f + random.Range(-10, 10), random.Range(-30, -10), random.Range(24, 40)};
        VEC3 land{x * 1.5f + random.Range(-15, 15), random.Range(-120, -50), h};
        float flight = random.Range(0.7f, 1.0f) * (float)(restFrame - hitFrame);
        W3DSNODE& n = scene->Node(node);
        n.position = VectorTrack({{0, start, Rest()},
                                  {(float)hitFrame, start, Corner()},
                                  {(float)hitFrame + flight * 0.4f, peak},
                                  {(float)hitFrame + flight, land, Corner()},
                                  {(float)restFrame + 20, land + VEC3{random.Range(-6, 6), -8, 0}, Rest()}});
        n.rotation = RotationTrack(
            {{0, QUAT()},
             {(float)hitFrame, QUAT()},
             {(float)hitFrame + flight, AxisAngle({random.Range(-1, 1), 1, random.Range(-1, 1)}, random.Range(2, 3))},
             {(float)restFrame + 20, AxisAngle({0, 0, 1}, random.Range(-1, 1))}});
    }
}

}  // namespace man
