// The story pictures between the ships and the dawn: "fisher.jpg", a still of
// the ships' scene close on the fisherman given the look of an old print; and
// "skull.jpg", a skull glowing on black that the underwater effect adds over
// the fish (black lets the scene through). Both 640 x 480. Needs korabli.3ds
// in the set (the plan makes it first).
#pragma once

#include "tools/content/content_set.h"

void BuildSeaPictures(CONTENTSET* set);
