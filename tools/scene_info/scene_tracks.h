// The tracks of a scene, listed once in the order scene-info prints them, with
// their keys as the engine holds them.
#pragma once

#include <string>
#include <vector>

#include "anim/track.h"

struct SCENE3DS;

enum TRACKVALUE {
    TRACK_VECTOR,  // POSTRACK: positions, scales and targets, in scene axes
    TRACK_COLOUR,  // POSTRACK of a light's colour: fractions of 1, shown 0..255
    TRACK_ROTATION,
    TRACK_FLOAT,
    TRACK_MORPH,
};

struct TRACKREF {
    const char* owner;  // the element's name
    const char* what;   // "position", "rotation", ...
    TRACKVALUE value;
    const TRACK* track;
};

// Every track of the objects, dummies, cameras and lights, in that order.
std::vector<TRACKREF> SceneTracks(const SCENE3DS* scene);

// One key of a track, as text: "frame 10: (1, 2, 3)", with its spline
// parameters when any is not 0.
std::string KeyText(const TRACKREF& ref, uint16_t index);

// One key as a JSON object: frame, value (vector, [angle, axis] as
// {"angle", "axis"}, number or morph target name) and the five spline parameters.
std::string KeyJson(const TRACKREF& ref, uint16_t index);
