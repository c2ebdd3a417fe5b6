// The open sea and its sky, shared by the ships' scene and the dawn: a sea
// grid that fans out from a point behind every camera position, its cells
// growing with distance so that the horizon lies far away for few triangles;
// the same grid at any phase of its wave cycle (morph targets); and a sky dome
// seen from inside, its texture laid by elevation.
//
//   SEAFAN fan;                       // opens northwards from (0, -2500)
//   MESH calm = SeaShape(fan, waves, 0), next = SeaShape(fan, waves, 0.25f);
//   MESH sky;
//   AddSkyDome(&sky, {0, 0, 0}, 14000, {-8, 0, 3, 10, 30, 60}, 0, 180, 32, "SKYN");
#pragma once

#include <string>
#include <vector>

#include "tools/content/geometry/mesh.h"

struct SEAFAN {
    VEC2 focus{0, -2500};       // the apex, behind every place the camera goes
    float heading = 90;         // degrees: the fan's middle (90 = north)
    float halfAngle = 55;       // degrees either side of it
    float nearDistance = 1000, farDistance = 14000;  // rows run between these from the focus
    int columns = 96, rows = 90;
    float tile = 100;           // world units per texture repeat at the near edge...
    float tileGrowth = 0.5f;    // ...growing as (distance / near)^growth, which keeps the
                                // far water from turning to noise (the engine has no mipmaps)
    std::string material = "SEA";
};

struct SEAWAVE {
    float heading;  // degrees: the way the crests travel
    float length;   // wavelength in world units
    float height;   // amplitude above the mean level
};

// The sea at a phase (0 to 1) of its wave cycle. Every wave travels one
// wavelength per cycle, so phases 0, 1/4, 1/2 and 3/4 blended in turn make the
// crests run on. All phases give the same vertices in the same order. A wave
// fades out where the cells grow too coarse to carry it.
MESH SeaShape(const SEAFAN& fan, const std::vector<SEAWAVE>& waves, float phase);

// The sea's height at a point (about what the grid shows there): for floating
// things to ride the swell.
float SeaHeight(const SEAFAN& fan, const std::vector<SEAWAVE>& waves, VEC2 p, float phase);

// A dome seen from inside, about centre: rings at the given elevations
// (degrees, from below the horizon upwards) and a pole at the zenith, from
// angle from (degrees, counter-clockwise from east) through sweep. u runs 0 to
// 1 across the sweep; v is 0 at the lowest ring and 1 at the zenith, linear in
// elevation, so a texture is painted as the sky looks: its top row overhead.
void AddSkyDome(MESH* mesh, VEC3 centre, float radius, const std::vector<float>& elevations,
                float from, float sweep, int segments, const std::string& material);
