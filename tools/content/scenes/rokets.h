// rokets.3ds: three rockets in flight over a deck of cloud at dusk, a camera
// chasing them.
#pragma once

#include "tools/content/content_set.h"

// Adds "rokets.3ds" and its textures (names starting "RK").
void BuildRokets(CONTENTSET* set);
