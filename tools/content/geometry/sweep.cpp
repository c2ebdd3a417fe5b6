// Lathe and Extrude: a grid of rows (profile points) by columns (angles or path
// points), with the seam column repeated so the texture wraps cleanly.
#include "tools/content/geometry/sweep.h"

#include <algorithm>
#include <cmath>

namespace {
// Cumulative lengths along a polyline of 2D points.
std::vector<float> RunningLengths(const std::vector<VEC2>& points) {
    // The first entry is 0 and the last is the total. For example, (0, 0), (3, 0), (3, 4) gives 0,
    // 3, 7.
    std::vector<float> lengths(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i)
        lengths[i] = lengths[i - 1] + std::hypot(points[i].u - points[i - 1].u,
                                                 points[i].v - points[i - 1].v);
    return lengths;
}

std::vector<float> RunningLengths(const std::vector<VEC3>& points) {
    std::vector<float> lengths(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i)
        lengths[i] = lengths[i - 1] + Length(points[i] - points[i - 1]);
    return lengths;
}

// Quads between a rows x columns grid of vertices starting at first: corner
// (i, j), then (i, j + 1), (i + 1, j + 1), (i + 1, j). Both sweeps lay their
// grids out so that this order is counter-clockwise from outside.
void GridQuads(MESH* mesh, uint32_t first, size_t rows, size_t columns,
               const std::string& material) {
    // This lays (rows - 1) x (columns - 1) quads, with vertex (i, j) at first + i * columns + j.
    // With 3 rows and 4 columns that makes 6 quads.
    for (size_t i = 0; i + 1 < rows; ++i)
        for (size_t j = 0; j + 1 < columns; ++j) {
            uint32_t a = first + (uint32_t)(i * columns + j), b = a + 1;
            // d is the same column one row on, and c sits next to it.
            uint32_t d = a + (uint32_t)columns, c = d + 1;
            mesh->AddQuad(a, b, c, d, material);
        }
}
}  // namespace

void Lathe(MESH* mesh, const std::vector<VEC2>& profileIn, int segments, const SURFACE& surface,
           const AFFINE& placement, float sweep, bool closed) {
    // Fewer than two profile points or no segments adds nothing.
    if (profileIn.size() < 2 || segments < 1) return;
    std::vector<VEC2> profile = profileIn;
    // The repeated point gives the loop's closing row its own vertices, where v reaches the
    // profile's full length.
    if (closed) profile.push_back(profile.front());
    std::vector<float> along = RunningLengths(profile);
    float widest = 0;
    for (const VEC2& p : profile) widest = std::max(widest, p.u);
    // The repeat count is round(sweep x widest / tile.u), and at least 1. A full turn at radius 5
    // with tile.u 10 gives 31.4 / 10, rounded to 3 repeats.
    float repeats = surface.tile.u > 0 ? std::max(1.0f, std::round(sweep * widest / surface.tile.u)) : 1;

    MESH local;
    // There are segments + 1 columns: the last column repeats the first column's positions with u
    // = repeats instead of 0.
    size_t columns = (size_t)segments + 1;
    for (size_t i = 0; i < profile.size(); ++i)
        for (size_t j = 0; j < columns; ++j) {
            float angle = sweep * (float)j / (float)segments;
            // On a full turn the last column takes angle 0 exactly, so its positions equal column
            // 0's, which cos(2π) in float would not give.
            if (j == (size_t)segments && std::fabs(sweep - 2 * kPi) < 1e-6f) angle = 0;  // exact seam
            VEC3 p{profile[i].u * std::cos(angle), profile[i].u * std::sin(angle), profile[i].v};
            // u skips surface.U and spreads the repeats evenly over the segments, with offset.u
            // still added. v follows the length along the profile.
            VEC2 uv{repeats * (float)j / (float)segments + surface.offset.u,
                    surface.V(along[i], along.back())};
            local.AddVertex(p, uv);
        }
    GridQuads(&local, 0, profile.size(), columns, surface.material);
    // Profile points on the axis collapse one edge of their quads, and the resulting zero-area
    // triangles go here.
    RemoveDegenerate(&local);
    // The placement is applied only now, and Append reverses windings when it mirrors.
    Append(mesh, local, placement);
}

