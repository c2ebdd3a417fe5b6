// Puff sprites and their drawing. A puff is shaded by where a pixel lies across
// it towards the light, plus a little self-shadowing from its own density, so a
// heap of puffs reads as rounded billows rather than flat discs.
#include "tools/content/animations/smoke.h"

#include <algorithm>
#include <cmath>

#include "tools/content/pictures/noise.h"

using namespace paint;

float PUFFSPRITE::At(float u, float v) const {
    float fx = u * side - 0.5f, fy = v * side - 0.5f;
    int x0 = (int)std::floor(fx), y0 = (int)std::floor(fy);
    float tx = fx - x0, ty = fy - y0;
    auto get = [&](int x, int y) {
        return x < 0 || y < 0 || x >= side || y >= side ? 0.0f : density[(size_t)y * side + x];
    };
    float top = get(x0, y0) + (get(x0 + 1, y0) - get(x0, y0)) * tx;
    float bottom = get(x0, y0 + 1) + (get(x0 + 1, y0 + 1) - get(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

std::vector<PUFFSPRITE> MakePuffSprites(int count, int side, uint32_t seed) {
    std::vector<PUFFSPRITE> sprites(count);
    for (int i = 0; i < count; ++i) {
        PUFFSPRITE& sprite = sprites[i];
        sprite.side = side;
        sprite.density.assign((size_t)side * side, 0.0f);
        uint32_t spriteSeed = seed + 7919u * i;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                float u = (x + 0.5f) / side * 2 - 1, v = (y + 0.5f) / side * 2 - 1;
                float r = std::sqrt(u * u + v * v);
                float n = Fbm2(u * 2.2f, v * 2.2f, spriteSeed, {5, 2.0f, 0.55f});
                // A ragged round edge, dense inside with cauliflower lumps.
                float edge = 1.0f - SmoothStep(0.45f, 0.95f, r + 0.35f * n);
                float body = 0.75f + 0.35f * Fbm2(u * 5, v * 5, spriteSeed + 1, {3, 2.0f, 0.5f});
                sprite.density[(size_t)y * side + x] = Clamp01(edge * body);
            }
    }
    return sprites;
}

void DrawPuff(CANVAS* canvas, const PUFFSPRITE& sprite, const PUFF& puff) {
    if (puff.opacity <= 0 || puff.radius <= 0.5f) return;
    int x0 = std::max(0, (int)(puff.x - puff.radius)), x1 = std::min(canvas->Width() - 1, (int)(puff.x + puff.radius) + 1);
    int y0 = std::max(0, (int)(puff.y - puff.radius)), y1 = std::min(canvas->Height() - 1, (int)(puff.y + puff.radius) + 1);
    float c = std::cos(puff.turn), s = std::sin(puff.turn);
    float inverse = 1.0f / puff.radius;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = (x + 0.5f - puff.x) * inverse, dy = (y + 0.5f - puff.y) * inverse;
            float u = (c * dx + s * dy) * 0.5f + 0.5f, v = (-s * dx + c * dy) * 0.5f + 0.5f;
            float density = sprite.At(u, v);
            if (density <= 0.002f) continue;
            // Towards the light the puff is lit; density just light-wards of the
            // pixel shadows it a little.
            float facing = Clamp01(0.5f + 0.5f * (dx * puff.lightX + dy * puff.lightY) * 1.4f);
            float occluder = sprite.At(u + (c * puff.lightX + s * puff.lightY) * 0.12f,
                                       v + (-s * puff.lightX + c * puff.lightY) * 0.12f);
            float light = Clamp01(facing * (1.0f - 0.45f * occluder) + 0.1f);
            RGB colour = Lerp(puff.shade, puff.lit, light) + puff.glow * density;
            canvas->Blend(x, y, colour, density * puff.opacity, BLEND::OVER);
        }
}
