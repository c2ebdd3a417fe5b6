// Lofted hulls, the steamer's deckhouse and funnel, masts and flags.
#include "tools/content/scenes/ship.h"

#include <cmath>

#include "tools/content/geometry/mapping.h"
#include "tools/content/geometry/paint.h"
#include "tools/content/geometry/primitives.h"
#include "tools/content/noise/noise.h"
#include "tools/content/stage/scene_builder.h"
#include "tools/content/textures/patterns.h"

namespace {
const int kStations = 28;  // along the length
const int kSection = 12;   // points round a half section, port deck edge to keel

// Half the beam at x: full amidships, drawn to a point at the bow, a little
// narrower at the square stern.
float HalfBeam(const SHIPDESIGN& d, float x) {
    float t = 2 * x / d.length;  // -1 stern, +1 bow
    float bow = t > 0.25f ? std::pow((t - 0.25f) / 0.75f, 1.8f) : 0;
    float stern = t < -0.5f ? 0.25f * std::pow((-t - 0.5f) / 0.5f, 2) : 0;
    return 0.5f * d.beam * std::sqrt(std::fmax(0.0f, 1 - bow)) * (1 - stern);
}

// The keel's depth at x: the forefoot rises into a raked stem.
float Keel(const SHIPDESIGN& d, float x) {
    float t = 2 * x / d.length;
    float rise = t > 0.7f ? std::pow((t - 0.7f) / 0.3f, 2) : 0;
    return -d.draft * (1 - 0.85f * rise);
}

// A point of the section at x: k from 0 (port deck edge) through kSection
// (keel) to 2 kSection (starboard deck edge); sides nearly upright, a round bilge.
VEC3 SectionPoint(const SHIPDESIGN& d, float x, int k) {
    float a = kPi * (float)k / (float)(2 * kSection);
    float c = std::cos(a), s = std::sin(a);
    float across = (c >= 0 ? 1 : -1) * std::pow(std::fabs(c), 0.35f);
    float down = std::pow(std::fabs(s), 0.35f);  // sin(pi) is a hair below 0
    float top = DeckHeight(d, x), bottom = Keel(d, x);
    return {x, HalfBeam(d, x) * across, top - (top - bottom) * down};
}

// Turns every triangle from first on to face away from the hull's middle
// line (held short of the ends, so the transom faces aft and the stem ahead).
void FaceOutwards(MESH* mesh, size_t first, const SHIPDESIGN& d) {
    float middle = 0.3f * (d.freeboard - d.draft);
    for (size_t t = first; t < mesh->triangles.size(); ++t) {
        VEC3 c = mesh->Centre(t);
        VEC3 axis{Clamp(c.x, -0.5f * d.length + 2, 0.5f * d.length - 8), 0, middle};
        if (Dot(mesh->AreaNormal(t), c - axis) < 0) std::swap(mesh->triangles[t].v[1], mesh->triangles[t].v[2]);
    }
}

float StationX(const SHIPDESIGN& d, int i) {
    // Closer stations towards the bow, where the hull curves most.
    return d.length * (-0.5f + std::sin((float)i / (float)kStations * kPi / 2));
}
}  // namespace

float DeckHeight(const SHIPDESIGN& d, float x) {
    float t = 2 * x / d.length;
    return d.freeboard + d.sheer * (t > 0 ? t * t : 0.3f * t * t);
}

