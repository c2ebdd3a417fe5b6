// Blur: three box passes in each direction, close to a Gaussian of the given
// deviation, at a cost that does not grow with it. Edges extend outwards, so a
// flat picture stays flat and the total light of a small spot is kept.
#pragma once

#include "tools/content/pictures/canvas.h"

namespace paint {

void Blur(CANVAS* canvas, float deviation);
void Blur(MASK* mask, float deviation);

// The three box widths whose passes approximate a Gaussian of that deviation.
void BoxWidthsFor(float deviation, int widths[3]);

}  // namespace paint
