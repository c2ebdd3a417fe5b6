// Light baked into the mapping, for smooth organic surfaces (a figure, a fish,
// a skull) whose faces are too many and too curved for lit and shaded
// materials: each vertex's u is set from how squarely the surface there faces
// the light, so a texture painted as a ramp from shade (u = 0) to light
// (u = 1) shades it smoothly, as a lamp would. v carries a second coordinate
// for the texture's other detail (folds, scales, grain).
//
//   size_t first = mesh.triangles.size();
//   Polygonise(&mesh, body, low, high, 0.1f, "COAT");
//   MapByLight(&mesh, first, {0.5f, -0.3f, 1}, 0.3f, {0, 0, 1 / 2.0f});
#pragma once

#include "tools/content/geometry/mesh.h"

// light: the direction the light comes from. wrap: how far round the
// shadow side the light reaches (0: a hard terminator, 1: half-lit at the
// back). v = position · vAxis. Vertices of the triangles from first on get
// their normal from the faces around them (so a closed, shared-vertex surface
// shades smoothly); a vertex also used by earlier triangles is given its own
// copy, so nothing before first changes.
void MapByLight(MESH* mesh, size_t first, VEC3 light, float wrap, VEC3 vAxis);