void AddHull(MESH* mesh, const SHIPDESIGN& d, const SHIPMATERIALS& m, float hullTile) {
    size_t first = mesh->triangles.size();
    uint32_t base = (uint32_t)mesh->vertices.size();
    const int points = 2 * kSection + 1;
    for (int i = 0; i <= kStations; ++i)
        for (int k = 0; k < points; ++k) mesh->AddVertex(SectionPoint(d, StationX(d, i), k));
    for (int i = 0; i < kStations; ++i)
        for (int k = 0; k + 1 < points; ++k) {
            uint32_t a = base + (uint32_t)(i * points + k);
            mesh->AddQuad(a, a + points, a + points + 1, a + 1, m.hullShade);
        }
    // The transom: a fan from the stern section's middle.
    VEC3 middle = SectionPoint(d, StationX(d, 0), kSection);
    middle.z = 0.5f * (middle.z + DeckHeight(d, StationX(d, 0)));
    uint32_t centre = mesh->AddVertex(middle);
    for (int k = 0; k + 1 < points; ++k)
        mesh->AddTriangle(centre, base + (uint32_t)k + 1, base + (uint32_t)k, m.hullShade);
    RemoveDegenerate(mesh);
    FaceOutwards(mesh, first, d);
    float height = d.freeboard + d.sheer + d.draft;
    MapPlanar(mesh, first, {0, 0, -d.draft}, {1 / hullTile, 0, 0}, {0, 0, 1 / height});
    PaintByFacing(mesh, first, FACING{m.deck, m.hullShade, m.hullLit, m.hullShade, m.light});
    if (d.open) {
        // The inside: the same faces turned inwards.
        size_t last = mesh->triangles.size();
        for (size_t t = first; t < last; ++t) {
            MESHTRIANGLE inside = mesh->triangles[t];
            std::swap(inside.v[1], inside.v[2]);
            inside.material = mesh->Material(m.deck);
            mesh->triangles.push_back(inside);
        }
        return;
    }
    // The deck: strips between the two deck edges, station by station.
    for (int i = 0; i < kStations; ++i) {
        float x0 = StationX(d, i), x1 = StationX(d, i + 1);
        VEC3 p0 = SectionPoint(d, x0, 0), s0 = SectionPoint(d, x0, 2 * kSection);
        VEC3 p1 = SectionPoint(d, x1, 0), s1 = SectionPoint(d, x1, 2 * kSection);
        auto at = [&](VEC3 p) { return mesh->AddVertex(p, {p.x / 12, p.y / 12}); };
        uint32_t a = at(s0), b = at(s1), c = at(p1), e = at(p0);
        mesh->AddQuad(a, b, c, e, m.deck);
    }
    RemoveDegenerate(mesh, 1e-6f);
}

SHIPPARTS Steamer(const SHIPDESIGN& d, const SHIPMATERIALS& m) {
    SHIPPARTS ship;
    AddHull(&ship.body, d, m, d.length / 3);
    FACING facing{m.roof, m.roof, m.houseLit, m.houseShade, m.light};
    if (d.house) {
        // A deckhouse aft of the middle, the bridge on it, a funnel behind.
        float deck = DeckHeight(d, 0);
        size_t first = ship.body.triangles.size();
        float w = d.beam * 0.32f;
        AddBox(&ship.body, {-d.length * 0.16f, -w, deck - 0.5f}, {d.length * 0.08f, w, deck + 4},
               SURFACE(m.houseLit, 8, 4), SURFACE(m.roof, 6, 6), BOX_OPEN_BOTTOM);
        AddBox(&ship.body, {-d.length * 0.02f, -w * 0.8f, deck + 4}, {d.length * 0.07f, w * 0.8f, deck + 7.5f},
               SURFACE(m.houseLit, 8, 3.5f), SURFACE(m.roof, 6, 6), BOX_OPEN_BOTTOM);
        PaintByFacing(&ship.body, first, facing);
        float fx = -d.length * 0.08f;
        AddCylinder(&ship.body, {fx, 0, deck + 4}, 2.4f, 2.1f, d.funnelHeight, 16,
                    SURFACE(m.funnel, 0, d.funnelHeight), false);
        ship.funnelTop = {fx, 0, deck + 4 + d.funnelHeight};
    }
    ship.foreMast = {d.length * 0.28f, 0, DeckHeight(d, d.length * 0.28f)};
    ship.aftMast = {-d.length * 0.3f, 0, DeckHeight(d, -d.length * 0.3f)};
    return ship;
}

MESH Mast(float height, float yard, const std::string& material) {
    MESH mast;
    AddCylinder(&mast, {0, 0, 0}, 0.45f, 0.2f, height, 8, SURFACE(material, 0, 8), false);
    // The yard: a thin spar across, two thirds of the way up.
    AddCylinder(&mast, {0, 0, 0}, 0.18f, 0.18f, yard, 6, SURFACE(material, 0, 8), true, nullptr,
                Then(Rotation({1, 0, 0}, Radians(90)), Translation({0, yard / 2, height * 0.68f})));
    return mast;
}

