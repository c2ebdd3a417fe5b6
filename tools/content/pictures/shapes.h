// Anti-aliased shapes: each is a distance function (negative inside, positive
// outside, in pixels) whose coverage of a pixel is taken as 0.5 minus the
// distance at its centre, clipped to 0..1 — a one-pixel ramp that reads as a
// smooth edge at any angle. Shapes paint onto a CANVAS in a colour, or into a
// MASK when a glow or shadow is to be made from them.
#pragma once

#include <functional>

#include "tools/content/pictures/canvas.h"

namespace paint {

struct POINT2 {
    float x = 0, y = 0;
};

// What to paint with: colour, opacity and blending.
struct INK {
    RGB colour{1, 1, 1};
    float opacity = 1.0f;
    BLEND mode = BLEND::OVER;
};

// Signed distance of a point to a shape, in pixels.
typedef std::function<float(float x, float y)> DISTANCE;

// A shape: its distance function and the box outside which it covers nothing.
struct SHAPE {
    DISTANCE distance;
    float left = 0, top = 0, right = 0, bottom = 0;
};

// Coverage of a pixel whose centre lies at the given signed distance.
float CoverageAt(float distance);

// A stroke of the given width between two points, with round ends.
SHAPE Line(POINT2 from, POINT2 to, float width);
// A ring of the given stroke width around a circle.
SHAPE Circle(POINT2 centre, float radius, float width);
SHAPE Disc(POINT2 centre, float radius);
// A stroke along a circle from angle `from` to `to` (radians, clockwise on
// screen from the +x axis, since y goes down), with round ends.
SHAPE Arc(POINT2 centre, float radius, float from, float to, float width);
// A filled rectangle, and its outline of the given width drawn inside the edges.
SHAPE Rectangle(float left, float top, float right, float bottom);
SHAPE RectangleOutline(float left, float top, float right, float bottom, float width);

void Paint(CANVAS* canvas, const SHAPE& shape, const INK& ink);
void Paint(MASK* mask, const SHAPE& shape);

}  // namespace paint
