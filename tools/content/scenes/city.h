// city.3ds: the city at dusk, seen by the opening flight (Camera01), the
// street where the strikes land (Camera02) and the targeting view (Camera03).
#pragma once

#include "tools/content/content_set.h"

// Adds "city.3ds" and its textures (names starting "CT").
void BuildCity(CONTENTSET* set);

// The scene's length in frames.
constexpr int kCityFrames = 1650;
