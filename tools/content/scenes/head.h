// head.3ds: a man's head in the dark, lit by a distant fire: it opens its
// eyes, speaks without a sound, looks about, and closes its eyes again while
// the camera circles it. Its effect plays about 790 frames at 0.033 frames a
// millisecond and fades out in the last second.
#pragma once

#include "tools/content/content_set.h"

// The frames the effect plays (145 to 168.9 s) and a few to spare.
const int kHeadFrames = 800;

// Adds "head.3ds" and its textures (names starting "HD").
void BuildHead(CONTENTSET* set);
