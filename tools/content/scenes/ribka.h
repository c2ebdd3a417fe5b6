// ribka.3ds: fish in blue-green water, under the skull.
#pragma once

#include "tools/content/content_set.h"

// The effect shows about 240 frames (12 s at 0.02 a millisecond); a margin
// past them.
const int kRibkaFrames = 250;

void BuildRibka(CONTENTSET* set);
