// The skull of "skull.jpg": an implicit surface (cranium, face, cheekbones,
// jaw and teeth, with the sockets and the nose cut away), shaded by light and
// by the occlusion of its own hollows baked into the mapping, rendered by the
// engine in a scene made only for the picture (never shipped).
#pragma once

#include "tools/content/raster.h"

// The skull on black, 640 x 480, as the engine draws it (before the picture's look).
RASTER RenderSkull();
