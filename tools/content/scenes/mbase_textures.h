// The missile base's textures and materials: steel, concrete and warning
// paint in a low sun from the west-south-west (the opening city's sun), the
// sky darkening towards dusk. Surfaces that face different ways come in a lit
// and a shaded version (round ones in three tones); the material names below
// are what the base's meshes use.
#pragma once

#include "tools/content/content_set.h"
#include "tools/content/geometry/mesh.h"
#include "tools/content/geometry/paint.h"
#include "tools/content/scenes/sky_dome.h"
#include "tools/content/stage/scene_builder.h"

namespace mbase {

// Where the light comes from (only its plan direction counts for facing).
const VEC3 kSun{-1, -0.3f, 0};
// The sky's rim lies this far below the horizon (radians).
const float kSkyLowest = -0.12f;

SKYSTYLE BaseSky();
void PaintBaseTextures(CONTENTSET* set);
void AddBaseMaterials(SCENEBUILDER* scene);

// Facings for the lit/shaded material families: "CON" gives CON_LIT,
// CON_SHADE, and the top named top.
FACING Faces(const std::string& family, const std::string& top);
// Round things in three tones (LIT, MID, SHADE) by how squarely they face the
// sun; faces pointing up take top, down take bottom.
// Faces whose material belongs to the family (FAMILY_...) take the tone their
// facing gives (top for those facing up); other materials stay as they are.
void ToneFamily(MESH* mesh, size_t first, const std::string& family, const std::string& top);
void PaintRound(MESH* mesh, size_t first, const std::string& family, const std::string& top,
                const std::string& bottom);

}  // namespace mbase
