// mbase.3ds: the missile base at the ready, late in the afternoon, seen in
// five shots that end on the rocket, where the launch animation takes over.
#pragma once

#include "tools/content/content_set.h"

// Adds "mbase.3ds" and its textures (names starting "MB").
void BuildMbase(CONTENTSET* set);

// The scene's length in frames: its effect shows about 7,140 (35.7 s at 0.2
// frames a millisecond) and never reaches the wrap.
constexpr int kMbaseFrames = 7200;
