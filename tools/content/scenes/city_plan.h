// The city both city scenes show: one plan (streets, river, park, blocks and
// their buildings, bridges, landmarks), built once at dusk and once at night
// with the same geometry and different textures.
//
// The plan, in modelling axes (x east, y north, z up; 1 unit = 1 metre):
// a square grid of streets every 170 m, 30 m wide, from -2890 to +2890; a
// river winding west to east south of the centre; a park of three by three
// blocks north-west of it; towers downtown round (0, 150), falling away to low
// housing at the edges, where the fog swallows them; the landmark tower (the
// targeting view's mark) at the centre, a bridge on every third street.
#pragma once

#include <string>
#include <vector>

#include "tools/content/geometry/vec.h"
#include "tools/content/stage/scene_builder.h"

namespace city {

constexpr float kPitch = 170;      // street centre to street centre
constexpr float kStreet = 30;      // street width
constexpr int kHalfBlocks = 17;    // blocks -17 to 16 each way
constexpr float kEdge = kHalfBlocks * kPitch;  // the outer street's centre line
constexpr VEC3 kDowntown{0, 150, 0};
constexpr VEC3 kLandmark{85, 85, 0};  // centre of the landmark's block
constexpr float kLandmarkHeight = 260;

// The river's centre line and its half widths (water, channel top).
float RiverY(float x);
constexpr float kRiverHalf = 80;
constexpr float kChannelHalf = 100;
constexpr float kWaterLevel = -4;

// The park: blocks i in [-4, -2], j in [2, 4].
bool InPark(float x, float y);
// The park's picture spans the park once: (u, v) from its south-west corner.
// Distance (in u, v) to the nearest of its paths (two winding walks and a
// ring); the promenade round the edge counts as path too.
float ParkPathDistance(float u, float v);

// Street centre line of street index k (x = k * pitch or y = k * pitch).
inline float Street(int k) { return (float)k * kPitch; }
// Bridges carry every third north-south street over the river.
inline bool HasBridge(int k) { return k % 3 == 0; }

// The texture names of each material: the dusk and the night city share the
// materials and differ in their textures.
struct PALETTE {
    std::string prefix;  // "CT" dusk, "NT" night: texture names are prefix + name
    bool night = false;
};

// Material names (their textures: palette prefix + the short name).
extern const char* const kMaterials[][2];

// Adds every material with the palette's texture names.
void AddCityMaterials(SCENEBUILDER* scene, const PALETTE& palette);

// Adds the static city: ground, streets, river, park, buildings, bridges,
// lamps, landmark and sky.
void AddCityGeometry(SCENEBUILDER* scene);

// Cars driving round the streets (each an object on a looping path over the
// scene's frames); lights facing forwards and backwards.
void AddTraffic(SCENEBUILDER* scene, int frames, int cars, uint32_t seed);

// A building of the plan, for placing events and cameras.
struct BUILDING {
    VEC3 low, high;  // its box (tiers above stand within it)
    int style;
};
const std::vector<BUILDING>& Buildings();
// The tallest point of the city round a plan point (0 where nothing stands).
float RoofAt(float x, float y);

}  // namespace city
