// The fisherman in his boat, shared by the ships' scene (he watches them
// leave), the still that becomes "fisher.jpg" and the dawn (he is out again).
//
// Boat axes: x ahead, y to port, z up, the waterline at z = 0, the boat's
// middle at the origin; the fisherman sits aft facing to starboard, his rod
// held out over the starboard side.
//
//   FISHERMATERIALS look;                      // the scene's material names
//   int boat = scene.AddObject("BOAT", FisherBoat(look), {});
#pragma once

#include <string>

#include "tools/content/geometry/mesh.h"
#include "tools/content/textures/canvas.h"

struct FISHERMATERIALS {
    std::string hullLit = "BOAT_L", hullShade = "BOAT_S", boards = "BOARDS";
    std::string coat = "COAT", skin = "FACE", hat = "HAT";  // coat and face: shade ramps
    std::string rod = "ROD";
    VEC3 light{1, 0.5f, 0};  // in boat axes
};

// The boat, the fisherman, his rod and line (the line ends in the water).
MESH FisherBoat(const FISHERMATERIALS& materials);
// Where the rod's tip is, in boat axes.
VEC3 RodTip();

class SCENEBUILDER;

// The boat's, the coat's and the rod's textures as prefix + "BOAT_L.JPG" and so
// on, their lit faces in the light's colour; and the materials of the defaults
// above naming them.
void PaintFisherTextures(CONTENTSET* set, const std::string& prefix, const COLOUR& light);
void AddFisherMaterials(SCENEBUILDER* scene, const std::string& prefix);
