// The rocket, turned on a lathe: bell, floor, body, an ogive nose; the fins are
// extruded plates.
#include "tools/content/scenes/rocket_model.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/content/geometry/paint.h"
#include "tools/content/geometry/sweep.h"
#include "tools/content/noise/noise.h"

namespace {
// FAMILY_LIT, _MID or _SHADE by how squarely a face meets the light.
void PaintTones(MESH* mesh, size_t first, const std::string& family, VEC3 light, bool mid) {
    VEC3 towards = Normalise(light);
    PaintBy(mesh, first, [&](VEC3, VEC3 n) -> std::string {
        float d = Dot(n, towards);
        // Without mid, any face turned even slightly towards the light is _LIT; with mid, faces
        // whose cosine to the light lies within ±0.3 are _MID, so d = 0.1 gives _MID and d = 0.4
        // gives _LIT.
        if (!mid) return family + (d > 0 ? "_LIT" : "_SHADE");
        return family + (d > 0.3f ? "_LIT" : d > -0.3f ? "_MID" : "_SHADE");
    });
}

void AddFin(MESH* m, float foot, float angle) {
    VEC3 across{-std::sin(angle), std::cos(angle), 0};
    // Looking along across, the profile's x runs out from the axis and y up.
    const float r = kRocketRadius;
    // The root starts 0.1 inside the hull so the plate sinks into it; the leading edge meets the
    // body 6.5 above the foot, the tip stands 2 out.
    std::vector<VEC2> fin = {{r - 0.1f, foot + 0.3f}, {r + 2.0f, foot - 0.2f}, {r + 2.0f, foot + 2.0f},
                             {r - 0.1f, foot + 6.5f}};
    // The plate spans 0.15 either side of the profile's plane along across.
    Extrude(m, fin, true, {across * -0.15f, across * 0.15f}, false, SURFACE("FIN_LIT", 2, 2), {0, 0, 1}, true);
}
}  // namespace

MESH RocketModel(float foot, VEC3 light) {
    MESH m;
    const float r = kRocketRadius, top = foot + kRocketBody, tip = foot + kRocketTip;
    // The bell narrows from radius 1.5, 1.6 below the foot, to 0.9 at the foot.
    Lathe(&m, {{1.5f, foot - 1.6f}, {1.1f, foot - 0.6f}, {0.9f, foot}}, 16, SURFACE("GREY_MID", 4, 1));
    Lathe(&m, {{0, foot}, {r, foot}}, 24, SURFACE("GREY_SHADE"));
    // Marks where the body's triangles start, so PaintTones repaints only them and not the bell or
    // floor.
    size_t body = m.triangles.size();
    Lathe(&m, {{r, foot}, {r, top}}, 24, SURFACE("ROCKET_LIT"));
    PaintTones(&m, body, "ROCKET", light, true);
    std::vector<VEC2> ogive;
    for (int i = 0; i <= 10; ++i) {
        float t = (float)i / 10;
        // Radius r·cos(tπ/2)^0.75: t = 0 gives 2.3, t = 0.5 about 1.77.
        ogive.push_back({r * std::pow(std::cos(t * kPi / 2), 0.75f), top + t * (tip - top)});
    }
    // Pins the tip's radius to zero, since cos(π/2) in floating point need not be exactly zero.
    ogive.back().u = 0;
    size_t nose = m.triangles.size();
    Lathe(&m, ogive, 24, SURFACE("NOSE_LIT"));
    PaintTones(&m, nose, "NOSE", light, true);
    size_t fins = m.triangles.size();
    // Fins at 45°, 135°, 225° and 315°.
    for (int i = 0; i < 4; ++i) AddFin(&m, foot, kPi / 4 + (float)i * kPi / 2);
    PaintTones(&m, fins, "FIN", light, false);
    return m;
}

// ---- paint ----

namespace {
float Frac(float x) { return x - std::floor(x); }

COLOUR RocketPixel(float u, float v) {
    COLOUR c = Hex(0xE6E4DE) * (0.95f + 0.05f * Fbm2(u * 8, v * 16, 3, 181, 8, 16));
    // Thin seams where v·8 or u·8 is near a whole number.
    if (std::fmin(Frac(v * 8), 1 - Frac(v * 8)) < 0.004f) c = c * 0.82f;
    if (std::fmin(Frac(u * 8), 1 - Frac(u * 8)) < 0.006f) c = c * 0.88f;
    bool quarterDark = ((int)std::floor(u * 4) % 2) == 0;
    // In the upper band the quarters with even floor(u·4) turn dark, in the lower band the others,
    // giving a checker.
    if ((v > 0.82f && v < 0.9f) || (v > 0.04f && v < 0.1f)) c = quarterDark != (v < 0.5f) ? Hex(0x1E1E22) : c;
    if (v > 0.49f && v < 0.52f) c = Hex(0x2A2A30);
    if (u > 0.3f && u < 0.34f && v > 0.56f && v < 0.78f && Frac(v * 28) < 0.72f) c = Hex(0x222228);
    if (u > 0.62f && u < 0.7f && v > 0.3f && v < 0.36f) c = Hex(0xB02820);
    return c;
}
}  // namespace

CANVAS RocketSkin() {
    CANVAS body(128, 256);
    body.Paint(RocketPixel);
    // Darkens towards the foot: 0.86 at v = 0, full from v = 0.4.
    body.Shade([](float, float v) { return 0.86f + 0.14f * Smoothstep(0, 0.4f, v); });
    return body;
}

CANVAS NoseSkin() {
    CANVAS nose(64, 64);
    nose.Paint([](float u, float v) {
        COLOUR c = Hex(0xE8E6E0) * (0.95f + 0.05f * Fbm2(u * 4, v * 4, 3, 182, 4));
        // Red tip above 0.72, with a dark ring just below it.
        if (v > 0.72f) c = Hex(0xC8401E);
        if (v > 0.66f && v <= 0.72f) c = Hex(0x2A2A30);
        return c;
    });
    return nose;
}

CANVAS FinSkin() {
    CANVAS fin(32, 32);
    fin.Paint([](float u, float v) { return Hex(0x34343A) * (0.9f + 0.15f * Fbm2(u * 2, v * 2, 3, 183, 2)); });
    return fin;
}
