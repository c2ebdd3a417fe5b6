// The rocket of the base and of the flight: a white body with black roll
// quarters, a red-tipped nose, four black fins and an engine bell, 36 m from
// its bell to its tip, standing on its tail along +z. Its faces are painted
// in three tones by how squarely they face the light, so each scene paints it
// for the light it stands in.
//
// Materials (each scene adds them on its own textures): ROCKET_LIT, _MID,
// _SHADE (the body, u round it, v from its foot to the nose's base), NOSE_LIT,
// _MID, _SHADE (the nose, v to the tip), FIN_LIT, FIN_SHADE, GREY_MID,
// GREY_SHADE (the bell and the tail's floor).
#pragma once

#include "tools/content/geometry/mesh.h"
#include "tools/content/textures/canvas.h"

const float kRocketRadius = 2.3f;
// Heights above the foot of the body's top and of the nose's tip.
const float kRocketBody = 27.5f, kRocketTip = 35.5f;

// The rocket with its tail's floor at height foot; light: where the light
// comes from, in the rocket's own axes.
MESH RocketModel(float foot, VEC3 light);

// The rocket's paint before any light: the body (u round it from +x, v from
// its foot up: roll quarters, an interstage band, stencilled marks), the nose
// (v to the tip, red at the tip) and the fins.
CANVAS RocketSkin();
CANVAS NoseSkin();
CANVAS FinSkin();
