// Sweeps: a profile turned about an axis (Lathe) or carried along a path
// (Extrude). Most round primitives (primitives.h) are lathes.
//
//   // a vase: (radius, height) pairs from the bottom up
//   Lathe(&mesh, {{0, 0}, {3, 0}, {4, 2}, {2, 6}, {2.5f, 8}}, 24, SURFACE("VASE"));
//   // a kerb along a street: the profile across (x to the right of travel, y up)
//   Extrude(&mesh, {{-0.5f, 0}, {0.5f, 0}, {0.5f, 0.3f}, {-0.5f, 0.3f}}, true,
//           {{0, 0, 0}, {100, 0, 0}, {150, 40, 0}}, false, SURFACE("KERB", 2, 10));
#pragma once

#include <vector>

#include "tools/content/geometry/mesh.h"
#include "tools/content/geometry/surface.h"

// Turns a profile of (radius, height) points about the z axis, counter-
// clockwise seen from above, from angle 0 through sweep radians in segments
// steps. Faces face outwards (away from the axis) where the profile rises; a
// profile that runs downwards faces inwards. Points on the axis (radius 0)
// close the surface there (poles, cap centres). u runs around: the texture
// repeats round(circumference / tile.u) times at the widest radius (once when
// tile.u is 0); v runs along the profile's length. The seam gets its own
// vertices, so the texture does not smear across it.
// closed: the profile is a loop (a torus' section), its last point joins its first.
void Lathe(MESH* mesh, const std::vector<VEC2>& profile, int segments, const SURFACE& surface,
           const AFFINE& placement = AFFINE(), float sweep = 2 * kPi, bool closed = false);

// Carries a profile along a path. The profile's x points to the right of the
// direction of travel and its y along up (made square to the path); a closed
// profile given counter-clockwise, as seen looking along the path, faces
// outwards; an open profile faces to the right of the way it is drawn (a flat
// profile drawn from x = +w to x = -w faces up). u runs along the profile's
// length, v along the path's. Corners of
// the path are mitred (the profile is widened there so walls stay parallel).
// capEnds closes a closed convex profile at both ends of an open path.
void Extrude(MESH* mesh, const std::vector<VEC2>& profile, bool closedProfile,
             const std::vector<VEC3>& path, bool closedPath, const SURFACE& surface,
             VEC3 up = {0, 0, 1}, bool capEnds = false);
