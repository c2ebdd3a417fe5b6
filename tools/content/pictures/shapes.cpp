// Distance functions of the basic shapes and their painting.
#include "tools/content/pictures/shapes.h"

#include <algorithm>
#include <cmath>

namespace paint {

namespace {
const float kPi = 3.14159265f;

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Projects the point onto the segment and clamps t to [0, 1], so points beyond either end measure
// to the nearer endpoint, which gives round caps; a zero-length segment measures to a.
float SegmentDistance(POINT2 a, POINT2 b, float x, float y) {
    float bx = b.x - a.x, by = b.y - a.y, px = x - a.x, py = y - a.y;
    float lengthSquared = bx * bx + by * by;
    float t = lengthSquared > 0 ? std::min(1.0f, std::max(0.0f, (px * bx + py * by) / lengthSquared)) : 0;
    return Length(px - bx * t, py - by * t);
}

// Angle in [0, 2 pi).
float Angle(float x, float y) {
    float angle = std::atan2(y, x);
    // atan2 returns (-pi, pi], so negative angles are lifted by 2 pi.
    return angle < 0 ? angle + 2 * kPi : angle;
}

// The box grows by a pixel on each side because coverage stays above zero up to half a pixel
// outside the shape.
SHAPE Boxed(DISTANCE distance, float left, float top, float right, float bottom) {
    return SHAPE{std::move(distance), left - 1, top - 1, right + 1, bottom + 1};
}

template <typename PUT>
void Rasterise(const SHAPE& shape, int width, int height, PUT put) {
    // The box is rounded outward and clamped to the canvas; a box wholly off the canvas leaves x1
    // < x0 or y1 < y0, so nothing is visited.
    int x0 = std::max(0, (int)std::floor(shape.left)), y0 = std::max(0, (int)std::floor(shape.top));
    int x1 = std::min(width - 1, (int)std::ceil(shape.right));
    int y1 = std::min(height - 1, (int)std::ceil(shape.bottom));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Samples at the pixel centre.
            float coverage = CoverageAt(shape.distance(x + 0.5f, y + 0.5f));
            if (coverage > 0) put(x, y, coverage);
        }
}
}  // namespace

// Distance -0.5 or less gives 1, 0 gives 0.5, 0.2 gives 0.3, and 0.5 or more gives 0.
float CoverageAt(float distance) { return std::min(1.0f, std::max(0.0f, 0.5f - distance)); }

SHAPE Line(POINT2 from, POINT2 to, float width) {
    float half = width * 0.5f;
    return Boxed([=](float x, float y) { return SegmentDistance(from, to, x, y) - half; },
                 std::min(from.x, to.x) - half, std::min(from.y, to.y) - half,
                 std::max(from.x, to.x) + half, std::max(from.y, to.y) + half);
}

SHAPE Circle(POINT2 centre, float radius, float width) {
    float half = width * 0.5f, outer = radius + half;
    return Boxed([=](float x, float y) {
                     // Distance to the circle itself, less half the width, makes a ring centred on
                     // the radius.
                     return std::fabs(Length(x - centre.x, y - centre.y) - radius) - half;
                 },
                 centre.x - outer, centre.y - outer, centre.x + outer, centre.y + outer);
}

SHAPE Disc(POINT2 centre, float radius) {
    return Boxed([=](float x, float y) { return Length(x - centre.x, y - centre.y) - radius; },
                 centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
}

SHAPE Arc(POINT2 centre, float radius, float from, float to, float width) {
    float half = width * 0.5f, outer = radius + half;
    // Ordering the ends keeps span non-negative, and start is brought into [0, 2 pi) to compare
    // with Angle; for example, from = -0.5 gives start = 2 pi - 0.5.
    if (to < from) std::swap(from, to);
    float span = to - from;
    float start = std::fmod(from, 2 * kPi);
    if (start < 0) start += 2 * kPi;
    // The end points use the raw angles, which is fine because cos and sin are periodic.
    POINT2 a{centre.x + radius * std::cos(from), centre.y + radius * std::sin(from)};
    POINT2 b{centre.x + radius * std::cos(to), centre.y + radius * std::sin(to)};
    return Boxed([=](float x, float y) {
                     float dx = x - centre.x, dy = y - centre.y;
                     // along is the angle measured from start going forward, wrapped into [0, 2
                     // pi), so a span of 2 pi or more covers the whole ring.
                     float along = Angle(dx, dy) - start;
                     if (along < 0) along += 2 * kPi;
                     if (along <= span) return std::fabs(Length(dx, dy) - radius) - half;
                     // Outside the span, the nearer end point gives a round cap.
                     return std::min(Length(x - a.x, y - a.y), Length(x - b.x, y - b.y)) - half;
                 },
                 centre.x - outer, centre.y - outer, centre.x + outer, centre.y + outer);
}

SHAPE Rectangle(float left, float top, float right, float bottom) {
    float cx = (left + right) * 0.5f, cy = (top + bottom) * 0.5f;
    float hx = (right - left) * 0.5f, hy = (bottom - top) * 0.5f;
    return Boxed([=](float x, float y) {
                     // qx and qy are positive on the axes where the point lies outside. At the
                     // centre of a 10 by 4 rectangle, qx = -5 and qy = -2, giving a distance of
                     // -2.
                     float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
                     float outside = Length(std::max(qx, 0.0f), std::max(qy, 0.0f));
                     return outside + std::min(std::max(qx, qy), 0.0f);
                 },
                 left, top, right, bottom);
}

SHAPE RectangleOutline(float left, float top, float right, float bottom, float width) {
    SHAPE outer = Rectangle(left, top, right, bottom);
    DISTANCE edge = outer.distance;
    float half = width * 0.5f;
    // A band of the given width just inside the rectangle's edge.
    outer.distance = [=](float x, float y) { return std::fabs(edge(x, y) + half) - half; };
    return outer;
}

void Paint(CANVAS* canvas, const SHAPE& shape, const INK& ink) {
    Rasterise(shape, canvas->Width(), canvas->Height(), [&](int x, int y, float coverage) {
        // Coverage is scaled by the ink's opacity before blending.
        canvas->Blend(x, y, ink.colour, coverage * ink.opacity, ink.mode);
    });
}

void Paint(MASK* mask, const SHAPE& shape) {
    Rasterise(shape, mask->Width(), mask->Height(),
              [&](int x, int y, float coverage) { mask->Cover(x, y, coverage); });
}

}  // namespace paint
