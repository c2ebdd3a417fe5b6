// Marching tetrahedra: each grid cube is cut into six tetrahedra around its
// main diagonal. Neighbouring cubes then cut their shared faces along the same
// diagonals, so the pieces meet exactly and, with edge vertices shared through
// their grid edge, the surface has no cracks.
#include "tools/content/geometry/implicit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "tools/content/geometry/mapping.h"
#include "tools/content/noise/noise.h"

namespace {
// Cube corners: bit 0 x, bit 1 y, bit 2 z; tetrahedra share corners 0 and 7.
const int kTetrahedra[6][4] = {{0, 1, 3, 7}, {0, 3, 2, 7}, {0, 2, 6, 7},
                               {0, 6, 4, 7}, {0, 4, 5, 7}, {0, 5, 1, 7}};

// Field values at the grid points, stored with x varying fastest, then y, then z.
struct GRID {
    VEC3 low;
    float cell;
    int nx, ny, nz;  // points per axis
    std::vector<float> values;
    size_t Index(int x, int y, int z) const { return ((size_t)z * ny + y) * nx + x; }
    VEC3 Point(size_t index) const {
        // Inverts Index. With nx = 3 and ny = 2, index 7 gives x = 1, y = 0, z = 1.
        int x = (int)(index % nx), y = (int)(index / nx % ny), z = (int)(index / nx / ny);
        return low + VEC3{(float)x, (float)y, (float)z} * cell;
    }
};

GRID Sample(const FIELD& field, VEC3 low, VEC3 high, float cell) {
    GRID g;
    g.low = low;
    g.cell = cell;
    // Enough points to reach high. With a box 10 wide and a cell of 0.5 that is ceil(20) + 1 = 21
    // points. The minimum of 2 keeps at least one cube per axis even for a flat or reversed box.
    g.nx = std::max(2, (int)std::ceil((high.x - low.x) / cell) + 1);
    g.ny = std::max(2, (int)std::ceil((high.y - low.y) / cell) + 1);
    g.nz = std::max(2, (int)std::ceil((high.z - low.z) / cell) + 1);
    g.values.resize((size_t)g.nx * g.ny * g.nz);
    for (size_t i = 0; i < g.values.size(); ++i) g.values[i] = field(g.Point(i));
    return g;
}

// Walks the cubes and emits triangles into one mesh. m_Edges lets every tetrahedron that crosses
// the same grid edge reuse that edge's vertex.
class TETRAMARCHER {
public:
    TETRAMARCHER(const GRID& grid, MESH* mesh, const std::string& material)
        : m_Grid(grid), m_Mesh(mesh), m_Material(material) {}

    void Cube(int x, int y, int z) {
        size_t corner[8];
        for (int c = 0; c < 8; ++c)
            corner[c] = m_Grid.Index(x + (c & 1), y + (c >> 1 & 1), z + (c >> 2 & 1));
        for (const auto& tet : kTetrahedra)
            Tetrahedron(corner[tet[0]], corner[tet[1]], corner[tet[2]], corner[tet[3]]);
    }

private:
    // A value of exactly 0 counts as outside, so each edge with one inside end has a strictly
    // negative end.
    bool Inside(size_t p) const { return m_Grid.values[p] < 0; }

    // The surface point on the grid edge between an inside and an outside point,
    // made once per edge.
    uint32_t EdgeVertex(size_t inside, size_t outside) {
        // The key is the ordered pair of point indices, so the two directions of one edge find the
        // same vertex.
        auto key = std::make_pair(std::min(inside, outside), std::max(inside, outside));
        auto found = m_Edges.find(key);
        if (found != m_Edges.end()) return found->second;
        float a = m_Grid.values[inside], b = m_Grid.values[outside];
        // a < 0 and b >= 0, so a - b < 0 and t lies in (0, 1]. With a = -1 and b = 3, t = 0.25, a
        // quarter of the way from the inside point. With b = 0, t = 1 and the vertex sits on the
        // outside point itself.
        float t = a / (a - b);
        uint32_t v = m_Mesh->AddVertex(Lerp(m_Grid.Point(inside), m_Grid.Point(outside), t));
        m_Edges.emplace(key, v);
        return v;
    }

