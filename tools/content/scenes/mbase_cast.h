// The missile base's cast: the rocket on its table, the service tower's swing
// arms, the radar (a turntable spinning many turns in one key, the dish on it
// in a local frame), trucks driving the loop road, the sun going down, and
// the lights (the sun, the floodlights).
#pragma once

#include "tools/content/stage/scene_builder.h"

namespace mbase {

// The arms swing away from the rocket one after another from this frame on.
void AddRocketAndArms(SCENEBUILDER* scene, int swingFrame);
void AddRadar(SCENEBUILDER* scene, int frames);
void AddTrucks(SCENEBUILDER* scene, int frames);
void AddSunAndLights(SCENEBUILDER* scene, int frames);

}  // namespace mbase
