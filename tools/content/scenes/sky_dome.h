// Sky domes for the scenes drawn without fog (the base, the rockets): the
// frame is cleared to black, so the sky has to be geometry. A dome seen from
// inside, cut into four quarters with a 256-pixel texture each, so that the
// horizon keeps its detail; the colour comes from a painter of azimuth and
// elevation (a gradient, a glow round the sun, thin streaks of cloud).
//
//   SKYSTYLE dusk;                        // defaults: a clear dusk sky
//   dusk.sunAzimuth = Radians(197);       // west-south-west
//   PaintSky(set, "MB", dusk);            // MBSKY1.JPG ... MBSKY4.JPG
//   AddSkyMaterials(&scene, "MB");        // materials MBSKY1 ... MBSKY4
//   MESH sky = SkyDome("MB", {250, 0, 0}, 3200, Radians(-8));
//
// The dome's radius has to stay within the engine's far distance (4,000)
// from wherever the camera goes.
#pragma once

#include <string>

#include "tools/content/geometry/mesh.h"
#include "tools/content/stage/scene_builder.h"
#include "tools/content/textures/canvas.h"

struct SKYSTYLE {
    COLOUR zenith = Hex(0x1E2A58);
    COLOUR upper = Hex(0x4A5C98);       // about 30 degrees up
    COLOUR horizonAway = Hex(0xA890B0); // at the horizon, opposite the sun
    COLOUR horizonSun = Hex(0xF0A060);  // at the horizon, under the sun
    COLOUR glow = Hex(0xFFD890);        // round the sun itself
    COLOUR below = Hex(0x5A4A58);       // under the horizon (hidden by land, or haze)...
    COLOUR belowSun = Hex(0x5A4A58);    // ...and there under the sun
    float belowFade = 0.06f;            // radians over which the horizon fades into below
    float sunAzimuth = 3.44f;           // radians, 0 = east, counter-clockwise
    float sunElevation = 0.04f;         // radians
    float glowWidth = 0.35f;            // radians: how far the glow spreads
    float horizonWidth = 0.25f;         // radians: how high the horizon's colour reaches
    float streaks = 0.5f;               // how much thin cloud
    COLOUR streakLit = Hex(0xFFB088), streakShade = Hex(0x8A7898);
    uint32_t seed = 71;
};

// The sky's colour in the direction (azimuth, elevation), radians.
COLOUR SkyColour(const SKYSTYLE& style, float azimuth, float elevation);

// Paints the four quarters for a dome whose rim lies at elevation lowest
// (negative: below the horizon) and adds them as PREFIXSKY1.JPG to 4.
void PaintSky(CONTENTSET* set, const std::string& prefix, const SKYSTYLE& style, float lowest);
// Materials PREFIXSKY1 to 4 on those textures.
void AddSkyMaterials(SCENEBUILDER* scene, const std::string& prefix);
// The dome about centre, facing inwards, from the zenith down to elevation
// lowest; quarter q covers azimuths q × 90° to (q + 1) × 90°.
MESH SkyDome(const std::string& prefix, VEC3 centre, float radius, float lowest);
