// The vocabulary sampler: one of every primitive, sweep, implicit surface and
// terrain, textured with the ready-made patterns and lit by facing, with a
// spinning object, one on a path, a dummy carrying a child about a pivot and
// an object saved with a local frame. Not part of the demo: the tests check
// the vocabulary on it (faces outwards, mapping, tracks), and scene authors
// can read it as a worked example.
#pragma once

#include "tools/content/content_set.h"

// Adds "sampler.3ds" and its textures (names starting "SM").
void BuildSampler(CONTENTSET* set);
