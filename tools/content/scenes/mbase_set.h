// The missile base's plan and the geometry that stands still: the steppe and
// its hills under the sky dome, roads and aprons, the launch pad with its
// table, fuel tanks and pipes, hangars, the bunker, the radar's house,
// floodlight masts, the fences and their watchtowers.
//
// Plan (metres; x east, y north): the pad at the origin with its service
// tower on the north side; the technical area 300 to 450 m east of it, round
// a loop road the trucks drive; the radar south-west of the loop; a fence
// round it all. The sun sets in the west-south-west.
#pragma once

#include <vector>

#include "tools/content/geometry/mesh.h"
#include "tools/content/geometry/surface.h"
#include "tools/content/stage/scene_builder.h"

namespace mbase {

const float kDeck = 1.5f;          // the pad's deck above the ground
const float kTableTop = 4.5f;      // the launch table: where the rocket stands
const VEC3 kTower{0, 9.5f, 0};     // the service tower's centre
const float kTowerHalf = 3.0f;     // half its width
const float kTowerHeight = 48.0f;  // above the deck
const VEC3 kRadar{250, -160, 0};   // the radar's house
const float kRadarHead = 11.5f;    // the turntable's height
const VEC3 kSkyCentre{205, 30, 0};
const float kSkyRadius = 3300;

// The loop road's centre line, counter-clockwise, points about 10 m apart.
std::vector<VEC3> LoopRoad();
// The roads from the loop to the pad and to the radar (centre lines).
std::vector<VEC3> PadRoad();
std::vector<VEC3> RadarRoad();
// The floodlight masts' lamp heads round the pad.
std::vector<VEC3> FloodLamps();

// A square beam of the given width from a to b.
void AddBeam(MESH* mesh, VEC3 a, VEC3 b, float width, const SURFACE& surface);

// Adds every static part to the scene.
void AddBaseSet(SCENEBUILDER* scene);

}  // namespace mbase
