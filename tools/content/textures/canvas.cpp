// Canvas painting and the texture members made from it.
#include "tools/content/textures/canvas.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
// C++ % truncates toward zero, so a negative i leaves a negative remainder, and adding n brings it
// into [0, n): i = -1, n = 128 gives 127. n must be positive.
int WrapIndex(int i, int n) {
    int r = i % n;
    return r < 0 ? r + n : r;
}

// Rounds to the nearest byte and saturates: 0.5 gives 128.0, so 128, while values below 0 or above
// 1 clip to 0 or 255.
uint8_t ToByte(float value) {
    float scaled = value * 255.0f + 0.5f;
    return scaled <= 0 ? 0 : scaled >= 255 ? 255 : (uint8_t)scaled;
}
}  // namespace

CANVAS::CANVAS(int width, int height, COLOUR fill)
    : m_Width(width), m_Height(height), m_Pixels((size_t)width * height, fill) {}

// Both coordinates wrap, so every drawing operation can index past an edge and land on the
// opposite side. This is what keeps a tiling texture seamless.
COLOUR& CANVAS::Pixel(int x, int y) {
    return m_Pixels[(size_t)WrapIndex(y, m_Height) * m_Width + WrapIndex(x, m_Width)];
}
const COLOUR& CANVAS::Pixel(int x, int y) const {
    return m_Pixels[(size_t)WrapIndex(y, m_Height) * m_Width + WrapIndex(x, m_Width)];
}

// Pixel centres sit at half-pixel offsets, and v is flipped because row 0 is the top. With width
// 4, u = 0.5 gives x = 1.5, which mixes columns 1 and 2 equally. u = 0 gives x = -0.5, which mixes
// the last column with column 0.
COLOUR CANVAS::Sample(float u, float v) const {
    float x = u * (float)m_Width - 0.5f, y = (1 - v) * (float)m_Height - 0.5f;
    int x0 = (int)std::floor(x), y0 = (int)std::floor(y);
    float fx = x - (float)x0, fy = y - (float)y0;
    COLOUR top = Mix(Pixel(x0, y0), Pixel(x0 + 1, y0), fx);
    COLOUR bottom = Mix(Pixel(x0, y0 + 1), Pixel(x0 + 1, y0 + 1), fx);
    return Mix(top, bottom, fy);
}

// Each pixel is painted at its centre, with v flipped: for height 256, row 0 gets v = 1 - 0.5/256
// and the last row gets v = 0.5/256.
void CANVAS::Paint(const PAINTER& painter) {
    for (int y = 0; y < m_Height; ++y)
        for (int x = 0; x < m_Width; ++x)
            Pixel(x, y) = painter(((float)x + 0.5f) / (float)m_Width,
                                  1 - ((float)y + 0.5f) / (float)m_Height);
}

void CANVAS::Shade(const SHADER& factor) {
    for (int y = 0; y < m_Height; ++y)
        for (int x = 0; x < m_Width; ++x)
            Pixel(x, y) = Pixel(x, y) * factor(((float)x + 0.5f) / (float)m_Width,
                                               1 - ((float)y + 0.5f) / (float)m_Height);
}

void CANVAS::Tint(COLOUR colour) {
    for (COLOUR& p : m_Pixels) p = p * colour;
}

// The pixel range grows by the feather and is rounded outward, so it may start below 0 or end past
// the size; Pixel wraps those indices. u and v are computed from the unwrapped indices, so they
// compare directly with bounds that lie outside [0, 1).
void CANVAS::Rect(float u0, float v0, float u1, float v1, COLOUR colour, float opacity,
                  float feather) {
    int x0 = (int)std::floor((u0 - feather) * (float)m_Width);
    int x1 = (int)std::ceil((u1 + feather) * (float)m_Width);
    int y0 = (int)std::floor((1 - v1 - feather) * (float)m_Height);
    int y1 = (int)std::ceil((1 - v0 + feather) * (float)m_Height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float u = ((float)x + 0.5f) / (float)m_Width, v = 1 - ((float)y + 0.5f) / (float)m_Height;
            float inside = 1;
            if (feather > 0) {
                // Coverage ramps linearly over one feather width centred on each edge. Exactly on
                // an edge it is 0.5, feather/2 inside it is 1, and feather/2 outside it is 0. The
                // two axes multiply, which rounds the corners.
                float du = std::fmin(u - u0, u1 - u), dv = std::fmin(v - v0, v1 - v);
                inside = std::fmin(std::fmax(du / feather + 0.5f, 0.0f), 1.0f) *
                         std::fmin(std::fmax(dv / feather + 0.5f, 0.0f), 1.0f);
            } else if (u < u0 || u >= u1 || v < v0 || v >= v1) {
                inside = 0;
            }
            if (inside > 0) Pixel(x, y) = Mix(Pixel(x, y), colour, opacity * inside);
        }
}

