// The city's textures for a palette (dusk or night): every texture the city's
// materials name, added to the set under the palette's prefix.
#pragma once

#include "tools/content/content_set.h"
#include "tools/content/scenes/city_plan.h"

namespace city {
void PaintCityTextures(CONTENTSET* set, const PALETTE& palette);
}  // namespace city
