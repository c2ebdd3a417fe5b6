// The head: an implicit surface (skull, jaw, cheekbones, brow, nose, lips,
// ears, neck) polygonised once, with its face mapped flat from the front and
// the rest round its axis, and textures whose light is baked per pixel from
// the surface itself. Its morph targets (mouth shapes) are the same mesh with
// its vertices moved, so every target keeps the vertex count and order; the
// upper eyelids are caps of a sphere whose edge moves between open and shut.
//
//   head::HEADMESHES parts = head::MakeHead();
//   head::PaintHeadTextures(set);   // HDFACE.JPG, HDSKIN.JPG, HDEYE.JPG, ...
//
// The head faces south (-y), 25 units from the base of the neck to the crown.
#pragma once

#include <vector>

#include "tools/content/content_set.h"
#include "tools/content/geometry/mesh.h"

namespace head {

// Mouth shapes, in the order of HEADMESHES::mouths.
enum MOUTH { MOUTH_REST, MOUTH_AH, MOUTH_OO, MOUTH_EE, MOUTH_COUNT };

struct HEADMESHES {
    MESH mouths[MOUTH_COUNT];  // the head in each mouth shape: same vertices, moved
    MESH lidOpen, lidHalf, lidShut;  // the left upper lid (mirror it for the right)
    MESH eyeball;              // a ball about its own centre, the iris towards -y
    MESH shoulders;            // the collar and shoulders of a coat
};

// Centre of the left eye (the viewer's right; the head's own left is +x).
const VEC3 kEyeLeft{2.8f, -5.1f, 13.6f};
const float kEyeRadius = 1.35f;

// Materials: HD_FACE, HD_SKIN, HD_LIPS (the mouth's inside), HD_EYE, HD_LID, HD_COAT.
HEADMESHES MakeHead();
void PaintHeadTextures(CONTENTSET* set);

}  // namespace head
