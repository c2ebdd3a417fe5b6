// Checks on vocabulary meshes shared by the generator's tests: closed surfaces,
// enclosed volume (positive when the faces face outwards), mapping spans.
#pragma once

#include <map>
#include <tuple>
#include <utility>

#include "tools/content/geometry/mesh.h"

// Six times the signed volume the faces enclose, over 6: positive when a closed
// surface's faces run counter-clockwise seen from outside.
inline double SignedVolume(const MESH& mesh) {
    double sum = 0;
    for (size_t t = 0; t < mesh.triangles.size(); ++t) {
        VEC3 a = mesh.Corner(t, 0), b = mesh.Corner(t, 1), c = mesh.Corner(t, 2);
        sum += (double)Dot(a, Cross(b, c));
    }
    return sum / 6;
}

// Whether every edge, taken by the positions of its ends, is used exactly once
// in each direction: a closed surface with consistent windings, whatever
// vertices the mapping split.
inline bool ClosedByPositions(const MESH& mesh) {
    using POINT = std::tuple<float, float, float>;
    std::map<std::pair<POINT, POINT>, int> edges;
    auto point = [&](size_t t, int c) {
        VEC3 p = mesh.Corner(t, c);
        return POINT{p.x, p.y, p.z};
    };
    for (size_t t = 0; t < mesh.triangles.size(); ++t)
        for (int c = 0; c < 3; ++c) ++edges[{point(t, c), point(t, (c + 1) % 3)}];
    for (const auto& edge : edges) {
        if (edge.second != 1) return false;
        auto back = edges.find({edge.first.second, edge.first.first});
        if (back == edges.end() || back->second != 1) return false;
    }
    return !edges.empty();
}

// The widest u span of any one triangle.
inline float WidestUSpan(const MESH& mesh) {
    float widest = 0;
    for (const MESHTRIANGLE& t : mesh.triangles) {
        float low = 1e30f, high = -1e30f;
        for (uint32_t v : t.v) {
            low = std::min(low, mesh.vertices[v].uv.u);
            high = std::max(high, mesh.vertices[v].uv.u);
        }
        widest = std::max(widest, high - low);
    }
    return widest;
}
