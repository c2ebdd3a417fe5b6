// Smoke and cloud puffs: a few soft density sprites made once from fractal
// noise, drawn many times scaled, turned and shaded. Sampling a sprite is much
// cheaper than evaluating noise for every pixel of every puff of every frame.
#pragma once

#include <vector>

#include "tools/content/pictures/canvas.h"

struct PUFFSPRITE {
    int side = 0;
    std::vector<float> density;  // side x side, 0 outside a ragged round edge
    float At(float u, float v) const;  // bilinear; u, v in 0..1, 0 outside
};

// `count` different puffs of side x side from the seed.
std::vector<PUFFSPRITE> MakePuffSprites(int count, int side, uint32_t seed);

// One puff on the canvas, composited over what is there.
struct PUFF {
    float x = 0, y = 0;     // centre, canvas pixels
    float radius = 10;
    float turn = 0;         // radians
    float opacity = 1;      // 0 to 1, times the sprite's density
    paint::RGB lit{1, 1, 1};     // colour of the side facing the light
    paint::RGB shade{0, 0, 0};   // colour of the side away from it
    float lightX = 0, lightY = -1;  // direction towards the light, unit length
    paint::RGB glow{0, 0, 0};    // light added through the puff (fire inside it)
};
void DrawPuff(paint::CANVAS* canvas, const PUFFSPRITE& sprite, const PUFF& puff);
