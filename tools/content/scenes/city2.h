// city2.3ds: the same city at night, seen from across the river.
#pragma once

#include "tools/content/content_set.h"

// Adds "city2.3ds" and its textures (names starting "NT").
void BuildCity2(CONTENTSET* set);

// The scene's length in frames (28 seconds at 0.033 frames a millisecond, and a little more).
constexpr int kCity2Frames = 930;
