// The rockets' flight: the formation's lead flies one smooth path (a steep
// climb out of the cloud deck levelling off at about 350 m above it, turning
// gently left, ever faster), carried by a formation dummy on which the three
// rockets keep their stations in a vee; everything else that moves (the
// chasing camera, the sky that travels with it) is placed in the lead's frame.
#pragma once

#include "tools/content/geometry/vec.h"
#include "tools/content/stage/keys.h"
#include "tools/content/stage/scene_builder.h"

namespace rokets {

const int kFrames = 1520;

// The lead rocket's tail and its frame at a frame of the scene: forward along
// its flight, right (level) and up square to both.
struct FLIGHT {
    VEC3 position, forward, right, up;
    float heading, pitch;  // radians
};
FLIGHT LeadAt(float frame);
// A point given in the lead's frame (forward, right, up) in world coordinates.
VEC3 InFlight(const FLIGHT& flight, VEC3 offset);

// The formation dummy and its three rockets, each with its flame
// (flickering) and smoke trail.
void AddRockets(SCENEBUILDER* scene, VEC3 light);
// The camera chasing the formation: alongside, across towards the sunset,
// then falling behind as the rockets pull away; with fov and roll.
CAMERATRACKS Chase();

}  // namespace rokets
