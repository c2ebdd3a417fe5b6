// The base's textures: ground and hills in a low warm sun, concrete aprons and
// the pad, corrugated hangars, painted steel, the rocket's white skin with its
// roll pattern, trucks, floodlights and warning paint. Lit faces take the
// sun's warm tint, faces in shade the sky's cool violet.
#include "tools/content/scenes/mbase_textures.h"

#include <cmath>

#include "tools/content/noise/noise.h"
#include "tools/content/scenes/rocket_model.h"
#include "tools/content/textures/patterns.h"

namespace mbase {
namespace {
// Because std::fmax and std::fmin return the other argument when one is NaN, a NaN input comes out
// as 0 rather than passing through.
float Clamp01(float x) { return std::fmin(std::fmax(x, 0.0f), 1.0f); }
// Uses floor rather than truncation, so negative inputs also land in [0, 1): Frac(-0.25) is 0.75,
// not -0.25.
float Frac(float x) { return x - std::floor(x); }

// The three tones of light on a surface.
const COLOUR kLit = Hex(0xFFD8B4) * 1.0f;
// The mid and shade tones are also scaled down (0.8 and 0.58 against 1.0), so the same canvas
// comes out darker under them as well as differently tinted.
const COLOUR kMid = Hex(0xD8C4C4) * 0.8f;
const COLOUR kShade = Hex(0x9498C0) * 0.58f;

// Takes the canvas by value, so tinting changes only the copy; AddToned relies on this to tint one
// source canvas two or three times.
CANVAS Toned(CANVAS canvas, COLOUR tone) {
    canvas.Tint(tone);
    return canvas;
}

// name + "L" and name + "S" (and "M" when mid): the canvas under each light.
void AddToned(CONTENTSET* set, const std::string& name, const CANVAS& canvas, bool mid = false) {
    // These file names must match what AddBaseMaterials builds from the same stem: a family marked
    // "m" there needs mid set here, or its _MID material names a texture that was never added.
    AddJpegTexture(set, name + "L.JPG", Toned(canvas, kLit));
    if (mid) AddJpegTexture(set, name + "M.JPG", Toned(canvas, kMid));
    AddJpegTexture(set, name + "S.JPG", Toned(canvas, kShade));
}

// ---- land ----

COLOUR Steppe(float u, float v, uint32_t seed) {
    // patch sets the grass shade and bare chooses where dirt shows. bare is 0 where its noise is
    // below 0.15 and 1 above 0.45, and dirt never covers more than 80% of a pixel.
    float patch = Fbm2(u * 4, v * 4, 5, seed, 4);
    float fine = GradientNoise2(u * 64, v * 64, seed + 1, 64);
    float bare = Smoothstep(0.15f, 0.45f, Fbm2(u * 3, v * 3, 4, seed + 2, 3));
    // With a gain of 0.7, a patch value of about ±0.71 already reaches either end of the grass
    // ramp; patch 0.5 gives a mix of 0.85.
    COLOUR grass = Mix(Hex(0x6C6A3A), Hex(0xAC9A5A), Clamp01(0.5f + 0.7f * patch));
    COLOUR dirt = Mix(Hex(0x86705A), Hex(0xA08A6C), Clamp01(0.5f + fine));
    float grain = GradientNoise2(u * 128, v * 128, seed + 3, 128);  // tufts, pebbles
    return Mix(grass, dirt, bare * 0.8f) * (0.86f + 0.18f * fine) * (0.92f + 0.14f * grain);
}

void PaintLand(CONTENTSET* set) {
    CANVAS ground(256, 256);
    ground.Paint([](float u, float v) { return Steppe(u, v, 101); });
    // The ground is one flat material, so it takes a single warm tint instead of the lit and shade
    // pair.
    ground.Tint(Hex(0xFFE2C4) * 0.95f);
    AddJpegTexture(set, "MBGRND.JPG", ground);
    // Hills: the same steppe, further away: hazier the further, lit or in shade.
    CANVAS hills(128, 128);
    hills.Paint([](float u, float v) { return Steppe(u, v, 105) * (0.9f + 0.2f * Ridged2(u * 4, v * 4, 3, 106, 4)); });
    // The three copies only supply the size. Each is then repainted by sampling the untouched
    // hills canvas, which the lambdas capture by reference.
    CANVAS lit = hills, shade = hills, far = hills;
    lit.Paint([&](float u, float v) { return Mix(hills.Sample(u, v) * Hex(0xFFC8A0), Hex(0xB08878), 0.3f); });
    shade.Paint([&](float u, float v) { return Mix(hills.Sample(u, v) * Hex(0xD0B8B0) * 0.8f, Hex(0x7A6A7A), 0.35f); });
    // The far hills are mixed 70% towards the haze colour, against 30% and 35% for the near lit
    // and shaded versions.
    far.Paint([&](float u, float v) { return Mix(hills.Sample(u, v) * 0.7f, Hex(0x7A6A80), 0.7f); });
    CANVAS bush(64, 64);
    bush.Paint([](float u, float v) {
        float n = Fbm2(u * 8, v * 8, 4, 107, 8);
        // Darkens towards v = 0: a factor of 0.7 at v = 0, rising to 1.0 at v = 1.
        return Mix(Hex(0x2E3A1E), Hex(0x6A7038), Clamp01(0.5f + n)) * (0.7f + 0.3f * v);
    });
    AddToned(set, "MBBUSH", bush, true);
    AddJpegTexture(set, "MBHILLL.JPG", lit);
    AddJpegTexture(set, "MBHILLS.JPG", shade);
    AddJpegTexture(set, "MBHILLF.JPG", far);
}

// ---- concrete ----

COLOUR Slabs(float u, float v, int slabs, uint32_t seed) {
    // x and y count slabs; sx and sy index the slab the pixel lies in.
    float x = u * (float)slabs, y = v * (float)slabs;
    int sx = (int)std::floor(x), sy = (int)std::floor(y);
    // joint is the distance to the nearest slab edge, as a fraction of one slab.
    float joint = std::fmin(std::fmin(Frac(x), 1 - Frac(x)), std::fmin(Frac(y), 1 - Frac(y)));
    float grain = Fbm2(u * 8, v * 8, 4, seed, 8);
    float stain = Smoothstep(0.2f, 0.5f, Fbm2(u * 5, v * 5, 5, seed + 1, 5));
    COLOUR c = Mix(Hex(0x98948C), Hex(0xB4AEA4), Clamp01(0.5f + grain));
    // The modulo maps the index at u = 1 back to slab 0, so both edges of the texture get the same
    // slab brightness.
    c = c * (0.92f + 0.12f * HashUnit(sx % slabs, sy % slabs, 0, seed));
    c = c * (1 - 0.3f * stain);
    // Converts joint to pixels of a 256-wide canvas. With 4 slabs a slab is 64 px, so the joints
    // are dark within 1.2 px of an edge; with 8 slabs (32 px each) the lines stay 1.2 px wide.
    if (joint * 256.0f / (float)slabs < 1.2f) c = c * 0.55f;
    return c;
}

void PaintConcrete(CONTENTSET* set) {
    CANVAS apron(256, 256);
    apron.Paint([](float u, float v) { return Slabs(u, v, 4, 111); });
    apron.Tint(Hex(0xFFE0C8) * 0.92f);
    AddJpegTexture(set, "MBCONC.JPG", apron);
    // Cast walls: form panels, tie holes, rain streaks; lit, mid and shaded.
    CANVAS wall(128, 128);
    wall.Paint([](float u, float v) {
        float grain = Fbm2(u * 6, v * 6, 4, 112, 6);
        COLOUR c = Mix(Hex(0x989088), Hex(0xB0A89C), Clamp01(0.5f + grain));
        float pu = Frac(u * 2), pv = Frac(v * 2);
        // Form-panel lines fall within 0.01 of every multiple of 0.5 in u or v, giving a 2×2 grid
        // of panels.
        if (std::fmin(pu, 1 - pu) < 0.01f || std::fmin(pv, 1 - pv) < 0.01f) c = c * 0.75f;
        float hu = Frac(u * 4) - 0.5f, hv = Frac(v * 4) - 0.5f;
        // Tie holes are discs of radius √0.004 ≈ 0.063 of a cell, at the centres of a 4×4 grid.
        if (hu * hu + hv * hv < 0.004f) c = c * 0.5f;
        return c;
    });
    Grime(&wall, 0.35f, 113);
    EdgeShadow(&wall, 0.08f, 0.3f, false, true, false);
    AddToned(set, "MBCON", wall, true);
}

void PaintRoad(CONTENTSET* set) {
    CANVAS road(128, 256);
    road.Paint([](float u, float v) {
        float grain = GradientNoise2(u * 32, v * 64, 121, 32, 64);
        COLOUR c = Hex(0x4A4846) * (0.9f + 0.15f * grain);
        c = c * (1 - 0.15f * Clamp01(Fbm2(u * 2, v * 4, 4, 122, 2, 4) + 0.3f));
        // u runs across the road. The white edge lines lie between 5% and 8% in from each side.
        float edge = std::fmin(u, 1 - u);
        if (edge > 0.05f && edge < 0.08f) c = Hex(0xC8C4B8);
        // The centre line is dashed where Frac(v·2) < 0.5: two dashes along the texture, each a
        // quarter of its length.
        if (std::fabs(u - 0.5f) < 0.012f && Frac(v * 2) < 0.5f) c = Hex(0xD8B040);
        return c;
    });
    road.Tint(Hex(0xFFE0C8));
    AddJpegTexture(set, "MBROAD.JPG", road);
}

// The pad's deck, once across: slabs, the flame pit under the rocket with
// warning stripes round it, a painted ring, scorch and the floodlights' pools.
COLOUR PadPixel(float u, float v) {
    COLOUR c = Slabs(u, v, 8, 131);
    float dx = u - 0.5f, dy = v - 0.5f, r = std::hypot(dx, dy);
    // The scorch is full at the centre and fades to nothing at r = 0.3, just inside the painted
    // ring at r = 0.33.
    float scorch = Clamp01(1 - r / 0.3f) * (0.6f + 0.4f * Fbm2(u * 12, v * 12, 4, 132, 12));
    c = c * (1 - 0.55f * scorch);
    if (std::fabs(r - 0.33f) < 0.006f) c = Hex(0xD8A830);
    float px = std::fabs(dx), py = std::fabs(dy);
    // The pit is 0.16 by 0.2 of the deck; a striped band 0.02 wide surrounds it. Returning early
    // keeps the ring and the border from painting over either.
    if (px < 0.1f && py < 0.12f) {
        // The pit lightens only where py exceeds 0.06; at its end, py = 0.1, the factor is 1 + 0.4
        // × 0.4 = 1.16.
        if (px < 0.08f && py < 0.1f) return Hex(0x141212) * (1 + 0.4f * Clamp01(py * 10 - 0.6f));
        return Frac((u + v) * 40) < 0.5f ? Hex(0xE0B020) : Hex(0x1A1A1A);
    }
    float edge = std::fmin(std::fmin(u, 1 - u), std::fmin(v, 1 - v));
    // Diagonal stripes, 50 periods along u+v, fill the outer 2% of each side.
    if (edge < 0.02f) c = Frac((u + v) * 50) < 0.5f ? Hex(0xE0B020) : Hex(0x1A1A1A);
    return c;
}

void PaintPad(CONTENTSET* set) {
    CANVAS pad(256, 256);
    pad.Paint(PadPixel);
    pad.Tint(Hex(0xFFE0C8) * 0.92f);
    // The outer loop picks x and the two calls pick y, giving four pools at (0.12 or 0.88, 0.12 or
    // 0.88).
    for (float corner : {0.12f, 0.88f}) {  // pools under the floodlights
        pad.Glow(corner, 0.12f, 0.14f, Hex(0xFFE8B0) * 0.12f);
        pad.Glow(corner, 0.88f, 0.14f, Hex(0xFFE8B0) * 0.12f);
    }
    AddJpegTexture(set, "MBPAD.JPG", pad);
}

// ---- buildings ----

CANVAS Corrugated() {
    CANVAS sheet(128, 128);
    sheet.Paint([](float u, float v) {
        // 24 ridges run across v, and every shading term below is scaled by them.
        float ridge = 0.5f + 0.5f * std::sin(2 * kPi * v * 24);
        float blot = Fbm2(u * 4, v * 4, 4, 141, 4);
        COLOUR c = Mix(Hex(0x7C8284), Hex(0x9AA0A0), Clamp01(0.5f + blot)) * (0.78f + 0.3f * ridge);
        if (std::fmin(Frac(u * 4), 1 - Frac(u * 4)) < 0.012f) c = c * 0.6f;
        float rust = Smoothstep(0.25f, 0.6f, Fbm2(u * 3, v * 12, 4, 142, 3, 12)) * (0.4f + 0.6f * (1 - u));
        return Mix(c, Hex(0x7A5038) * (0.7f + 0.3f * ridge), rust * 0.5f);
    });
    return sheet;
}

// A hangar's end wall, across its width (u) and up to the crown (v): the big
// door with warning stripes along its edges, sheeting above it.
COLOUR EndWallPixel(float u, float v) {
    float ridge = 0.5f + 0.5f * std::sin(2 * kPi * u * 40);
    COLOUR c = Mix(Hex(0x868A8A), Hex(0x9EA2A0), Clamp01(0.5f + Fbm2(u * 4, v * 4, 4, 151, 4))) *
               (0.82f + 0.22f * ridge);
    bool door = u > 0.18f && u < 0.82f && v < 0.62f;
    if (door) {
        c = Hex(0x5E6A5E) * (0.85f + 0.2f * Fbm2(u * 8, v * 8, 3, 152, 8));
        // Maps the door's span, 0.18 to 0.82, onto 0 to 1 so that the dark lines split it into
        // four equal leaves.
        if (std::fmin(Frac((u - 0.18f) / 0.64f * 4), 1 - Frac((u - 0.18f) / 0.64f * 4)) < 0.01f) c = c * 0.5f;
        // Stripes cover the door's lowest 5% and its two side strips, 0.18–0.2 and 0.8–0.82.
        if (v < 0.05f || u < 0.2f || u > 0.8f) c = Frac((u + v) * 30) < 0.5f ? Hex(0xE0B020) : Hex(0x1C1C1C);
    }
    if (v > 0.62f && v < 0.65f && u > 0.16f && u < 0.84f) c = Hex(0x2C2C2C);  // the door's rail
    if (v < 0.04f && !door) c = c * 0.6f;
    return c;
}

void PaintBuildings(CONTENTSET* set) {
    AddToned(set, "MBHANG", Corrugated(), true);
    CANVAS end(256, 128);
    end.Paint(EndWallPixel);
    // No mid tone is painted here, matching the END row in AddBaseMaterials, which has no "m".
    AddToned(set, "MBEND", end);
    // The bunker's front: concrete with observation slits and a steel door.
    CANVAS bunker(128, 64);
    bunker.Paint([](float u, float v) {
        COLOUR c = Mix(Hex(0x908880), Hex(0xA8A094), Clamp01(0.5f + Fbm2(u * 6, v * 3, 4, 161, 6, 3)));
        // Three slits across the width, each spanning the middle 70% of its third, in the band v =
        // 0.55–0.68.
        if (v > 0.55f && v < 0.68f && Frac(u * 3) > 0.15f && Frac(u * 3) < 0.85f) c = Hex(0x1A1C22);
        if (v > 0.68f && v < 0.72f) c = c * 0.7f;
        if (u > 0.44f && u < 0.56f && v < 0.45f) c = Hex(0x4A4E50);
        return c;
    });
    Grime(&bunker, 0.3f, 162);
    AddToned(set, "MBBUNK", bunker);
}

// ---- metal ----

void PaintSteel(CONTENTSET* set) {
    METALSTYLE paint;
    paint.width = 64, paint.height = 64;
    paint.base = Hex(0xC45A2E);
    paint.panelsAcross = 0, paint.brushed = 0.1f, paint.rust = 0.2f, paint.seed = 171;
    AddToned(set, "MBSTL", Metal(paint), true);
    METALSTYLE grey;
    grey.width = 64, grey.height = 64;
    grey.base = Hex(0x8C9096);
    grey.panelsAcross = 0, grey.brushed = 0.4f, grey.seed = 172;
    AddToned(set, "MBGRY", Metal(grey), true);
    METALSTYLE tank;
    tank.base = Hex(0xDCDAD4);
    // Unlike paint and grey, tank sets no width or height, so it keeps METALSTYLE's defaults.
    tank.panelsAcross = 4, tank.panelsUp = 2, tank.rivets = false, tank.brushed = 0.1f, tank.seed = 173;
    CANVAS tanks = Metal(tank);
    Grime(&tanks, 0.15f, 174);
    AddToned(set, "MBTANK", tanks, true);
    CANVAS warn(64, 64);
    warn.Paint([](float u, float v) { return Frac((u + v) * 4) < 0.5f ? Hex(0xE8B420) : Hex(0x1C1C1C); });
    AddTgaTexture(set, "MBWARN.TGA", Toned(warn, Hex(0xFFE8D0)));
    CANVAS bands(32, 64);
    // Frac(v·4) < 0.5 gives four pairs of bands along v.
    bands.Paint([](float, float v) { return Frac(v * 4) < 0.5f ? Hex(0xD8D4CC) : Hex(0xC02A1E); });
    AddTgaTexture(set, "MBRWS.TGA", Toned(bands, Hex(0xFFE0C8)));
}

// ---- the rocket ----

void PaintRocket(CONTENTSET* set) {
    AddToned(set, "MBRKT", RocketSkin(), true);
    AddToned(set, "MBNOSE", NoseSkin(), true);
    // FinSkin gets no mid tone; the FIN row below has an empty third entry to match.
    AddToned(set, "MBFIN", FinSkin());
}

// ---- machines ----

void PaintMachines(CONTENTSET* set) {
    METALSTYLE olive;
    olive.base = Hex(0x5E6238);
    olive.panelsAcross = 3, olive.panelsUp = 2, olive.rivets = false, olive.brushed = 0, olive.seed = 191;
    CANVAS truck = Metal(olive);
    Grime(&truck, 0.2f, 192);
    AddToned(set, "MBTRK", truck, true);
    CANVAS cab(64, 64);
    cab.Paint([](float u, float v) {
        COLOUR c = Hex(0x5E6238) * (0.9f + 0.1f * Fbm2(u * 4, v * 4, 3, 193, 4));
        // The windscreen spans v = 0.5–0.88 and is split by a centre pillar 0.04 wide; its colour
        // ramps with v and reaches the far end near v = 0.95.
        if (v > 0.5f && v < 0.88f && u > 0.06f && u < 0.94f && std::fabs(u - 0.5f) > 0.02f)
            c = Mix(Hex(0x28303C), Hex(0xA89CB0), Clamp01((v - 0.5f) * 2.2f));
        if (v > 0.12f && v < 0.3f && u > 0.3f && u < 0.7f && Frac(v * 20) < 0.5f) c = Hex(0x202020);
        return c;
    });
    cab.Glow(0.14f, 0.22f, 0.1f, Hex(0xFFF0C0) * 1.5f);
    cab.Glow(0.86f, 0.22f, 0.1f, Hex(0xFFF0C0) * 1.5f);
    AddJpegTexture(set, "MBCAB.JPG", Toned(cab, Hex(0xF0E0D0)));
    CANVAS wheel(32, 32);
    wheel.Paint([](float u, float v) {
        float tread = Frac(u * 16) < 0.5f ? 0.8f : 1.0f;
        // Pixels with v above 0.7 are 1.8 times brighter.
        return Hex(0x26262A) * tread * (v > 0.7f ? 1.8f : 1.0f);
    });
    AddJpegTexture(set, "MBWHEEL.JPG", wheel);
    // The dish's inside: white panels in rings and spokes, a dark feed centre.
    CANVAS dish(128, 128);
    dish.Paint([](float u, float v) {
        COLOUR c = Hex(0xD4D2CC) * (0.9f + 0.1f * Fbm2(u * 8, v * 4, 3, 194, 8, 4));
        if (std::fmin(Frac(u * 16), 1 - Frac(u * 16)) < 0.04f || std::fmin(Frac(v * 5), 1 - Frac(v * 5)) < 0.03f)
            c = c * 0.7f;
        return c * (0.75f + 0.25f * v);
    });
    AddJpegTexture(set, "MBDISH.JPG", Toned(dish, Hex(0xF0E4E0)));
    // A floodlight's face: two rows of four lamps in a dark housing.
    CANVAS lamp(64, 32, Hex(0x202226));
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 4; ++i) lamp.Glow((i + 0.5f) / 4, (row + 0.5f) / 2, 0.2f, Hex(0xFFF4D8) * 2.2f);
    AddTgaTexture(set, "MBLAMP.TGA", lamp);
    AddJpegTexture(set, "MBSUN.JPG", CANVAS(16, 16, Hex(0xFFF0C8)));
}
}  // namespace

