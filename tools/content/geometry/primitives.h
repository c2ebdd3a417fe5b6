// Primitives: boxes, cylinders and cones, spheres, tori, grid planes. Each
// adds its faces (outward, counter-clockwise from outside) and mapping to a
// MESH; an optional placement moves, turns or scales it first.
//
//   MESH m;
//   AddBox(&m, {0, 0, 0}, {20, 30, 48}, SURFACE("CTWALL", 20, 12), SURFACE("CTROOF", 10, 10),
//          BOX_OPEN_BOTTOM);                                    // a block on the ground
//   AddCylinder(&m, {5, 5, 0}, 1, 1, 12, 12, SURFACE("METAL", 0, 4));  // a post
//   AddSphere(&m, {0, 0, 10}, 4, 16, 8, "GLOBE",
//             Rotation({0, 0, 1}, Radians(30)));            // the seam turned away
#pragma once

#include <functional>

#include "tools/content/geometry/mesh.h"
#include "tools/content/geometry/surface.h"

// Which faces of a box to make; the sides are named by the way they face.
enum {
    BOX_SOUTH = 1,   // -y
    BOX_EAST = 2,    // +x
    BOX_NORTH = 4,   // +y
    BOX_WEST = 8,    // -x
    BOX_TOP = 16,    // +z
    BOX_BOTTOM = 32, // -z
    BOX_SIDES = 15,
    BOX_OPEN_BOTTOM = 31,
    BOX_ALL = 63,
};

// An axis-aligned box from low to high (before placement). Each side is mapped
// on its own, seen from outside with v upwards: u runs to the viewer's right.
// Top and bottom are mapped in plan (u east, v north). Corners are not shared
// between sides, so each side's texture ends cleanly at the edges.
void AddBox(MESH* mesh, VEC3 low, VEC3 high, const SURFACE& sides, const SURFACE& ends,
            int faces = BOX_ALL, const AFFINE& placement = AFFINE());
inline void AddBox(MESH* mesh, VEC3 low, VEC3 high, const SURFACE& all, int faces = BOX_ALL,
                   const AFFINE& placement = AFFINE()) {
    AddBox(mesh, low, high, all, all, faces, placement);
}

// An upright cylinder, or a cone frustum when the radii differ (topRadius 0 is a
// cone), standing on base. u runs around, v up the side; caps (when asked for)
// take capSurface, mapped from rim (v = 0) to centre.
void AddCylinder(MESH* mesh, VEC3 base, float bottomRadius, float topRadius, float height,
                 int segments, const SURFACE& side, bool caps = true,
                 const SURFACE* capSurface = nullptr, const AFFINE& placement = AFFINE());
inline void AddCone(MESH* mesh, VEC3 base, float radius, float height, int segments,
                    const SURFACE& surface, const AFFINE& placement = AFFINE()) {
    AddCylinder(mesh, base, radius, 0, height, segments, surface, true, nullptr, placement);
}

// A sphere of segments around and rings from pole to pole; u around, v from
// the south pole (0) to the north pole (1 when not tiled).
void AddSphere(MESH* mesh, VEC3 centre, float radius, int segments, int rings,
               const SURFACE& surface, const AFFINE& placement = AFFINE());

// A torus lying flat about centre: ring radius about z, tube radius around the
// ring. u runs around the ring, v around the tube.
void AddTorus(MESH* mesh, VEC3 centre, float ringRadius, float tubeRadius, int segments,
              int sides, const SURFACE& surface, const AFFINE& placement = AFFINE());

// A height at a point of the plan (x, y): terrain, ripples, or nothing.
using HEIGHTFUNCTION = std::function<float(float x, float y)>;

// An upward-facing grid from corner over sizeX by sizeY in cellsX by cellsY
// cells, its vertices raised by height (when given) above corner.z. Mapped in
// plan: u east, v north.
void AddGrid(MESH* mesh, VEC3 corner, float sizeX, float sizeY, int cellsX, int cellsY,
             const SURFACE& surface, const HEIGHTFUNCTION& height = nullptr,
             const AFFINE& placement = AFFINE());
