// Colours of the 2D toolkit: red, green and blue as floats, 0 to 1 for
// what a picture can show; sums above 1 (glows added together) are allowed
// while painting and clipped only when the canvas becomes a raster.
#pragma once

#include <algorithm>
#include <cstdint>

namespace paint {

struct RGB {
    float r = 0, g = 0, b = 0;
};

inline RGB operator+(RGB a, RGB b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline RGB operator-(RGB a, RGB b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline RGB operator*(RGB a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline RGB operator*(float k, RGB a) { return a * k; }
inline RGB operator*(RGB a, RGB b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline RGB& operator+=(RGB& a, RGB b) { return a = a + b; }

inline float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline RGB Lerp(RGB a, RGB b, float t) { return a + (b - a) * t; }
// Hermite step: 0 below edge0, 1 above edge1, smooth between.
inline float SmoothStep(float edge0, float edge1, float v) {
    float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// Perceived brightness (Rec. 601 weights), as the looks use it.
inline float Luma(RGB c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// A colour from 0-255 components: Hex(0xFF8020) is orange.
inline RGB Hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f};
}

}  // namespace paint
