// Terrain: height fields from noise, laid as grids, and a painter that picks
// each face's material by its height and steepness.
//
//   HEIGHTFUNCTION hills = NoiseHeight(7, 400, 60, 5);  // seed, feature size, amplitude, octaves
//   size_t first = mesh.triangles.size();
//   AddGrid(&mesh, {-1000, -1000, 0}, 2000, 2000, 64, 64, SURFACE("GRASS", 50, 50), hills);
//   PaintByHeight(&mesh, first, {{0, "SAND"}, {5, "GRASS"}, {45, "ROCK"}}, "CLIFF", 0.6f);
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/content/geometry/primitives.h"

// Fractal noise heights from -amplitude to about +amplitude; featureSize is
// the width of the largest hills in world units.
HEIGHTFUNCTION NoiseHeight(uint32_t seed, float featureSize, float amplitude, int octaves);
// Ridged heights (mountain crests) from 0 to about amplitude.
HEIGHTFUNCTION RidgeHeight(uint32_t seed, float featureSize, float amplitude, int octaves);
// Scales a height function down to 0 outside the ellipse round centre with the
// given radii (a soft rim of margin units): hills that stop at a plain.
HEIGHTFUNCTION Fade(HEIGHTFUNCTION height, VEC2 centre, VEC2 radii, float margin);

// Materials by the height of each face's centre: the last band whose start is
// at or below it (bands sorted by start). Faces steeper than steepness (the
// up-component of their normal below it) take steep instead, when given.
void PaintByHeight(MESH* mesh, size_t first,
                   const std::vector<std::pair<float, std::string>>& bands,
                   const std::string& steep = "", float steepness = 0.6f);
