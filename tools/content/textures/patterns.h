// Ready-made textures with their light baked in: facades with lit and dark
// windows, bricks, metal, water, skin, scales, terrain, plain noise. Each takes
// a style whose defaults give a sensible picture; change the colours to fit
// the scene's palette and the light to fit the face (a wall in the sun, the
// same wall in shade). All tile: their edges meet when repeated.
//
//   FACADESTYLE office;
//   office.wall = Hex(0x9A8878);
//   office.litShare = 0.35f;
//   AddJpegTexture(set, "CTOFF_L.JPG", Facade(office));            // sunlit side
//   office.light = 0.55f; office.lightTint = Hex(0x8890B0);
//   AddJpegTexture(set, "CTOFF_S.JPG", Facade(office));            // the side in shade
//
// Lighting helpers at the end work on any canvas.
#pragma once

#include <vector>

#include "tools/content/textures/canvas.h"

// A fractal noise mix of two colours: cells is the size of the largest blots
// in repeats across the texture (a whole number, so it tiles).
CANVAS NoiseTexture(int width, int height, COLOUR low, COLOUR high, int cells, int octaves,
                    uint32_t seed);

struct FACADESTYLE {
    int width = 256, height = 256;
    int columns = 8, floors = 8;          // window bays across and storeys up, per repeat
    float windowWidth = 0.55f, windowHeight = 0.5f;  // of a bay
    COLOUR wall = Hex(0x8C7B6B);
    float wallNoise = 0.12f;              // blotches in the wall
    COLOUR frame = Hex(0x3A3430);
    COLOUR glass = Hex(0x1C2430);         // a dark pane
    COLOUR reflection = Hex(0x6A6E88);    // sky in the upper part of dark panes
    std::vector<COLOUR> lit = {Hex(0xFFD88A), Hex(0xFFC060), Hex(0xFFE9B8)};
    float litShare = 0.3f;                // of the windows
    float light = 1;                      // brightness of the wall: 1 lit, lower in shade
    COLOUR lightTint = Hex(0xFFFFFF);     // colour of the light on the wall
    float glow = 0;                       // halo of lit windows on the wall (at night)
    bool ledges = true;                   // a ledge under each storey, shadow beneath it
    float dirt = 0.25f;                   // streaks running down from the sills
    uint32_t seed = 1;
};
CANVAS Facade(const FACADESTYLE& style);

struct BRICKSTYLE {
    int width = 128, height = 128;
    int rows = 16, bricksPerRow = 8;
    COLOUR brick = Hex(0x8A4A36), brickVariation = Hex(0x6A3A2E);
    COLOUR mortar = Hex(0x9A9288);
    float mortarWidth = 0.12f;  // of a brick's height
    float light = 1;
    uint32_t seed = 2;
};
CANVAS Bricks(const BRICKSTYLE& style);

struct METALSTYLE {
    int width = 128, height = 128;
    COLOUR base = Hex(0x8C9096);
    int panelsAcross = 2, panelsUp = 2;  // 0: no seams
    bool rivets = true;
    float brushed = 0.3f;  // streaks along u
    float rust = 0;        // 0 to 1
    float light = 1;
    uint32_t seed = 3;
};
CANVAS Metal(const METALSTYLE& style);

struct WATERSTYLE {
    int width = 256, height = 256;
    COLOUR deep = Hex(0x1E3A52), shallow = Hex(0x3E6A84), glint = Hex(0xD8E8F0);
    int waves = 6;          // wave crests across the texture
    float glints = 0.4f;    // how many sparkles
    uint32_t seed = 4;
};
CANVAS Water(const WATERSTYLE& style);

struct SKINSTYLE {
    int width = 256, height = 256;
    COLOUR base = Hex(0xC89478), blush = Hex(0xB0705A), shadow = Hex(0x7A5040);
    float pores = 0.3f;
    uint32_t seed = 5;
};
CANVAS Skin(const SKINSTYLE& style);

struct SCALESTYLE {
    int width = 128, height = 128;
    int rows = 8, perRow = 8;
    COLOUR base = Hex(0x5C8A7A), edge = Hex(0x203A34), sheen = Hex(0xB8E0D0);
    uint32_t seed = 6;
};
CANVAS Scales(const SCALESTYLE& style);

struct TERRAINSTYLE {
    int width = 256, height = 256;
    COLOUR low = Hex(0x4A5A30), middle = Hex(0x6A6040), high = Hex(0x8A8478);
    int cells = 4;
    float rock = 0.4f;  // share of rocky crevices
    float light = 1;
    uint32_t seed = 7;
};
CANVAS Terrain(const TERRAINSTYLE& style);

// ---- light ----
// Multiplies by a gradient from bottom (v = 0) to top (v = 1).
void VerticalLight(CANVAS* canvas, float bottom, float top);
// Darkens within width (in u, v units) of the texture's edges: the ambient
// occlusion of a panel's rim or a wall's foot.
void EdgeShadow(CANVAS* canvas, float width, float strength, bool sides = true,
                bool bottom = true, bool top = true);
// Grime: noise blotches and streaks running down.
void Grime(CANVAS* canvas, float amount, uint32_t seed);
