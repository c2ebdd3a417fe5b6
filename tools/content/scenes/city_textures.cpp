// The city's textures, at dusk and at night. Dusk: a low sun from the
// west-south-west paints the walls facing it orange; the others lie in a
// grey-violet shade that matches the fog; a quarter of the windows are lit.
// Night: dark walls under a blue sky glow, half the windows yellow, sodium
// light pooled on every street.
#include <cmath>

#include "tools/content/noise/noise.h"
#include "tools/content/scenes/city_plan.h"
#include "tools/content/scenes/city_textures.h"
#include "tools/content/textures/patterns.h"

namespace city {
namespace {
float Clamp01(float x) { return std::fmin(std::fmax(x, 0.0f), 1.0f); }

struct LIGHTING {
    float lit, shaded;         // wall brightness on each side
    COLOUR litTint, shadedTint;
    COLOUR litSky, shadedSky;  // what dark panes reflect on each side
    float windows;             // share of lit windows
    float glow;                // light spilled round lit windows
};

LIGHTING Lighting(const PALETTE& palette) {
    if (palette.night)
        return {0.26f, 0.2f, Hex(0x7080B0), Hex(0x6070A0), Hex(0x202638), Hex(0x1A2030), 0.34f, 1.0f};
    return {1.0f, 0.62f, Hex(0xFFB47E), Hex(0x9096B8), Hex(0xE0A078), Hex(0x6A7094), 0.24f, 0.15f};
}

FACADESTYLE SideOf(FACADESTYLE style, const LIGHTING& l, bool lit, bool night) {
    style.light = lit ? l.lit : l.shaded;
    style.lightTint = lit ? l.litTint : l.shadedTint;
    style.reflection = lit ? l.litSky : l.shadedSky;
    style.litShare = l.windows;
    style.glow = l.glow;
    // Rooms at night burn warmer than at dusk, against the blue of the night.
    if (night) style.lit = {Hex(0xFFB848), Hex(0xFF9C38), Hex(0xFFD070)};
    return style;
}

// floodlit: at night the walls are lit from below (the landmark).
void AddFacadePair(CONTENTSET* set, const PALETTE& p, const char* name, const FACADESTYLE& style,
                   bool floodlit = false) {
    LIGHTING l = Lighting(p);
    if (p.night && floodlit) {
        l.lit = 0.75f, l.shaded = 0.55f;
        l.litTint = l.shadedTint = Hex(0xFFE0B8);
    }
    AddJpegTexture(set, p.prefix + name + "L.JPG", Facade(SideOf(style, l, true, p.night)));
    AddJpegTexture(set, p.prefix + name + "S.JPG", Facade(SideOf(style, l, false, p.night)));
}

void PaintFacades(CONTENTSET* set, const PALETTE& p) {
    FACADESTYLE apartments;  // brick housing, small windows
    apartments.wall = Hex(0x7C665A);
    apartments.windowWidth = 0.42f, apartments.windowHeight = 0.45f;
    apartments.frame = Hex(0xC8B8A0);
    apartments.seed = 11;
    AddFacadePair(set, p, "APT", apartments);

    FACADESTYLE offices;  // pale concrete, bands of windows
    offices.wall = Hex(0xA49A8A);
    offices.windowWidth = 0.7f, offices.windowHeight = 0.5f;
    offices.frame = Hex(0x504A44);
    offices.dirt = 0.35f;
    offices.seed = 12;
    AddFacadePair(set, p, "OFF", offices);

    FACADESTYLE towers;  // a glass skin: dark panels, tall panes
    towers.wall = Hex(0x3C4452);
    towers.wallNoise = 0.05f;
    towers.windowWidth = 0.86f, towers.windowHeight = 0.74f;
    towers.frame = Hex(0x2A3038);
    towers.glass = Hex(0x222C3C);
    towers.ledges = false;
    towers.dirt = 0;
    towers.seed = 13;
    AddFacadePair(set, p, "TWR", towers);

    FACADESTYLE landmark = towers;  // fine vertical ribs
    landmark.columns = 16, landmark.floors = 16;
    landmark.wall = Hex(0x6A7284);
    landmark.windowWidth = 0.6f, landmark.windowHeight = 0.8f;
    landmark.seed = 14;
    AddFacadePair(set, p, "LMK", landmark, true);
}

// ---- streets ----

// A tile of the street grid (170 m): half a street along each edge,
// sidewalks, crossings; the block's paving in the middle.
COLOUR StreetPixel(float u, float v, bool night) {
    const float size = kPitch, half = kStreet / 2;
    float x = u * size, y = v * size;
    float dx = std::fmin(x, size - x), dy = std::fmin(y, size - y);
    float grain = Fbm2(u * 16, v * 16, 4, 41, 16);
    COLOUR asphalt = Hex(0x3A383A) * (0.9f + 0.25f * grain);
    COLOUR paving = Hex(0x7A746C) * (0.9f + 0.2f * grain);
    COLOUR ground = Hex(0x5C5650) * (0.85f + 0.3f * Fbm2(u * 8, v * 8, 5, 42, 8));
    bool inStreetX = dx < half, inStreetY = dy < half;
    if (inStreetX || inStreetY) {
        COLOUR c = asphalt;
        // Centre lines, dashed, outside the crossing.
        if (inStreetX && !inStreetY && dx < 0.45f && std::fmod(y, 9.0f) < 5) c = Hex(0xC8C0A0);
        if (inStreetY && !inStreetX && dy < 0.45f && std::fmod(x, 9.0f) < 5) c = Hex(0xC8C0A0);
        // Zebra crossings just outside each crossing.
        if (inStreetX && dy > half + 1 && dy < half + 5 && std::fmod(x + 100, 1.6f) < 0.8f) c = Hex(0xB8B4A8);
        if (inStreetY && dx > half + 1 && dx < half + 5 && std::fmod(y + 100, 1.6f) < 0.8f) c = Hex(0xB8B4A8);
        return c;
    }
    float edge = std::fmin(dx, dy) - half;
    if (edge < 0.4f) return Hex(0x9A948A);    // kerb
    if (edge < 5) return paving;               // sidewalk
    if (edge < 6) return paving * 0.7f;        // the foot of the buildings
    return ground * (night ? 1.0f : 1.0f);
}

// Sodium light pooled under the lamps: along every sidewalk, a quarter block apart.
void LampPools(CANVAS* canvas, float strength) {
    const float size = kPitch, half = kStreet / 2, step = kPitch / 4;
    COLOUR sodium = Hex(0xFF9A38) * strength;
    for (float along = step / 2; along < size; along += step)
        for (float side : {half - 1.5f, size - half + 1.5f}) {
            canvas->Glow(side / size, along / size, 13 / size, sodium);
            canvas->Glow(along / size, side / size, 13 / size, sodium);
        }
}

void PaintStreets(CONTENTSET* set, const PALETTE& p) {
    CANVAS street(256, 256);
    street.Paint([&](float u, float v) { return StreetPixel(u, v, p.night); });
    if (p.night) {
        street.Tint(Hex(0x404858));
        LampPools(&street, 0.55f);
    } else {
        street.Tint(Hex(0xE8D0C0));
        LampPools(&street, 0.06f);
    }
    AddJpegTexture(set, p.prefix + "STRT.JPG", street);
}

// The park: grass, gravel paths (the diagonals, a ring, the promenade round
// it), the half street and sidewalk at its edge.
COLOUR ParkPixel(float u, float v) {
    const float size = 3 * kPitch, half = kStreet / 2;
    float edge = std::fmin(std::fmin(u, 1 - u), std::fmin(v, 1 - v)) * size;
    if (edge < half) return Hex(0x3A383A) * (0.9f + 0.2f * Fbm2(u * 48, v * 48, 3, 43, 48));
    if (edge < half + 0.4f) return Hex(0x9A948A);
    if (edge < half + 5) return Hex(0x7A746C);
    float grass = Fbm2(u * 12, v * 12, 5, 44, 12);
    COLOUR c = Mix(Hex(0x34502A), Hex(0x587A38), Clamp01(0.5f + grass));
    float path = ParkPathDistance(u, v);
    if (path < 0.02f) c = Mix(Hex(0xA89C84), c, Clamp01((path - 0.012f) * 120));
    return c;
}

void PaintPark(CONTENTSET* set, const PALETTE& p) {
    CANVAS park(256, 256);
    park.Paint(ParkPixel);
    park.Tint(p.night ? Hex(0x384050) : Hex(0xE0C8B8));
    if (p.night)
        for (int i = 0; i < 8; ++i) {  // lamps along the ring path
            float a = 2 * 3.14159265f * (float)i / 8;
            park.Glow(0.5f + 0.3f * std::cos(a), 0.5f + 0.3f * std::sin(a), 0.03f, Hex(0xFF9A38) * 0.5f);
        }
    AddJpegTexture(set, p.prefix + "PARK.JPG", park);
}

// ---- everything else ----

void PaintMaterials(CONTENTSET* set, const PALETTE& p) {
    LIGHTING l = Lighting(p);
    CANVAS concrete = NoiseTexture(128, 128, Hex(0x8A847C), Hex(0xA8A096), 4, 5, 51);
    Grime(&concrete, 0.25f, 52);
    CANVAS lit = concrete, shaded = concrete;
    lit.Tint(l.litTint * l.lit);
    shaded.Tint(l.shadedTint * l.shaded);
    AddJpegTexture(set, p.prefix + "CONL.JPG", lit);
    AddJpegTexture(set, p.prefix + "CONS.JPG", shaded);

    // Roofs see the sky more than the sun: cooler and darker than the walls.
    METALSTYLE roof;
    roof.base = Hex(0x4C4846);
    roof.panelsAcross = 4, roof.panelsUp = 4;
    roof.rivets = false, roof.brushed = 0, roof.rust = 0.15f;
    roof.light = p.night ? 0.25f : 0.8f;
    CANVAS roofs = Metal(roof);
    roofs.Tint(p.night ? Hex(0x8090C0) : Hex(0xC8BCC4));
    AddJpegTexture(set, p.prefix + "ROOF.JPG", roofs);
    CANVAS gravel = NoiseTexture(128, 128, Hex(0x4A4A50), Hex(0x6E6A6A), 8, 5, 48);
    EdgeShadow(&gravel, 0.04f, 0.5f);
    gravel.Tint(p.night ? Hex(0x303850) : Hex(0xC0B4BC));
    AddJpegTexture(set, p.prefix + "ROOF2.JPG", gravel);

    BRICKSTYLE bank;
    bank.rows = 8, bank.bricksPerRow = 4;
    bank.brick = Hex(0x6E6A64), bank.brickVariation = Hex(0x5A5650), bank.mortar = Hex(0x3E3A36);
    bank.light = p.night ? 0.3f : 0.7f;
    AddJpegTexture(set, p.prefix + "BANK.JPG", Bricks(bank));

    WATERSTYLE water;
    water.deep = p.night ? Hex(0x06080E) : Hex(0x2A2C48);
    water.shallow = p.night ? Hex(0x141A28) : Hex(0x4C4A6C);
    water.glint = p.night ? Hex(0xFFA048) : Hex(0xFFB478);
    water.glints = p.night ? 0.5f : 0.55f;
    water.seed = 45;
    AddJpegTexture(set, p.prefix + "WATR.JPG", Water(water));

    CANVAS tree = NoiseTexture(128, 128, Hex(0x1A3018), Hex(0x4C6E30), 8, 5, 46);
    tree.Tint(p.night ? Hex(0x303848) : Hex(0xE8C0A0));
    AddJpegTexture(set, p.prefix + "TREE.JPG", tree);

    METALSTYLE post;
    post.base = Hex(0x3A3C40), post.panelsAcross = 0, post.light = p.night ? 0.35f : 0.8f;
    post.width = 32, post.height = 32;
    AddJpegTexture(set, p.prefix + "POST.JPG", Metal(post));

    CANVAS lamp(16, 16);
    lamp.Paint([](float u, float v) {
        float d = std::hypot(u - 0.5f, v - 0.5f);
        return Mix(Hex(0xFFE0A0), Hex(0xFFA040), Clamp01(d * 2));
    });
    AddTgaTexture(set, p.prefix + "LAMP.TGA", lamp);

    CANVAS sky(64, 256);
    sky.Paint([&](float u, float v) {
        if (!p.night) return Mix(Hex(0xB0B0CC), Hex(0x9A8EB0), v);
        COLOUR c = Mix(Hex(0x0C1220), Hex(0x02030A), Clamp01(v * 1.6f - 0.6f));
        if (v > 0.5f && HashUnit((int)(u * 64), (int)(v * 256), 0, 47) < 0.012f) c = Hex(0xC0C8E0);
        return c;
    });
    AddJpegTexture(set, p.prefix + "SKY.JPG", sky);

    TERRAINSTYLE fields;
    fields.low = Hex(0x3A4628), fields.middle = Hex(0x56542E), fields.high = Hex(0x6A6450);
    fields.cells = 4, fields.rock = 0.1f, fields.light = p.night ? 0.2f : 0.75f;
    fields.width = 128, fields.height = 128;
    AddJpegTexture(set, p.prefix + "FLDS.JPG", Terrain(fields));
}

// Cars: a body in one of four colours (u picks it) with a glass band, lamps
// front and back.
void PaintCars(CONTENTSET* set, const PALETTE& p) {
    const COLOUR paints[4] = {Hex(0x7A2020), Hex(0x203A6A), Hex(0x9A9890), Hex(0x2A2A2A)};
    CANVAS body(64, 32);
    body.Paint([&](float u, float v) {
        COLOUR c = paints[(int)(u * 4) % 4];
        if (v > 0.62f) c = Hex(0x202830);
        return c * (p.night ? 0.35f : 0.85f);
    });
    AddJpegTexture(set, p.prefix + "CARB.JPG", body);
    CANVAS front(32, 16, Hex(0x202020));
    front.Glow(0.2f, 0.45f, 0.18f, Hex(0xFFF4D0) * 2);
    front.Glow(0.8f, 0.45f, 0.18f, Hex(0xFFF4D0) * 2);
    AddTgaTexture(set, p.prefix + "CARF.TGA", front);
    CANVAS back(32, 16, Hex(0x201010));
    back.Glow(0.15f, 0.5f, 0.15f, Hex(0xFF2010) * 2);
    back.Glow(0.85f, 0.5f, 0.15f, Hex(0xFF2010) * 2);
    AddTgaTexture(set, p.prefix + "CARR.TGA", back);
}
}  // namespace

void PaintCityTextures(CONTENTSET* set, const PALETTE& palette) {
    PaintFacades(set, palette);
    PaintStreets(set, palette);
    PaintPark(set, palette);
    PaintMaterials(set, palette);
    PaintCars(set, palette);
}

}  // namespace city
