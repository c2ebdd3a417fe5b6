// man.3ds: a man on a rooftop watches the city burn; a second flash, the
// blast, and he falls. Its effect fades it in from black and plays frames 0
// to 156 at 0.033 frames a millisecond, then slows to 0.016: the blast
// lands on frame 156.
#pragma once

#include <vector>

#include "tools/content/content_set.h"
#include "tools/content/scenes/man_figure.h"

// The frame the blast reaches the roof, where the effect slows down.
const int kManBlastFrame = 156;
// The frames the effect plays (about 250) and a few to spare.
const int kManFrames = 262;

// The man's performance: his poses from watching to lying on the roof (the
// pictures of him pose a figure of their own with it).
std::vector<man::POSEKEY> ManPerformance();

// Adds "man.3ds" and its textures (names starting "MN").
void BuildMan(CONTENTSET* set);
