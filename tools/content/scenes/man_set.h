// The man's rooftop and what he watches: a flat roof with a parapet, a stair
// hut, a water tank and an aerial, high over a city at night that burns
// towards the north, under a sky lit by the fires and a mushroom cloud. The
// roof is at z = 0 (a unit is about 5 cm); the streets are far below.
#pragma once

#include "tools/content/content_set.h"
#include "tools/content/stage/scene_builder.h"

namespace man {

const float kStreets = -900;                  // the street level
const VEC3 kCloudFoot{-2500, 22000, kStreets}; // where the first explosion stood
const VEC3 kFlashCentre{-4500, 10000, kStreets}; // the second one, nearer
const float kParapetY = 14;                   // the inside of the roof's north parapet

// Paints the set's textures and adds their materials.
void AddSetMaterials(CONTENTSET* set, SCENEBUILDER* scene);
// The roof, the city, the ground and the sky: static geometry.
void AddSet(SCENEBUILDER* scene);
// The mushroom cloud (rising slowly over the scene) and the second flash
// (swelling at flashFrame, gone by fadeFrame): moving objects.
void AddExplosions(SCENEBUILDER* scene, int lastFrame, int flashFrame, int fadeFrame);
// Lumps of the parapet's coping blown across the roof from hitFrame.
void AddDebris(SCENEBUILDER* scene, int hitFrame, int restFrame);

}  // namespace man