    // Adds the triangle turned so that it faces from the inside points to the outside ones.
    void Emit(uint32_t a, uint32_t b, uint32_t c, VEC3 outward) {
        const auto& vs = m_Mesh->vertices;
        VEC3 n = Cross(vs[b].position - vs[a].position, vs[c].position - vs[a].position);
        // Swapping two corners reverses the winding. A zero-area triangle has n = 0 and keeps its
        // order.
        if (Dot(n, outward) < 0) std::swap(b, c);
        m_Mesh->AddTriangle(a, b, c, m_Material);
    }

    void Tetrahedron(size_t p0, size_t p1, size_t p2, size_t p3) {
        size_t points[4] = {p0, p1, p2, p3};
        std::vector<size_t> in, out;
        // Every tetrahedron splits into 4-0, 3-1, 2-2, 1-3 or 0-4 points inside versus outside.
        // Only the uniform cases produce nothing.
        for (size_t p : points) (Inside(p) ? in : out).push_back(p);
        if (in.empty() || out.empty()) return;
        VEC3 inCentre, outCentre;
        for (size_t p : in) inCentre += m_Grid.Point(p) / (float)in.size();
        for (size_t p : out) outCentre += m_Grid.Point(p) / (float)out.size();
        // Points from the inside points' centre to the outside points' centre, which is the side
        // the face must look towards.
        VEC3 outward = outCentre - inCentre;
        if (in.size() == 1 || out.size() == 1) {
            size_t lone = in.size() == 1 ? in[0] : out[0];
            const std::vector<size_t>& others = in.size() == 1 ? out : in;
            uint32_t v[3];
            for (int i = 0; i < 3; ++i)
                v[i] = in.size() == 1 ? EdgeVertex(lone, others[i]) : EdgeVertex(others[i], lone);
            Emit(v[0], v[1], v[2], outward);
            return;
        }
        // Two in, two out: the section is a quad round the four crossing edges.
        uint32_t a = EdgeVertex(in[0], out[0]), b = EdgeVertex(in[0], out[1]);
        uint32_t c = EdgeVertex(in[1], out[1]), d = EdgeVertex(in[1], out[0]);
        Emit(a, b, c, outward);
        Emit(a, c, d, outward);
    }

    const GRID& m_Grid;
    MESH* m_Mesh;
    std::string m_Material;
    std::map<std::pair<size_t, size_t>, uint32_t> m_Edges;
};
}  // namespace

void Polygonise(MESH* mesh, const FIELD& field, VEC3 low, VEC3 high, float cellSize,
                const SURFACE& surface) {
    // The faces are built in a local mesh so that welding, removal and mapping touch only this
    // surface, never faces already in mesh.
    GRID grid = Sample(field, low, high, cellSize);
    MESH local;
    TETRAMARCHER marcher(grid, &local, surface.material);
    for (int z = 0; z + 1 < grid.nz; ++z)
        for (int y = 0; y + 1 < grid.ny; ++y)
            for (int x = 0; x + 1 < grid.nx; ++x) marcher.Cube(x, y, z);
    // Edge vertices that landed on the same grid point, where t = 1, have identical positions and
    // coordinates. Welding merges them and can collapse triangles to repeated corners.
    Weld(&local);
    RemoveDegenerate(&local, -1);  // only faces whose corners welded together
    // A tile of 0 or less falls back to the box's longest side, giving one repeat across the box.
    float tile = surface.tile.u > 0 ? surface.tile.u : std::max({high.x - low.x, high.y - low.y, high.z - low.z});
    MapBox(&local, 0, low, tile);
    Append(mesh, local);
}

FIELD Sphere(VEC3 centre, float radius) {
    return [=](VEC3 p) { return Length(p - centre) - radius; };
}

