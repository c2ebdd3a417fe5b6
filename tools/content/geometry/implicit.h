// Implicit surfaces: a field over space, negative inside and positive outside
// (a signed distance, or metaballs), polygonised by marching tetrahedra into a
// closed mesh whose faces face outwards. Good for organic shapes: heads,
// blobs, rocks, smoke, a fish's body.
//
//   FIELD head = SmoothUnion(Ellipsoid({0, 0, 10}, {6, 7, 8}),
//                            Ellipsoid({0, -6, 8}, {1.2f, 2, 1.5f}), 1.5f);  // a nose
//   size_t first = mesh.triangles.size();
//   Polygonise(&mesh, head, {-8, -10, 0}, {8, 8, 20}, 0.5f, "SKIN");
//   MapSpherical(&mesh, first, {0, 0, 10});
#pragma once

#include <functional>
#include <vector>

#include "tools/content/geometry/mesh.h"
#include "tools/content/geometry/surface.h"

using FIELD = std::function<float(VEC3)>;

// Samples the field on a grid of cellSize over [low, high] (which should hold
// the whole surface with a cell to spare, so that it closes) and adds the
// surface where the field is 0. Vertices are shared between faces, so the
// surface is closed; it is box-mapped with the surface's tile (or once across
// the box when the tile is 0). Remap it with mapping.h as the shape needs.
void Polygonise(MESH* mesh, const FIELD& field, VEC3 low, VEC3 high, float cellSize,
                const SURFACE& surface);

// ---- fields ----
FIELD Sphere(VEC3 centre, float radius);
FIELD Ellipsoid(VEC3 centre, VEC3 radii);  // approximate distance, exact sign
FIELD RoundBox(VEC3 low, VEC3 high, float rounding);
FIELD Capsule(VEC3 a, VEC3 b, float radius);
// min with a soft blend of width k (0: a hard union)
FIELD SmoothUnion(FIELD a, FIELD b, float k);
FIELD Subtract(FIELD from, FIELD cut);  // from without cut
// Shifts the surface outwards by amplitude × fractal noise of the given
// feature size (a lumpy rock, a cloud).
FIELD Roughen(FIELD field, float amplitude, float featureSize, uint32_t seed);

struct METABALL {
    VEC3 centre;
    float radius;  // where the ball alone would reach the threshold
};
// Classic metaballs: the sum of (radius / distance)² against threshold 1.
// The field reaches far: many balls close together swell into one mass.
FIELD Metaballs(std::vector<METABALL> balls);
// Spheres melted together with a blend of width k: a chain or a cloud of
// balls that keeps their sizes however many there are.
FIELD Blobs(std::vector<METABALL> balls, float k);