MESH Flag(float phase, const std::string& material, float length, float drop) {
    const int along = 10, down = 5;
    MESH flag;
    for (int j = 0; j <= down; ++j)
        for (int i = 0; i <= along; ++i) {
            float s = (float)i / along, t = (float)j / down;
            // The ripple grows from the hoist to the fly and runs aft.
            float ripple = 0.7f * s * std::sin(2 * kPi * (1.6f * s - phase));
            float lift = 0.5f * s * std::sin(2 * kPi * (1.6f * s - phase) + 1.2f);
            VEC3 p{-length * s * (1 - 0.08f * s * s), ripple, -drop * t + lift - 0.6f * s * s};
            flag.AddVertex(p, {s, 1 - t});
        }
    const uint32_t across = along + 1;
    for (uint32_t j = 0; j < (uint32_t)down; ++j)
        for (uint32_t i = 0; i < (uint32_t)along; ++i) {
            uint32_t a = j * across + i, b = a + 1, d = a + across, c = d + 1;
            flag.AddQuad(a, b, c, d, material);  // one side...
            flag.AddQuad(a, d, c, b, material);  // ...and the other
        }
    return flag;
}

// ---- paint ----

namespace {
// Rust: blotches and streaks running down from seams and rivets.
COLOUR Rusted(COLOUR c, float u, float v, float amount, uint32_t seed) {
    float blot = Fbm2(u * 6, v * 6, 4, seed, 6);
    float streak = Fbm2(u * 24, v * 2, 3, seed + 1, 24, 2);
    float r = Clamp((blot + 0.6f * streak) * 1.5f + amount * 2 - 1.2f, 0.0f, 1.0f) * amount * 1.6f;
    return Mix(c, Mix(Hex(0x6A3A22), Hex(0x8A5A34), 0.5f + 0.5f * blot), Clamp(r, 0.0f, 0.9f));
}

// The hull's side, keel (v = 0) to deck edge (v = 1): red below the water,
// a black boot-top, plated steel with a row of portholes (the deck edge lies
// at about v = 0.8 amidships, higher towards the bow).
CANVAS HullSide(const SHIPPAINT& p) {
    CANVAS c(256, 128);
    c.Paint([&](float u, float v) {
        float noise = Fbm2(u * 8, v * 4, 4, 801, 8, 4);
        COLOUR steel = p.hull * (0.9f + 0.15f * noise);
        float plate = std::fabs(std::fmod(u * 12 + 1000, 1.0f) - 0.5f) > 0.48f ||
                              std::fabs(std::fmod(v * 5 + 1000, 1.0f) - 0.5f) > 0.47f
                          ? 0.8f : 1.0f;
        COLOUR c = steel * plate;
        if (v < 0.33f) c = Hex(0x4E2620) * (0.85f + 0.2f * noise);
        else if (v < 0.38f) c = Hex(0x16181A);
        float port = std::hypot((std::fmod(u * 24 + 1000, 1.0f) - 0.5f) * 1.0f, (v - 0.6f) * 12.0f);
        if (port < 0.2f) c = Mix(Hex(0x0C1014), Hex(0x8898A4), Clamp((v - 0.6f) * 20 + 0.5f, 0.0f, 1.0f));
        else if (port < 0.28f) c = c * 0.6f;
        return Rusted(c, u, v, p.rust, 802);
    });
    return c;
}

// The deckhouse: painted plating with a row of windows, streaked below them.
CANVAS House(const SHIPPAINT& p) {
    CANVAS c(128, 64);
    c.Paint([&](float u, float v) {
        COLOUR c = p.house * (0.9f + 0.1f * Fbm2(u * 4, v * 2, 3, 803, 4, 2));
        float x = std::fmod(u * 8 + 1000, 1.0f);
        if (v > 0.5f && v < 0.8f && x > 0.25f && x < 0.75f) c = Mix(Hex(0x141A22), Hex(0x6A7A8A), (v - 0.5f) * 3);
        else if (v < 0.5f) c = c * (0.85f + 0.15f * Smoothstep(0.0f, 0.5f, v));
        return Rusted(c, u, v, p.rust * 0.7f, 804);
    });
    return c;
}

CANVAS Funnel(const SHIPPAINT& p) {
    CANVAS c(64, 128);
    c.Paint([&](float u, float v) {
        COLOUR c = p.funnel * (0.85f + 0.15f * Fbm2(u * 4, v * 8, 3, 805, 4, 8));
        if (v > 0.82f) c = Hex(0x141416);
        else if (v > 0.64f && v < 0.74f) c = Hex(0xC8CCD0);
        // Round: light on one side of the turn.
        return Rusted(c * (0.5f + 0.55f * (0.5f + 0.5f * std::cos(2 * kPi * (u - 0.1f)))), u, v, p.rust, 806);
    });
    return c;
}
}  // namespace