FIELD Ellipsoid(VEC3 centre, VEC3 radii) {
    return [=](VEC3 p) {
        VEC3 d = p - centre;
        VEC3 scaled{d.x / radii.x, d.y / radii.y, d.z / radii.z};
        float k = Length(scaled);
        // k is 1 on the surface. Scaling by the smallest radius keeps the value from overstating
        // the distance along the short axis.
        return (k - 1) * std::min({radii.x, radii.y, radii.z});
    };
}

FIELD RoundBox(VEC3 low, VEC3 high, float rounding) {
    VEC3 centre = (low + high) * 0.5f, half = (high - low) * 0.5f;
    return [=](VEC3 p) {
        VEC3 d = p - centre;
        // The box is shrunk by rounding, and rounding is subtracted at the end, which rounds the
        // edges and corners by that radius.
        VEC3 q{std::fabs(d.x) - half.x + rounding, std::fabs(d.y) - half.y + rounding,
               std::fabs(d.z) - half.z + rounding};
        VEC3 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f), std::max(q.z, 0.0f)};
        return Length(outside) + std::min(std::max({q.x, q.y, q.z}), 0.0f) - rounding;
    };
}

FIELD Capsule(VEC3 a, VEC3 b, float radius) {
    return [=](VEC3 p) {
        VEC3 ab = b - a;
        // t is the nearest point's position along the segment, clamped to its ends. The floor on
        // the denominator keeps a = b from dividing by zero, in which case the capsule is a
        // sphere.
        float t = Clamp(Dot(p - a, ab) / std::max(Dot(ab, ab), 1e-12f), 0, 1);
        return Length(p - (a + ab * t)) - radius;
    };
}

FIELD SmoothUnion(FIELD a, FIELD b, float k) {
    return [=](VEC3 p) {
        float da = a(p), db = b(p);
        if (k <= 0) return std::min(da, db);
        // h is 1 when db exceeds da by k or more, giving da, and 0 when da exceeds db by k or
        // more, giving db. With da = db = 1 and k = 2, h = 0.5 and the result is 1 - 0.5 = 0.5,
        // pulled below both fields.
        float h = Clamp(0.5f + 0.5f * (db - da) / k, 0, 1);
        return Lerp(db, da, h) - k * h * (1 - h);
    };
}

FIELD Subtract(FIELD from, FIELD cut) {
    // Inside only where from is negative and cut is positive, that is, inside from and outside
    // cut.
    return [=](VEC3 p) { return std::max(from(p), -cut(p)); };
}

FIELD Roughen(FIELD field, float amplitude, float featureSize, uint32_t seed) {
    return [=](VEC3 p) {
        VEC3 q = p / featureSize;
        // Where the noise is positive the value drops, so the surface moves outwards there.
        return field(p) - amplitude * Fbm3(q.x, q.y, q.z, 4, seed);
    };
}

FIELD Metaballs(std::vector<METABALL> balls) {
    return [=](VEC3 p) {
        float sum = 0;
        for (const METABALL& ball : balls) {
            VEC3 d = p - ball.centre;
            // The floor keeps a point at a ball's centre from dividing by zero. A single ball
            // gives r² / d², which reaches 1 at d = r.
            sum += ball.radius * ball.radius / std::max(Dot(d, d), 1e-6f);
        }
        return 1 - sum;
    };
}

FIELD Blobs(std::vector<METABALL> balls, float k) {
    return [=](VEC3 p) {
        // 1e30 marks "no ball yet": the first ball is taken as is. With no balls the field stays
        // 1e30, so every point is outside.
        float d = 1e30f;
        for (const METABALL& ball : balls) {
            float db = Length(p - ball.centre) - ball.radius;
            if (d > 1e29f || k <= 0) {
                d = std::min(d, db);
                continue;
            }
            // The same blend as SmoothUnion, folded over the balls one at a time.
            float h = Clamp(0.5f + 0.5f * (db - d) / k, 0, 1);
            d = Lerp(db, d, h) - k * h * (1 - h);
        }
        return d;
    };
}
