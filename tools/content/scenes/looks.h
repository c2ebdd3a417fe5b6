// How the demo's effects draw each scene: the fog, culling, tint and field of
// view they set around it, per scene and camera, for stills and previews that
// should look as the demo will. Scene authors add their scene's look here.
#pragma once

#include <string>

#include "tools/content/still/still.h"

// The look of the scene through the named camera (empty: the first camera);
// the engine's plain state for scenes without an entry.
STILLLOOK EffectLook(const std::string& scene, const std::string& camera);
