// The fisherman's boat: a small lofted hull, the man sitting aft in his coat
// and hat (an implicit figure), the rod and the line.
#include "tools/content/scenes/fisher.h"

#include <cmath>

#include "tools/content/geometry/implicit.h"
#include "tools/content/geometry/mapping.h"
#include "tools/content/geometry/paint.h"
#include "tools/content/geometry/primitives.h"
#include "tools/content/noise/noise.h"
#include "tools/content/scenes/baked_light.h"
#include "tools/content/scenes/ship.h"
#include "tools/content/stage/scene_builder.h"
#include "tools/content/textures/patterns.h"

namespace {
const VEC3 kSeat{-1.7f, 0.1f, 0.55f};        // where he sits
const VEC3 kHands{-1.35f, -0.55f, 1.05f};    // where he holds the rod
const VEC3 kTip{0.6f, -4.6f, 3.3f};

// A cylinder from a to b (a thin spar, a rod, a line).
void AddStick(MESH* mesh, VEC3 a, VEC3 b, float radiusA, float radiusB, int sides,
              const std::string& material) {
    // Built up z, then laid along a → b.
    VEC3 axis = b - a;
    AFFINE along;
    along.Z = Normalise(axis);
    along.X = Normalise(Cross({0.31f, 0.17f, 0.93f}, along.Z));
    along.Y = Cross(along.Z, along.X);
    along.origin = a;
    AddCylinder(mesh, {0, 0, 0}, radiusA, radiusB, Length(axis), sides, SURFACE(material, 0, 1), false,
                nullptr, along);
}

void AddFigure(MESH* mesh, const FISHERMATERIALS& m) {
    // Sitting on the thwart, leaning forward a little over his hands, the
    // legs bent before him; shaded by the light baked into the mapping.
    VEC3 hip = kSeat + VEC3{0, 0, 0.15f}, chest = kSeat + VEC3{0.12f, -0.12f, 0.72f};
    FIELD body = Capsule(hip, chest, 0.28f);
    body = SmoothUnion(body, Sphere(chest + VEC3{0, 0, 0.05f}, 0.3f), 0.1f);
    // Shoulders, upper arms down to the elbows, forearms out to the rod.
    VEC3 left = chest + VEC3{-0.02f, 0.27f, 0.08f}, right = chest + VEC3{0.04f, -0.27f, 0.08f};
    VEC3 leftElbow = left + VEC3{0.2f, -0.1f, -0.38f}, rightElbow = right + VEC3{0.22f, -0.05f, -0.36f};
    body = SmoothUnion(body, Capsule(left, right, 0.13f), 0.12f);
    body = SmoothUnion(body, Capsule(left, leftElbow, 0.09f), 0.06f);
    body = SmoothUnion(body, Capsule(leftElbow, kHands + VEC3{0, 0.08f, 0}, 0.08f), 0.04f);
    body = SmoothUnion(body, Capsule(right, rightElbow, 0.09f), 0.06f);
    body = SmoothUnion(body, Capsule(rightElbow, kHands, 0.08f), 0.04f);
    body = SmoothUnion(body, Capsule(hip + VEC3{0, 0.14f, -0.05f}, kSeat + VEC3{0.15f, -0.5f, 0.15f}, 0.12f), 0.08f);
    body = SmoothUnion(body, Capsule(hip + VEC3{0, -0.14f, -0.05f}, kSeat + VEC3{0.3f, -0.5f, 0.12f}, 0.12f), 0.08f);
    body = SmoothUnion(body, Capsule(kSeat + VEC3{0.15f, -0.5f, 0.15f}, kSeat + VEC3{0.2f, -0.6f, -0.35f}, 0.1f), 0.04f);
    body = SmoothUnion(body, Capsule(kSeat + VEC3{0.3f, -0.5f, 0.12f}, kSeat + VEC3{0.35f, -0.62f, -0.35f}, 0.1f), 0.04f);
    VEC3 head = chest + VEC3{0.08f, -0.08f, 0.46f};
    body = SmoothUnion(body, Capsule(chest + VEC3{0, 0, 0.2f}, head, 0.09f), 0.05f);  // the neck
    size_t first = mesh->triangles.size();
    Polygonise(mesh, body, kSeat + VEC3{-0.7f, -1.2f, -0.6f}, kSeat + VEC3{0.8f, 0.7f, 1.3f}, 0.06f,
               SURFACE(m.coat));
    MapByLight(mesh, first, m.light + VEC3{0, 0, 1.2f}, 0.3f, {0, 0, 1.5f});
    // Head and hat, the hat's brim shading the face.
    first = mesh->triangles.size();
    AddSphere(mesh, {0, 0, 0}, 0.17f, 12, 8, SURFACE(m.skin), Translation(head));
    MapByLight(mesh, first, m.light + VEC3{0, 0, 0.6f}, 0.2f, {0, 0, 2.5f});
    AddCylinder(mesh, head + VEC3{0, 0, 0.07f}, 0.34f, 0.31f, 0.035f, 16, SURFACE(m.hat, 0, 0.2f));
    AddCylinder(mesh, head + VEC3{0, 0, 0.1f}, 0.17f, 0.14f, 0.2f, 12, SURFACE(m.hat, 0, 0.2f));
}
}  // namespace

VEC3 RodTip() { return kTip; }