// The radius is in u, v units on both axes, so the pixel box differs per axis on a non-square
// canvas, with one pixel of margin. Light is added rather than mixed, so overlapping glows
// accumulate past 1 and are clipped only when encoded.
void CANVAS::Glow(float u, float v, float radius, COLOUR colour) {
    int cx = (int)std::floor(u * (float)m_Width), cy = (int)std::floor((1 - v) * (float)m_Height);
    int rx = (int)std::ceil(radius * (float)m_Width) + 1, ry = (int)std::ceil(radius * (float)m_Height) + 1;
    for (int y = cy - ry; y <= cy + ry; ++y)
        for (int x = cx - rx; x <= cx + rx; ++x) {
            float du = ((float)x + 0.5f) / (float)m_Width - u;
            float dv = 1 - ((float)y + 0.5f) / (float)m_Height - v;
            float d = std::sqrt(du * du + dv * dv) / radius;
            if (d < 1) Pixel(x, y) = Pixel(x, y) + colour * ((1 - d) * (1 - d));
        }
}

// A separable box blur: pass 0 averages 2r + 1 wrapped samples along the row, and pass 1 does the
// same down the column. Each pass writes into a fresh buffer before swapping, so no sample reads
// an already blurred neighbour from the same pass. With radius 1, each output is the mean of 3
// pixels.
void CANVAS::Blur(int radius) {
    if (radius < 1) return;
    float k = 1.0f / (float)(2 * radius + 1);
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<COLOUR> out(m_Pixels.size());
        for (int y = 0; y < m_Height; ++y)
            for (int x = 0; x < m_Width; ++x) {
                COLOUR sum;
                for (int d = -radius; d <= radius; ++d)
                    sum = sum + (pass == 0 ? Pixel(x + d, y) : Pixel(x, y + d));
                out[(size_t)y * m_Width + x] = sum * k;
            }
        m_Pixels.swap(out);
    }
}

// The mask is capped at 1. Where the mask is 0 or below, the painter is never called and the pixel
// is left as it was.
void CANVAS::Layer(const PAINTER& painter, const SHADER& mask) {
    for (int y = 0; y < m_Height; ++y)
        for (int x = 0; x < m_Width; ++x) {
            float u = ((float)x + 0.5f) / (float)m_Width, v = 1 - ((float)y + 0.5f) / (float)m_Height;
            float m = mask(u, v);
            if (m > 0) Pixel(x, y) = Mix(Pixel(x, y), painter(u, v), std::fmin(m, 1.0f));
        }
}

// Raster row y is canvas row y counted from the top, in 3 channels.
RASTER CANVAS::ToRaster() const {
    RASTER raster(m_Width, m_Height, 3);
    for (int y = 0; y < m_Height; ++y)
        for (int x = 0; x < m_Width; ++x) {
            const COLOUR& c = Pixel(x, y);
            uint8_t* p = raster.At(x, y);
            p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b);
        }
    return raster;
}

// The name is split at the first dot, which must have 1 to 8 characters before it and exactly 3
// after. Any further dot fails the character test. "CTWALL1.JPG" has its dot at 7 and a size of
// 11, so 3 characters follow. Lower case is rejected.
bool IsTextureName(const std::string& name) {
    size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 8 || name.size() - dot - 1 != 3) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (i == dot) continue;
        if (!(std::isupper((unsigned char)c) || std::isdigit((unsigned char)c) || c == '_')) return false;
    }
    std::string extension = name.substr(dot + 1);
    return extension == "JPG" || extension == "TGA";
}

// n & (n - 1) clears the lowest set bit, so it is zero only for powers of two. Any pair from 1 to
// 256 passes, including 256 x 1; 0 fails.
bool IsTextureSize(int width, int height) {
    auto powerOfTwo = [](int n) { return n >= 1 && n <= 256 && (n & (n - 1)) == 0; };
    return powerOfTwo(width) && powerOfTwo(height);
}

namespace {
// A bad texture is not returned as an error: the message goes to stderr and the process aborts.
void CheckTexture(const std::string& name, const CANVAS& canvas) {
    if (IsTextureName(name) && IsTextureSize(canvas.Width(), canvas.Height())) return;
    fprintf(stderr, "quillon-content: texture %s (%d x %d): textures are 8.3 names in capitals, "
                    "powers of two up to 256 x 256\n", name.c_str(), canvas.Width(), canvas.Height());
    abort();
}
}  // namespace

void AddJpegTexture(CONTENTSET* set, const std::string& name, const CANVAS& canvas, int quality) {
    CheckTexture(name, canvas);
    set->Add(name, EncodeJpeg(canvas.ToRaster(), quality));
}

void AddTgaTexture(CONTENTSET* set, const std::string& name, const CANVAS& canvas) {
    CheckTexture(name, canvas);
    set->Add(name, EncodeTga(canvas.ToRaster(), true));
}
