// Colour ramps: stops along 0..1, read with linear blending between them, and
// laid over a canvas along a line or around a centre; plus soft additive light
// (a glow falling off from a point) for lamps, flares and fire.
#pragma once

#include <vector>

#include "tools/content/pictures/canvas.h"
#include "tools/content/pictures/shapes.h"

namespace paint {

struct STOP {
    float at;  // 0 to 1, in increasing order
    RGB colour;
};
typedef std::vector<STOP> RAMP;

// The ramp's colour at t: the first stop's colour before it, the last's after.
RGB RampAt(const RAMP& ramp, float t);

// Fills the whole canvas: colour by the position of each pixel centre projected
// on the line from `from` (t = 0) to `to` (t = 1).
void LinearGradient(CANVAS* canvas, POINT2 from, POINT2 to, const RAMP& ramp);
// Fills the whole canvas: t is the distance from the centre over the radius.
// aspect stretches it across (2 makes an ellipse twice as wide as high).
void RadialGradient(CANVAS* canvas, POINT2 centre, float radius, const RAMP& ramp,
                    float aspect = 1.0f);

// Adds light falling off from a centre: intensity / (1 + (d / radius)^2)^2 times
// colour, cut to 0 smoothly at 4 radii so that it stays within its box.
void AddGlow(CANVAS* canvas, POINT2 centre, float radius, RGB colour, float intensity,
             float aspect = 1.0f);

}  // namespace paint