MESH FisherBoat(const FISHERMATERIALS& m) {
    MESH boat;
    SHIPDESIGN hull;
    hull.length = 6.5f, hull.beam = 2.2f, hull.freeboard = 0.55f, hull.draft = 0.45f, hull.sheer = 0.35f;
    hull.house = false, hull.open = true;
    SHIPMATERIALS look;
    look.hullLit = m.hullLit, look.hullShade = m.hullShade, look.deck = m.boards, look.light = m.light;
    AddHull(&boat, hull, look, 3.2f);
    // Thwarts across the boat and the floor boards.
    AddBox(&boat, {-1.95f, -0.95f, 0.3f}, {-1.45f, 0.95f, 0.4f}, SURFACE(m.boards, 1, 1));
    AddBox(&boat, {0.6f, -1.05f, 0.3f}, {1.0f, 1.05f, 0.4f}, SURFACE(m.boards, 1, 1));
    AddBox(&boat, {-2.6f, -0.7f, -0.25f}, {2.2f, 0.7f, -0.15f}, SURFACE(m.boards, 1, 1), BOX_TOP);
    AddFigure(&boat, m);
    AddStick(&boat, kHands, kTip, 0.035f, 0.015f, 5, m.rod);
    AddStick(&boat, kTip, kTip + VEC3{0.4f, -0.9f, -3.6f}, 0.018f, 0.018f, 3, m.rod);
    return boat;
}

namespace {
// Planks along u, v upwards: paint worn through to the wood at the edges.
CANVAS Planks(COLOUR paint, COLOUR wood, int planks, float wear, uint32_t seed) {
    CANVAS c(128, 64);
    c.Paint([&](float u, float v) {
        float y = v * (float)planks;
        float seam = Smoothstep(0.0f, 0.08f, y - std::floor(y)) * Smoothstep(1.0f, 0.9f, y - std::floor(y));
        float grain = Fbm2(u * 4, v * 32, 3, seed, 4, 32);
        float flake = Smoothstep(0.35f - wear, 0.55f - wear, Fbm2(u * 8, v * 8, 4, seed + 1, 8));
        COLOUR base = Mix(wood * (0.85f + 0.2f * grain), paint * (0.9f + 0.1f * grain), flake);
        return base * (0.55f + 0.45f * seam);
    });
    return c;
}
}  // namespace

void PaintFisherTextures(CONTENTSET* set, const std::string& prefix, const COLOUR& light) {
    COLOUR shade = Mix(light, Hex(0x6A7A98), 0.6f) * 0.55f;
    CANVAS hull = Planks(Hex(0x3A5A5E), Hex(0x6A5440), 5, 0.1f, 701);
    VerticalLight(&hull, 0.7f, 1.1f);
    CANVAS lit = hull, shaded = hull;
    lit.Tint(light), shaded.Tint(shade);
    AddJpegTexture(set, prefix + "BOAT_L.JPG", lit);
    AddJpegTexture(set, prefix + "BOAT_S.JPG", shaded);
    CANVAS boards = Planks(Hex(0x5A4634), Hex(0x7A6248), 6, 0.4f, 702);
    boards.Tint(Mix(light, shade, 0.4f));
    AddJpegTexture(set, prefix + "BOARDS.JPG", boards);
    // The coat and the face are shade ramps: u from shade to light (see
    // MapByLight), v the folds.
    CANVAS coat(64, 64);
    coat.Paint([&](float u, float v) {
        float fold = Fbm2(u * 2, v * 8, 4, 703, 2, 8);
        COLOUR cloth = Mix(Hex(0x7A6428), Hex(0xA8903E), Clamp(0.5f + 0.6f * fold, 0.0f, 1.0f));  // oilskin
        float lum = 0.25f + 0.95f * u * u;
        return cloth * Mix(shade * 1.6f, light * 1.3f, Smoothstep(0.15f, 0.85f, u)) * lum;
    });
    AddJpegTexture(set, prefix + "COAT.JPG", coat);
    CANVAS face(32, 32);
    face.Paint([&](float u, float v) {
        float lum = 0.3f + 0.9f * u;
        return Hex(0xB58466) * Mix(shade * 1.5f, light, Smoothstep(0.1f, 0.8f, u)) * lum *
               (0.9f + 0.1f * Fbm2(u * 2, v * 4, 2, 706, 2, 4));
    });
    AddJpegTexture(set, prefix + "FACE.JPG", face);
    AddJpegTexture(set, prefix + "HAT.JPG", NoiseTexture(32, 32, Hex(0x1A1C20), Hex(0x3A3A38), 2, 3, 704));
    AddJpegTexture(set, prefix + "ROD.JPG", NoiseTexture(32, 32, Hex(0x4A3A28), Hex(0x8A7050), 2, 3, 705));
}

void AddFisherMaterials(SCENEBUILDER* scene, const std::string& prefix) {
    FISHERMATERIALS m;
    const std::pair<std::string, const char*> names[] = {
        {m.hullLit, "BOAT_L"}, {m.hullShade, "BOAT_S"}, {m.boards, "BOARDS"},
        {m.coat, "COAT"}, {m.skin, "FACE"},
        {m.hat, "HAT"},        {m.rod, "ROD"}};
    for (const auto& n : names) scene->AddMaterial(n.first, prefix + n.second + ".JPG");
}