void PaintShipTextures(CONTENTSET* set, const std::string& prefix, const SHIPPAINT& p) {
    CANVAS hull = HullSide(p);
    CANVAS lit = hull, shaded = hull;
    lit.Tint(p.light), shaded.Tint(p.shade);
    AddJpegTexture(set, prefix + "HULL_L.JPG", lit);
    AddJpegTexture(set, prefix + "HULL_S.JPG", shaded);
    CANVAS house = House(p);
    CANVAS houseLit = house, houseShade = house;
    houseLit.Tint(p.light), houseShade.Tint(p.shade);
    EdgeShadow(&houseLit, 0.08f, 0.4f, false, true, false);
    EdgeShadow(&houseShade, 0.08f, 0.4f, false, true, false);
    AddJpegTexture(set, prefix + "HOUS_L.JPG", houseLit);
    AddJpegTexture(set, prefix + "HOUS_S.JPG", houseShade);
    CANVAS deck(64, 64);
    deck.Paint([&](float u, float v) {
        float plank = std::fabs(std::fmod(v * 8 + 1000, 1.0f) - 0.5f) > 0.45f ? 0.6f : 1.0f;
        return Rusted(Hex(0x7A6E5E) * plank * (0.85f + 0.2f * Fbm2(u * 2, v * 16, 3, 807, 2, 16)), u, v,
                      p.rust, 808);
    });
    deck.Tint(Mix(p.light, p.shade, 0.3f));
    AddJpegTexture(set, prefix + "DECK.JPG", deck);
    CANVAS roof = NoiseTexture(64, 64, p.house * 0.55f, p.house * 0.75f, 2, 4, 809);
    roof.Tint(Mix(p.light, p.shade, 0.2f));
    AddJpegTexture(set, prefix + "ROOF.JPG", roof);
    AddJpegTexture(set, prefix + "FUNL.JPG", Funnel(p));
    CANVAS mast = NoiseTexture(32, 32, Hex(0x2A2A2C), Hex(0x4A4844), 2, 3, 810);
    AddJpegTexture(set, prefix + "MAST.JPG", mast);
    // The flag: hard edges, so a TGA. Pale with a dark blue band and a red hoist.
    CANVAS flag(64, 32);
    flag.Paint([&](float u, float v) {
        COLOUR c = v > 0.36f && v < 0.64f ? Hex(0x23406A) : Hex(0xD8DCDC);
        if (u < 0.18f) c = Hex(0x8A2A24);
        return Mix(c, c * 0.7f, 0.3f * Fbm2(u * 4, v * 2, 2, 811, 4, 2) + 0.3f * (1 - v));
    });
    AddTgaTexture(set, prefix + "FLAG.TGA", flag);
}

void AddShipMaterials(SCENEBUILDER* scene, const std::string& prefix) {
    SHIPMATERIALS m;
    const std::pair<std::string, const char*> names[] = {
        {m.hullLit, "HULL_L.JPG"},  {m.hullShade, "HULL_S.JPG"}, {m.deck, "DECK.JPG"},
        {m.houseLit, "HOUS_L.JPG"}, {m.houseShade, "HOUS_S.JPG"}, {m.roof, "ROOF.JPG"},
        {m.funnel, "FUNL.JPG"},     {m.mast, "MAST.JPG"},        {m.flag, "FLAG.TGA"}};
    for (const auto& n : names) scene->AddMaterial(n.first, prefix + n.second);
}
