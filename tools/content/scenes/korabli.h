// korabli.3ds: ships leaving across the sea.
#pragma once

#include "tools/content/content_set.h"

// Frames the scene holds: the effect shows about 1,960 at 0.04 a millisecond;
// the waves, flags and gulls cycle a whole number of times in this many.
const int kKorabliFrames = 2000;

void BuildKorabli(CONTENTSET* set);