SKYSTYLE BaseSky() {
    SKYSTYLE sky;
    // atan2(-0.3, -1) ≈ -2.850; adding 2π gives ≈ 3.433, a positive angle for the same direction.
    sky.sunAzimuth = std::atan2(kSun.y, kSun.x) + 2 * kPi;
    sky.sunElevation = 0.03f;
    sky.zenith = Hex(0x162050);
    sky.upper = Hex(0x3C4C88);
    sky.below = sky.belowSun = Hex(0x6A5A64);
    return sky;
}

void PaintBaseTextures(CONTENTSET* set) {
    // The "MB" prefix and kSkyLowest must match the AddSkyMaterials call in AddBaseMaterials.
    PaintSky(set, "MB", BaseSky(), kSkyLowest);
    PaintLand(set);
    PaintConcrete(set);
    PaintRoad(set);
    PaintPad(set);
    PaintBuildings(set);
    PaintSteel(set);
    PaintRocket(set);
    PaintMachines(set);
}

void AddBaseMaterials(SCENEBUILDER* scene) {
    AddSkyMaterials(scene, "MB");
    const char* plain[][2] = {
        {"GROUND", "MBGRND.JPG"}, {"HILL_LIT", "MBHILLL.JPG"}, {"HILL_SHADE", "MBHILLS.JPG"},
        {"HILL_FAR", "MBHILLF.JPG"}, {"APRON", "MBCONC.JPG"}, {"ROAD", "MBROAD.JPG"},
        {"PAD", "MBPAD.JPG"}, {"WARN", "MBWARN.TGA"}, {"REDWHITE", "MBRWS.TGA"},
        {"CAB", "MBCAB.JPG"}, {"WHEEL", "MBWHEEL.JPG"}, {"DISH", "MBDISH.JPG"},
        {"LAMP", "MBLAMP.TGA"}, {"SUN", "MBSUN.JPG"}};
    // Each file named here must be one the Paint functions above add, under exactly this name.
    for (auto& m : plain) scene->AddMaterial(m[0], m[1]);
    // Families in tones: FAMILY_LIT (and _MID) and _SHADE.
    const char* toned[][3] = {{"CON", "MBCON", "m"},   {"HANGAR", "MBHANG", "m"}, {"END", "MBEND", ""},
                              {"BUNKER", "MBBUNK", ""}, {"STEEL", "MBSTL", "m"},  {"GREY", "MBGRY", "m"},
                              {"TANK", "MBTANK", "m"},  {"ROCKET", "MBRKT", "m"}, {"NOSE", "MBNOSE", "m"},
                              {"FIN", "MBFIN", ""},     {"TRUCK", "MBTRK", "m"}, {"BUSH", "MBBUSH", "m"}};
    for (auto& t : toned) {
        std::string family = t[0], texture = t[1];
        scene->AddMaterial(family + "_LIT", texture + "L.JPG");
        // An "m" third entry has a non-zero first character, so only those families get a _MID
        // material; "" skips it.
        if (t[2][0]) scene->AddMaterial(family + "_MID", texture + "M.JPG");
        scene->AddMaterial(family + "_SHADE", texture + "S.JPG");
    }
}

