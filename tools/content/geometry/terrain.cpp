// Height functions over noise, and painting by height.
#include "tools/content/geometry/terrain.h"

#include <cmath>

#include "tools/content/noise/noise.h"

HEIGHTFUNCTION NoiseHeight(uint32_t seed, float featureSize, float amplitude, int octaves) {
    // Captured by value, so the function outlives its arguments.
    return [=](float x, float y) {
        // With featureSize 400, the noise coordinate advances by 1 every 400 units.
        return amplitude * Fbm2(x / featureSize, y / featureSize, octaves, seed);
    };
}

HEIGHTFUNCTION RidgeHeight(uint32_t seed, float featureSize, float amplitude, int octaves) {
    return [=](float x, float y) {
        // A ridged value of -1 gives 0 and a value of 1 gives amplitude.
        return amplitude * 0.5f * (1 + Ridged2(x / featureSize, y / featureSize, octaves, seed));
    };
}

HEIGHTFUNCTION Fade(HEIGHTFUNCTION height, VEC2 centre, VEC2 radii, float margin) {
    return [=](float x, float y) {
        float dx = (x - centre.u) / radii.u, dy = (y - centre.v) / radii.v;
        // This is the distance beyond the ellipse in units of the smaller radius, negative inside.
        // With radii (100, 50) and dx = 1.2 it is 10.
        float outside = (std::sqrt(dx * dx + dy * dy) - 1) * std::fmin(radii.u, radii.v);
        // Full height inside the ellipse, falling to 0 once outside reaches margin.
        return height(x, y) * (1 - Smoothstep(0, margin, outside));
    };
}

void PaintByHeight(MESH* mesh, size_t first,
                   const std::vector<std::pair<float, std::string>>& bands,
                   const std::string& steep, float steepness) {
    if (bands.empty()) return;
    uint16_t steepIndex = steep.empty() ? 0 : mesh->Material(steep);
    std::vector<uint16_t> bandIndex;
    for (const auto& band : bands) bandIndex.push_back(mesh->Material(band.second));
    for (size_t t = first; t < mesh->triangles.size(); ++t) {
        // A steepness of 0.6 means a slope of about 53 degrees or more from level.
        if (!steep.empty() && mesh->Normal(t).z < steepness) {
            mesh->triangles[t].material = steepIndex;
            continue;
        }
        float z = mesh->Centre(t).z;
        size_t chosen = 0;
        // The last band whose start is at or below z wins. With bands 0, 5, 45, a z of 12 gives
        // the second band, and a z of -3 keeps the first.
        for (size_t b = 0; b < bands.size(); ++b)
            if (bands[b].first <= z) chosen = b;
        mesh->triangles[t].material = bandIndex[chosen];
    }
}
