// final.3ds: the shore at dawn.
#pragma once

#include "tools/content/content_set.h"

// The effect shows about 476 frames (11.9 s at 0.04 a millisecond).
const int kFinalFrames = 480;

void BuildFinal(CONTENTSET* set);