FACING Faces(const std::string& family, const std::string& top) {
    // Passes the shade family twice, and kSun as the direction for choosing between slots.
    return FACING{top, family + "_SHADE", family + "_LIT", family + "_SHADE", kSun};
}

void ToneFamily(MESH* mesh, size_t first, const std::string& family, const std::string& top) {
    VEC3 sun = Normalise(kSun);
    for (size_t t = first; t < mesh->triangles.size(); ++t) {
        // The prefix includes the underscore, so family "CON" matches CON_LIT but not a name like
        // CONC_LIT.
        if (mesh->MaterialOf(t).compare(0, family.size() + 1, family + "_") != 0) continue;
        VEC3 n = mesh->Normal(t);
        // Faces steeper than 0.7 upward take top; faces pointing down, or with Dot(n, sun) ≤ 0,
        // take shade. For the normal (-1, 0, 0) the dot with the normalised sun (-0.958, -0.287,
        // 0) is 0.958, so the face is lit; (1, 0, 0) gives -0.958 and shade.
        std::string tone = n.z > 0.7f ? top : n.z < -0.7f || Dot(n, sun) <= 0 ? family + "_SHADE" : family + "_LIT";
        mesh->triangles[t].material = mesh->Material(tone);
    }
}

void PaintRound(MESH* mesh, size_t first, const std::string& family, const std::string& top,
                const std::string& bottom) {
    // Only the plan direction of the sun is used; kSun's z is 0 in any case.
    VEC3 sun = Normalise({kSun.x, kSun.y, 0});
    PaintBy(mesh, first, [&](VEC3, VEC3 n) -> std::string {
        if (n.z > 0.8f) return top;
        if (n.z < -0.8f) return bottom;
        float toward = Dot(Normalise({n.x, n.y, 0}), sun);
        // Splits at ±0.3 in plan. A north-facing normal (0, 1, 0) gives -0.287 and takes _MID, so
        // any family passed here needs a _MID material.
        return family + (toward > 0.3f ? "_LIT" : toward > -0.3f ? "_MID" : "_SHADE");
    });
}

}  // namespace mbase
