// Painting by facing: the engine sends no normals, so a face's light has to
// come from its texture. Faces that look different ways get different
// materials: a roof, a lit wall, a wall in shade, an underside.
//
//   size_t first = mesh.triangles.size();
//   AddBox(&mesh, low, high, SURFACE("CTWALL_L", 24, 12), SURFACE("CTROOF", 16, 16));
//   PaintByFacing(&mesh, first, FACING{"CTROOF", "CTROOF", "CTWALL_L", "CTWALL_S", {1, -1, 0}});
//
// Materials must exist in the scene under these names (SCENEBUILDER checks);
// only the material changes, the mapping stays.
#pragma once

#include <functional>
#include <string>

#include "tools/content/geometry/mesh.h"

struct FACING {
    std::string up;      // normal within about 45 degrees of +z
    std::string down;    // within 45 degrees of -z
    std::string lit;     // the others, turned towards light (horizontally)
    std::string shaded;  // the others, turned away from it
    VEC3 light{1, -1, 0};  // where the light comes from (only its plan direction counts)
    // Side faces whose plan direction lies within this cosine of the light's
    // cross-over (|cos| below it) count as lit when litEdge is true.
    float edge = 0;
    bool litEdge = true;
};

void PaintByFacing(MESH* mesh, size_t first, const FACING& facing);

// The general case: a chooser sees each face from first on (its centre and
// unit normal) and names its material.
using MATERIALCHOOSER = std::function<std::string(VEC3 centre, VEC3 normal)>;
void PaintBy(MESH* mesh, size_t first, const MATERIALCHOOSER& choose);
