// Mapping: (u, v) laid over faces that already exist (a polygonised blob, a
// merged part), replacing what they had. Each function works on the triangles
// from first on, computes the coordinates corner by corner, and gives a corner
// its own vertex wherever two faces need different coordinates at one point: a
// box mapping's edges, the seam where a cylindrical or spherical u wraps from
// 1 back to 0, the poles. Triangles before first and their vertices stay.
//
//   size_t first = mesh.triangles.size();
//   Polygonise(&mesh, Metaballs(balls, 1), low, high, 0.5f, "SKIN");
//   MapSpherical(&mesh, first, centre);
#pragma once

#include "tools/content/geometry/mesh.h"

// u = (p - origin) · uAxis, v = (p - origin) · vAxis. Scale the axes to set the
// repeat: uAxis = {1 / 20.0f, 0, 0} repeats every 20 units eastwards.
void MapPlanar(MESH* mesh, size_t first, VEC3 origin, VEC3 uAxis, VEC3 vAxis);

// Each face is mapped in the plane it faces most (x, y or z), seen from outside
// with v upwards (in plan for up and down faces), one repeat per tile units.
void MapBox(MESH* mesh, size_t first, VEC3 origin, float tile);

// u around the axis through centre (repeats times round), measured from the
// direction reference (square to the axis); v along the axis, one repeat per
// tileV units (v = 0 at centre).
void MapCylindrical(MESH* mesh, size_t first, VEC3 centre, VEC3 axis, VEC3 reference,
                    float tileV, float repeats = 1);

// u around the axis (0 at reference), v from the south pole (0) to the north
// pole (1), as seen from centre.
void MapSpherical(MESH* mesh, size_t first, VEC3 centre, VEC3 axis = {0, 0, 1},
                  VEC3 reference = {1, 0, 0});
