// CANVAS: a texture being painted, in floating-point RGB (0 to 1, values
// beyond are clipped when encoded). Coordinates are the mesh's mapping
// coordinates: u to the right, v upwards (v = 0 is the bottom row, as the
// picture lies on a face), both in [0, 1); painters that take (u, v) work
// the same at any size. Operations wrap at the edges, so a texture that
// tiles stays tileable.
//
//   CANVAS wall(128, 256);
//   wall.Paint([](float u, float v) { return Mix(Hex(0x806050), Hex(0xA08070), Fbm2(u * 8, v * 8, 4, 3, 8)); });
//   wall.Rect(0.1f, 0.2f, 0.3f, 0.35f, Hex(0xFFD27A));    // a lit window
//   wall.Shade([](float u, float v) { return 0.7f + 0.3f * v; });  // darker at the foot
//   AddJpegTexture(set, "CTWALL1.JPG", wall);
//
// The engine takes textures of powers of two up to 256 x 256; member names
// are 8.3 names in capitals ("CTWALL1.JPG"). JPEG (quality 90) for most, TGA
// where hard edges or exact colours matter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/content/content_set.h"
#include "tools/content/raster.h"

struct COLOUR {
    float r = 0, g = 0, b = 0;
};
inline COLOUR operator+(COLOUR a, COLOUR b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline COLOUR operator*(COLOUR a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline COLOUR operator*(COLOUR a, COLOUR b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline COLOUR Mix(COLOUR a, COLOUR b, float t) { return a + (b + a * -1) * t; }
// 0xRRGGBB
inline COLOUR Hex(uint32_t rgb) {
    return {(float)(rgb >> 16 & 255) / 255.0f, (float)(rgb >> 8 & 255) / 255.0f,
            (float)(rgb & 255) / 255.0f};
}
inline float Luminance(COLOUR c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

using PAINTER = std::function<COLOUR(float u, float v)>;
using SHADER = std::function<float(float u, float v)>;

class CANVAS {
public:
    CANVAS() = default;
    CANVAS(int width, int height, COLOUR fill = {});

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // Pixel (x, y) with y counted from the top row; coordinates wrap.
    COLOUR& Pixel(int x, int y);
    const COLOUR& Pixel(int x, int y) const;
    // The colour at (u, v), bilinear, wrapping.
    COLOUR Sample(float u, float v) const;

    // Every pixel from a painter of (u, v) at the pixel's centre.
    void Paint(const PAINTER& painter);
    // Multiplies every pixel by a factor of (u, v): light and shade.
    void Shade(const SHADER& factor);
    // Multiplies by a colour: a tint.
    void Tint(COLOUR colour);
    // Mixes colour in over the rectangle [u0, u1) x [v0, v1) (may run past the
    // edges: it wraps), at opacity, with soft edges of feather (in u, v units).
    void Rect(float u0, float v0, float u1, float v1, COLOUR colour, float opacity = 1,
              float feather = 0);
    // Adds a soft round light: colour × (1 - d / radius)² inside the radius.
    void Glow(float u, float v, float radius, COLOUR colour);
    // Box blur of the given radius in pixels, wrapping.
    void Blur(int radius);
    // The canvas under a mask (0 to 1) of (u, v) with another painted over.
    void Layer(const PAINTER& painter, const SHADER& mask);

    RASTER ToRaster() const;

private:
    int m_Width = 0, m_Height = 0;
    std::vector<COLOUR> m_Pixels;
};

// Whether the name is an 8.3 name in capitals and the size one the engine takes.
bool IsTextureName(const std::string& name);
bool IsTextureSize(int width, int height);

// Encodes and adds a texture member; a bad name or size is a generator bug and
// aborts with the reason.
void AddJpegTexture(CONTENTSET* set, const std::string& name, const CANVAS& canvas, int quality = 90);
void AddTgaTexture(CONTENTSET* set, const std::string& name, const CANVAS& canvas);
