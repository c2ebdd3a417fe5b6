// Canvas and mask storage, blending and raster conversion.
#include "tools/content/pictures/canvas.h"

#include <cmath>

namespace paint {

CANVAS::CANVAS(int width, int height, RGB fill)
    : m_Width(width), m_Height(height), m_Pixels((size_t)width * height, fill) {}

const RGB& CANVAS::Clamped(int x, int y) const {
    x = std::min(std::max(x, 0), m_Width - 1);
    y = std::min(std::max(y, 0), m_Height - 1);
    return At(x, y);
}

RGB CANVAS::Sample(float x, float y) const {
    // Pixel centres lie at +0.5, so Sample(0.5, 0.5) returns pixel (0, 0) exactly. Positions
    // between centres blend the four neighbours, with edge pixels repeated outside the canvas.
    float fx = x - 0.5f, fy = y - 0.5f;
    int x0 = (int)std::floor(fx), y0 = (int)std::floor(fy);
    float tx = fx - x0, ty = fy - y0;
    RGB top = Lerp(Clamped(x0, y0), Clamped(x0 + 1, y0), tx);
    RGB bottom = Lerp(Clamped(x0, y0 + 1), Clamped(x0 + 1, y0 + 1), tx);
    return Lerp(top, bottom, ty);
}

void CANVAS::Fill(RGB colour) { std::fill(m_Pixels.begin(), m_Pixels.end(), colour); }

void CANVAS::Blend(int x, int y, RGB colour, float coverage, BLEND mode) {
    // Pixels outside the canvas and zero coverage are ignored, so callers may paint partly
    // off-canvas.
    if (!Inside(x, y) || coverage <= 0.0f) return;
    RGB& pixel = At(x, y);
    // ADD accumulates colour scaled by coverage without a ceiling. Other modes mix toward the
    // colour, with coverage capped at 1.
    if (mode == BLEND::ADD)
        pixel += colour * coverage;
    else
        pixel = Lerp(pixel, colour, std::min(coverage, 1.0f));
}

MASK::MASK(int width, int height)
    : m_Width(width), m_Height(height), m_Values((size_t)width * height, 0.0f) {}

void MASK::Cover(int x, int y, float coverage) {
    if (!Inside(x, y)) return;
    float& value = At(x, y);
    // Keeps the maximum coverage, so overlapping shapes drawn into one mask do not cover twice
    // where they meet.
    value = std::max(value, coverage);
}

void PaintMask(CANVAS* canvas, const MASK& mask, int x, int y, RGB colour, float opacity,
               BLEND mode) {
    // The mask's top-left lands at (x, y). Opacity scales every value, and mask pixels that fall
    // off the canvas are dropped by Blend.
    for (int my = 0; my < mask.Height(); ++my)
        for (int mx = 0; mx < mask.Width(); ++mx) {
            float coverage = mask.At(mx, my) * opacity;
            if (coverage > 0.0f) canvas->Blend(x + mx, y + my, colour, coverage, mode);
        }
}

// Clamps to [0, 1] and rounds to the nearest byte: 0.5 gives 127.5, which rounds to 128.
uint8_t ToByte(float value) { return (uint8_t)std::lround(Clamp01(value) * 255.0f); }

CANVAS CanvasFromRaster(const RASTER& raster) {
    CANVAS canvas(raster.width, raster.height);
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x) {
            const uint8_t* p = raster.At(x, y);
            canvas.At(x, y) = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
        }
    return canvas;
}

RASTER RasterFromCanvas(const CANVAS& canvas, int channels) {
    RASTER raster(canvas.Width(), canvas.Height(), channels);
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const RGB& c = canvas.At(x, y);
            uint8_t* p = raster.At(x, y);
            p[0] = ToByte(c.r);
            p[1] = ToByte(c.g);
            p[2] = ToByte(c.b);
            // With 4 channels, alpha is written fully opaque.
            if (channels == 4) p[3] = 255;
        }
    return raster;
}

}  // namespace paint
