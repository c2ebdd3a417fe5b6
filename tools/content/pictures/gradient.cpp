// Ramps, gradients and glows.
#include "tools/content/pictures/gradient.h"

#include <algorithm>
#include <cmath>

namespace paint {

// Scans the stops from the first and assumes they are in ascending order. For example, with stops
// black at 0 and white at 0.5, t = 0.25 falls in the first span, along = 0.5, and the result is
// mid grey. An empty ramp gives black.
RGB RampAt(const RAMP& ramp, float t) {
    if (ramp.empty()) return {};
    if (t <= ramp.front().at) return ramp.front().colour;
    for (size_t i = 1; i < ramp.size(); ++i)
        if (t <= ramp[i].at) {
            float span = ramp[i].at - ramp[i - 1].at;
            // Two stops at the same place give a span of 0, and along becomes 1, so the later
            // stop's colour is used: a hard edge in the ramp.
            float along = span > 0 ? (t - ramp[i - 1].at) / span : 1.0f;
            return Lerp(ramp[i - 1].colour, ramp[i].colour, along);
        }
    return ramp.back().colour;
}

void LinearGradient(CANVAS* canvas, POINT2 from, POINT2 to, const RAMP& ramp) {
    float dx = to.x - from.x, dy = to.y - from.y;
    float lengthSquared = dx * dx + dy * dy;
    for (int y = 0; y < canvas->Height(); ++y)
        for (int x = 0; x < canvas->Width(); ++x) {
            float px = x + 0.5f - from.x, py = y + 0.5f - from.y;
            // When from equals to there is no direction to project on, so every pixel gets t = 0,
            // the first stop's colour.
            float t = lengthSquared > 0 ? (px * dx + py * dy) / lengthSquared : 0.0f;
            canvas->At(x, y) = RampAt(ramp, t);
        }
}

void RadialGradient(CANVAS* canvas, POINT2 centre, float radius, const RAMP& ramp, float aspect) {
    for (int y = 0; y < canvas->Height(); ++y)
        for (int x = 0; x < canvas->Width(); ++x) {
            // Dividing x by aspect shrinks sideways distances. With aspect 2, a pixel 2 × radius
            // to the side gets t = 1, as does one 1 × radius above.
            float px = (x + 0.5f - centre.x) / aspect, py = y + 0.5f - centre.y;
            canvas->At(x, y) = RampAt(ramp, std::sqrt(px * px + py * py) / radius);
        }
}

void AddGlow(CANVAS* canvas, POINT2 centre, float radius, RGB colour, float intensity,
             float aspect) {
    // Only the box within 4 radii of the centre (wider across by aspect) is visited, clipped to
    // the canvas. Outside it the glow is zero anyway.
    float reach = radius * 4.0f;
    int x0 = std::max(0, (int)(centre.x - reach * aspect));
    int x1 = std::min(canvas->Width() - 1, (int)(centre.x + reach * aspect) + 1);
    int y0 = std::max(0, (int)(centre.y - reach));
    int y1 = std::min(canvas->Height() - 1, (int)(centre.y + reach) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float px = (x + 0.5f - centre.x) / aspect, py = y + 0.5f - centre.y;
            float d = std::sqrt(px * px + py * py) / radius;
            if (d >= 4.0f) continue;
            // At d = 1 the falloff is 1/4, and at d = 2.5 it is about 0.019. The edge term then
            // takes the small remainder smoothly to 0 between 2.5 and 4 radii, so the box leaves
            // no visible seam.
            float falloff = 1.0f / ((1.0f + d * d) * (1.0f + d * d));
            float edge = 1.0f - SmoothStep(2.5f, 4.0f, d);
            // Light is added, so sums above 1 are kept here and clipped only when the canvas
            // becomes a raster.
            canvas->At(x, y) += colour * (intensity * falloff * edge);
        }
}

}  // namespace paint
