// The sea fan and the sky dome.
#include "tools/content/scenes/sea.h"

#include <cmath>

namespace {
// Texture repeats from the near edge out to a distance: the integral of
// 1 / tile(d) with tile(d) = tile · (d / near)^growth.
float RepeatsOut(const SEAFAN& fan, float distance) {
    float g = fan.tileGrowth, near = fan.nearDistance;
    if (std::fabs(1 - g) < 1e-4f) return near / fan.tile * std::log(distance / near);
    return std::pow(near, g) / fan.tile *
           (std::pow(distance, 1 - g) - std::pow(near, 1 - g)) / (1 - g);
}

float WaveHeight(const std::vector<SEAWAVE>& waves, VEC2 p, float cell, float phase) {
    float height = 0;
    for (const SEAWAVE& w : waves) {
        float a = Radians(w.heading);
        float along = p.u * std::cos(a) + p.v * std::sin(a);
        // A wave needs about six cells per length to read as a wave.
        float carried = Smoothstep(3.0f, 7.0f, w.length / cell);
        height += w.height * carried * std::sin(2 * kPi * (along / w.length - phase));
    }
    return height;
}
}  // namespace

MESH SeaShape(const SEAFAN& fan, const std::vector<SEAWAVE>& waves, float phase) {
    MESH mesh;
    float spread = Radians(2 * fan.halfAngle);
    float growth = std::log(fan.farDistance / fan.nearDistance);
    for (int row = 0; row <= fan.rows; ++row) {
        // Rows spaced geometrically: each cell about as deep as it is wide.
        float distance = fan.nearDistance * std::exp(growth * (float)row / (float)fan.rows);
        float tile = fan.tile * std::pow(distance / fan.nearDistance, fan.tileGrowth);
        float cell = distance * spread / (float)fan.columns;
        for (int column = 0; column <= fan.columns; ++column) {
            float off = Radians(fan.heading - fan.halfAngle) + spread * (float)column / (float)fan.columns;
            VEC2 p{fan.focus.u + distance * std::cos(off), fan.focus.v + distance * std::sin(off)};
            float lateral = distance * (off - Radians(fan.heading));
            VEC2 uv{lateral / tile, RepeatsOut(fan, distance)};
            mesh.AddVertex({p.u, p.v, WaveHeight(waves, p, cell, phase)}, uv);
        }
    }
    // Columns run counter-clockwise seen from above, rows outwards: the quad
    // (row, column), (row, column + 1), (row + 1, column + 1), (row + 1, column)
    // turns clockwise from above, so it is laid the other way round.
    uint32_t across = (uint32_t)fan.columns + 1;
    for (uint32_t row = 0; row < (uint32_t)fan.rows; ++row)
        for (uint32_t column = 0; column < (uint32_t)fan.columns; ++column) {
            uint32_t a = row * across + column, b = a + 1, d = a + across, c = d + 1;
            mesh.AddQuad(a, d, c, b, fan.material);
        }
    return mesh;
}

float SeaHeight(const SEAFAN& fan, const std::vector<SEAWAVE>& waves, VEC2 p, float phase) {
    float distance = std::hypot(p.u - fan.focus.u, p.v - fan.focus.v);
    float cell = distance * Radians(2 * fan.halfAngle) / (float)fan.columns;
    return WaveHeight(waves, p, cell, phase);
}

void AddSkyDome(MESH* mesh, VEC3 centre, float radius, const std::vector<float>& elevations,
                float from, float sweep, int segments, const std::string& material) {
    if (elevations.empty() || segments < 1) return;
    float lowest = elevations.front();
    auto v = [&](float elevation) { return (elevation - lowest) / (90 - lowest); };
    uint32_t columns = (uint32_t)segments + 1;
    uint32_t first = (uint32_t)mesh->vertices.size();
    for (float elevation : elevations) {
        float e = Radians(elevation);
        for (uint32_t j = 0; j < columns; ++j) {
            float u = (float)j / (float)segments;
            float a = Radians(from + sweep * u);
            VEC3 p = centre + VEC3{std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e)} * radius;
            mesh->AddVertex(p, {u, v(elevation)});
        }
    }
    // Seen from inside, a quad between rings runs against the angle.
    for (uint32_t ring = 0; ring + 1 < (uint32_t)elevations.size(); ++ring)
        for (uint32_t j = 0; j < (uint32_t)segments; ++j) {
            uint32_t a = first + ring * columns + j, b = a + 1, d = a + columns, c = d + 1;
            mesh->AddQuad(a, d, c, b, material);
        }
    // The cap: one pole vertex per segment, so each keeps its own u.
    uint32_t top = first + (uint32_t)(elevations.size() - 1) * columns;
    for (uint32_t j = 0; j < (uint32_t)segments; ++j) {
        float u = ((float)j + 0.5f) / (float)segments;
        uint32_t pole = mesh->AddVertex(centre + VEC3{0, 0, radius}, {u, 1});
        mesh->AddTriangle(top + j, pole, top + j + 1, material);
    }
}
