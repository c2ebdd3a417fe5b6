// The rockets' world: a deck of cloud lit pink by the sun setting behind the
// formation's left, cumulus heaps and a few towering ones along the way, and
// the dusk sky (a dome that travels with the camera, the sun on it), with the
// textures and materials of the flight: the rockets in dusk light, flames,
// smoke trails.
#pragma once

#include "tools/content/content_set.h"
#include "tools/content/stage/keys.h"
#include "tools/content/stage/scene_builder.h"

namespace rokets {

// Where the light comes from: the sun low in the west-south-west.
VEC3 SunDirection();

void PaintRoketsTextures(CONTENTSET* set);
void AddRoketsMaterials(SCENEBUILDER* scene);
// The cloud deck under the whole flight, the heaps along it.
void AddClouds(SCENEBUILDER* scene);
// The sky dome and the sun, carried along the camera's path.
void AddSky(SCENEBUILDER* scene, const VECTORTRACK& cameraPath);

}  // namespace rokets
