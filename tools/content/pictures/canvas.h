// The 2D toolkit's surfaces: a CANVAS of float colours that everything paints
// on, and a MASK of coverage (0 to 1) that text and shapes can be drawn into
// first, so that a glow or a shadow can be made from their exact outline.
// Pixel (x, y) covers [x, x + 1) x [y, y + 1); its centre is (x + 0.5, y + 0.5);
// rows go top first, as in RASTER.
#pragma once

#include <vector>

#include "tools/content/pictures/colour.h"
#include "tools/content/raster.h"

namespace paint {

// How a colour meets what is already there.
enum class BLEND {
    OVER,  // covers it in proportion to the coverage
    ADD,   // adds light to it (glows, additive pictures)
};

class CANVAS {
public:
    CANVAS() = default;
    CANVAS(int width, int height, RGB fill = {});

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    RGB& At(int x, int y) { return m_Pixels[(size_t)y * m_Width + x]; }
    const RGB& At(int x, int y) const { return m_Pixels[(size_t)y * m_Width + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    // The nearest pixel inside the canvas: edges extend outwards.
    const RGB& Clamped(int x, int y) const;
    // Bilinear sample at a point in pixel units (pixel centres at +0.5).
    RGB Sample(float x, float y) const;

    void Fill(RGB colour);
    // Blends colour into pixel (x, y) with the given coverage; outside pixels are ignored.
    void Blend(int x, int y, RGB colour, float coverage, BLEND mode);

    std::vector<RGB>& Pixels() { return m_Pixels; }
    const std::vector<RGB>& Pixels() const { return m_Pixels; }

private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<RGB> m_Pixels;
};

class MASK {
public:
    MASK() = default;
    MASK(int width, int height);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    float& At(int x, int y) { return m_Values[(size_t)y * m_Width + x]; }
    float At(int x, int y) const { return m_Values[(size_t)y * m_Width + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    // Keeps the larger of the two coverages (overlapping shapes do not add up).
    void Cover(int x, int y, float coverage);

    std::vector<float>& Values() { return m_Values; }
    const std::vector<float>& Values() const { return m_Values; }

private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<float> m_Values;
};

// Paints colour through the mask placed with its top-left corner at (x, y).
void PaintMask(CANVAS* canvas, const MASK& mask, int x, int y, RGB colour, float opacity,
               BLEND mode);

// Conversions to and from the generator's rasters (3 or 4 channels; alpha is
// dropped going in and written as 255 coming out). Values are clipped to 0..1
// and rounded to the nearest step.
CANVAS CanvasFromRaster(const RASTER& raster);
RASTER RasterFromCanvas(const CANVAS& canvas, int channels = 3);
uint8_t ToByte(float value);

}  // namespace paint