namespace {
struct PATHFRAME {
    VEC3 right, up;
    // At a 90-degree turn the half-angle is 45 degrees, so the mitre is 1 / 0.7071, about 1.41.
    // The mitre is capped at 4 once the cosine drops to 0.25 or below.
    float mitre;  // stretch of the profile's x at a corner
};

VEC3 SegmentDirection(const std::vector<VEC3>& path, size_t from, size_t to) {
    return Normalise(path[to] - path[from]);
}

std::vector<PATHFRAME> PathFrames(const std::vector<VEC3>& path, bool closed, VEC3 upHint) {
    size_t n = path.size();
    std::vector<PATHFRAME> frames(n);
    for (size_t k = 0; k < n; ++k) {
        // A closed path wraps with modulo. At an open end the missing direction is zero, so only
        // the one segment there counts.
        bool hasPrevious = closed || k > 0, hasNext = closed || k + 1 < n;
        VEC3 before = hasPrevious ? SegmentDirection(path, (k + n - 1) % n, k) : VEC3();
        VEC3 after = hasNext ? SegmentDirection(path, k, (k + 1) % n) : VEC3();
        // The sum of the two unit directions bisects the corner.
        VEC3 tangent = Normalise(before + after);
        VEC3 right = Normalise(Cross(tangent, upHint));
        VEC3 segmentRight = Normalise(Cross(hasNext ? after : before, upHint));
        float cosine = Dot(right, segmentRight);
        // up is right x tangent: square to both the tangent and right.
        frames[k] = {right, Normalise(Cross(right, tangent)),
                     cosine > 0.25f ? 1.0f / cosine : 4.0f};
    }
    return frames;
}

void Cap(MESH* mesh, const std::vector<VEC2>& profile, VEC3 centre, const PATHFRAME& frame,
         bool atStart, const SURFACE& surface) {
    // The profile's bounding box is the mapping's total, so with tile 0 the texture spans the cap
    // once.
    float lowX = 1e30f, highX = -1e30f, lowY = 1e30f, highY = -1e30f;
    VEC2 middle;
    for (const VEC2& p : profile) {
        lowX = std::min(lowX, p.u), highX = std::max(highX, p.u);
        lowY = std::min(lowY, p.v), highY = std::max(highY, p.v);
        // The hub is the mean of the profile points. A fan from it covers the cap only while the
        // profile is convex.
        middle.u += p.u / (float)profile.size(), middle.v += p.v / (float)profile.size();
    }
    auto place = [&](VEC2 p) {
        // The same frame and mitre as the sweep's end row, so the cap's rim lies on the walls' end
        // edge.
        VEC3 position = centre + frame.right * (p.u * frame.mitre) + frame.up * p.v;
        return mesh->AddVertex(position, {surface.U(p.u - lowX, highX - lowX),
                                          surface.V(p.v - lowY, highY - lowY)});
    };
    uint32_t hub = place(middle);
    // Taken after the hub is added, so the rim vertices follow the hub.
    uint32_t first = (uint32_t)mesh->vertices.size();
    for (const VEC2& p : profile) place(p);
    for (size_t i = 0; i < profile.size(); ++i) {
        uint32_t a = first + (uint32_t)i, b = first + (uint32_t)((i + 1) % profile.size());
        // The fan order is reversed at the far end so that both caps face away from the path.
        if (atStart)
            mesh->AddTriangle(hub, a, b, surface.material);
        else
            mesh->AddTriangle(hub, b, a, surface.material);
    }
}
}  // namespace

void Extrude(MESH* mesh, const std::vector<VEC2>& profileIn, bool closedProfile,
             const std::vector<VEC3>& pathIn, bool closedPath, const SURFACE& surface, VEC3 up,
             bool capEnds) {
    if (profileIn.size() < 2 || pathIn.size() < 2) return;
    std::vector<PATHFRAME> frames = PathFrames(pathIn, closedPath, up);
    std::vector<VEC2> profile = profileIn;
    if (closedProfile) profile.push_back(profile.front());
    std::vector<VEC3> path = pathIn;
    if (closedPath) {
        path.push_back(path.front());
        // The closed path repeats its first point and frame, giving the seam its own column with v
        // at the full length.
        frames.push_back(frames.front());
    }
    std::vector<float> across = RunningLengths(profile), along = RunningLengths(path);

    MESH local;
    for (size_t i = 0; i < profile.size(); ++i)
        for (size_t k = 0; k < path.size(); ++k) {
            const PATHFRAME& f = frames[k];
            VEC3 p = path[k] + f.right * (profile[i].u * f.mitre) + f.up * profile[i].v;
            local.AddVertex(p, {surface.U(across[i], across.back()),
                                surface.V(along[k], along.back())});
        }
    GridQuads(&local, 0, profile.size(), path.size(), surface.material);
    if (capEnds && closedProfile && !closedPath) {
        // profileIn is used so that the rim has no repeated closing point.
        Cap(&local, profileIn, path.front(), frames.front(), true, surface);
        Cap(&local, profileIn, path.back(), frames.back(), false, surface);
    }
    RemoveDegenerate(&local);
    // No placement is applied: the path is already in mesh coordinates.
    Append(mesh, local);
}
