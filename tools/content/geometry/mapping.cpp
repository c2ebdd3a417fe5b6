// Corner-wise mapping and the vertex split that follows it.
#include "tools/content/geometry/mapping.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <tuple>

namespace {
using CORNERMAPPER = std::function<void(const MESH&, size_t triangle, VEC2 uv[3])>;

uint32_t Bits(float value) {
    uint32_t bits;
    memcpy(&bits, &value, 4);
    return bits;
}

// Gives every corner of the triangles from first its coordinates: corners of
// one old vertex with equal coordinates share a new vertex, others get their
// own. Vertices that no triangle uses any more are dropped.
void MapCorners(MESH* mesh, size_t first, const CORNERMAPPER& mapper) {
    std::map<std::tuple<uint32_t, uint32_t, uint32_t>, uint32_t> made;
    std::vector<MESHVERTEX> added;
    uint32_t base = (uint32_t)mesh->vertices.size();
    for (size_t t = first; t < mesh->triangles.size(); ++t) {
        VEC2 uv[3];
        mapper(*mesh, t, uv);
        for (int c = 0; c < 3; ++c) {
            uint32_t old = mesh->triangles[t].v[c];
            auto key = std::make_tuple(old, Bits(uv[c].u), Bits(uv[c].v));
            auto found = made.emplace(key, base + (uint32_t)added.size());
            if (found.second) added.push_back({mesh->vertices[old].position, uv[c]});
            mesh->triangles[t].v[c] = found.first->second;
        }
    }
    mesh->vertices.insert(mesh->vertices.end(), added.begin(), added.end());
    // Drop the vertices nobody uses now, keeping the order of the rest.
    std::vector<uint32_t> remap(mesh->vertices.size(), UINT32_MAX);
    for (const MESHTRIANGLE& t : mesh->triangles)
        for (uint32_t v : t.v) remap[v] = 0;
    std::vector<MESHVERTEX> kept;
    for (size_t v = 0; v < mesh->vertices.size(); ++v)
        if (remap[v] == 0) {
            remap[v] = (uint32_t)kept.size();
            kept.push_back(mesh->vertices[v]);
        }
    for (MESHTRIANGLE& t : mesh->triangles)
        for (uint32_t& v : t.v) v = remap[v];
    mesh->vertices.swap(kept);
}

// Where u wraps: corners of one face more than half a turn apart are brought
// together by a whole turn. A corner on the axis (a pole) has no direction of
// its own and takes the mean of the others.
void MendWrap(VEC2 uv[3], const bool onAxis[3], float turn) {
    for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d)
            if (!onAxis[c] && !onAxis[d] && uv[d].u - uv[c].u > turn / 2) uv[c].u += turn;
    float sum = 0;
    int count = 0;
    for (int c = 0; c < 3; ++c)
        if (!onAxis[c]) sum += uv[c].u, ++count;
    for (int c = 0; c < 3; ++c)
        if (onAxis[c]) uv[c].u = count ? sum / (float)count : 0;
}

struct AXES {
    VEC3 axis, reference, side;
};
AXES MakeAxes(VEC3 axis, VEC3 reference) {
    AXES a;
    a.axis = Normalise(axis);
    a.reference = Normalise(reference - a.axis * Dot(reference, a.axis));
    a.side = Cross(a.axis, a.reference);
    return a;
}

// Turns of the point about the axis, in [0, 1), and whether it lies on it.
float TurnAbout(const AXES& axes, VEC3 d, bool* onAxis) {
    float x = Dot(d, axes.reference), y = Dot(d, axes.side);
    *onAxis = std::fabs(x) + std::fabs(y) < 1e-5f * (1 + Length(d));
    float turn = std::atan2(y, x) / (2 * kPi);
    return turn < 0 ? turn + 1 : turn;
}
}  // namespace

void MapPlanar(MESH* mesh, size_t first, VEC3 origin, VEC3 uAxis, VEC3 vAxis) {
    MapCorners(mesh, first, [&](const MESH& m, size_t t, VEC2 uv[3]) {
        for (int c = 0; c < 3; ++c) {
            VEC3 d = m.Corner(t, c) - origin;
            uv[c] = {Dot(d, uAxis), Dot(d, vAxis)};
        }
    });
}

void MapBox(MESH* mesh, size_t first, VEC3 origin, float tile) {
    float k = tile > 0 ? 1 / tile : 1;
    MapCorners(mesh, first, [&](const MESH& m, size_t t, VEC2 uv[3]) {
        VEC3 n = m.AreaNormal(t);
        float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
        for (int c = 0; c < 3; ++c) {
            VEC3 d = (m.Corner(t, c) - origin) * k;
            if (az >= ax && az >= ay)
                uv[c] = {d.x, n.z >= 0 ? d.y : -d.y};
            else if (ax >= ay)
                uv[c] = {n.x >= 0 ? d.y : -d.y, d.z};
            else
                uv[c] = {n.y >= 0 ? -d.x : d.x, d.z};
        }
    });
}

void MapCylindrical(MESH* mesh, size_t first, VEC3 centre, VEC3 axis, VEC3 reference,
                    float tileV, float repeats) {
    AXES axes = MakeAxes(axis, reference);
    float k = tileV > 0 ? 1 / tileV : 1;
    MapCorners(mesh, first, [&](const MESH& m, size_t t, VEC2 uv[3]) {
        bool onAxis[3];
        for (int c = 0; c < 3; ++c) {
            VEC3 d = m.Corner(t, c) - centre;
            uv[c] = {repeats * TurnAbout(axes, d, &onAxis[c]), Dot(d, axes.axis) * k};
        }
        MendWrap(uv, onAxis, repeats);
    });
}

void MapSpherical(MESH* mesh, size_t first, VEC3 centre, VEC3 axis, VEC3 reference) {
    AXES axes = MakeAxes(axis, reference);
    MapCorners(mesh, first, [&](const MESH& m, size_t t, VEC2 uv[3]) {
        bool onAxis[3];
        for (int c = 0; c < 3; ++c) {
            VEC3 d = m.Corner(t, c) - centre;
            float height = Clamp(Dot(Normalise(d), axes.axis), -1, 1);
            uv[c] = {TurnAbout(axes, d, &onAxis[c]), std::asin(height) / kPi + 0.5f};
        }
        MendWrap(uv, onAxis, 1);
    });
}
