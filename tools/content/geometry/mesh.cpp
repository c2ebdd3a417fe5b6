// MESH basics: adding, appending, placing, welding.
#include "tools/content/geometry/mesh.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

// Returns the new vertex's index, which is valid until the vertices are reordered by Weld or
// compacted.
uint32_t MESH::AddVertex(VEC3 position, VEC2 uv) {
    vertices.push_back({position, uv});
    return (uint32_t)(vertices.size() - 1);
}

uint16_t MESH::Material(const std::string& name) {
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i] == name) return (uint16_t)i;
    // Indices must fit uint16_t, so the list stops at 0xFFFF names, the last of them having index
    // 0xFFFE.
    if (materials.size() >= 0xFFFF) {
        fprintf(stderr, "quillon-content: too many materials in one mesh\n");
        abort();
    }
    materials.push_back(name);
    return (uint16_t)(materials.size() - 1);
}

void MESH::AddTriangle(uint32_t a, uint32_t b, uint32_t c, const std::string& material) {
    triangles.push_back({{a, b, c}, Material(material)});
}

void MESH::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const std::string& material) {
    // Both triangles keep the corner order a, b, c, d, so a planar quad given in that order faces
    // one way.
    AddTriangle(a, b, c, material);
    AddTriangle(a, c, d, material);
}

// Not normalised: its length is twice the triangle's area, which RemoveDegenerate uses.
VEC3 MESH::AreaNormal(size_t triangle) const {
    VEC3 a = Corner(triangle, 0), b = Corner(triangle, 1), c = Corner(triangle, 2);
    return Cross(b - a, c - a);
}

VEC3 MESH::Centre(size_t triangle) const {
    return (Corner(triangle, 0) + Corner(triangle, 1) + Corner(triangle, 2)) / 3.0f;
}

void Append(MESH* mesh, const MESH& other, const AFFINE& placement) {
    uint32_t base = (uint32_t)mesh->vertices.size();
    for (const MESHVERTEX& vertex : other.vertices)
        mesh->vertices.push_back({placement.Point(vertex.position), vertex.uv});
    std::vector<uint16_t> remap;
    // Materials are matched by name, so equal names in both meshes share one index.
    for (const std::string& name : other.materials) remap.push_back(mesh->Material(name));
    bool mirror = placement.Mirrors();
    for (const MESHTRIANGLE& t : other.triangles) {
        MESHTRIANGLE copy = {{base + t.v[0], base + t.v[1], base + t.v[2]}, remap[t.material]};
        // A mirroring placement turns faces inside out, and swapping two corners restores their
        // outward facing.
        if (mirror) std::swap(copy.v[1], copy.v[2]);
        mesh->triangles.push_back(copy);
    }
}

void Transform(MESH* mesh, const AFFINE& placement) {
    for (MESHVERTEX& vertex : mesh->vertices) vertex.position = placement.Point(vertex.position);
    if (placement.Mirrors()) FlipWinding(mesh);
}

void RemoveDegenerate(MESH* mesh, float minimumArea) {
    std::vector<MESHTRIANGLE> kept;
    kept.reserve(mesh->triangles.size());
    for (size_t i = 0; i < mesh->triangles.size(); ++i) {
        const MESHTRIANGLE& t = mesh->triangles[i];
        if (t.v[0] == t.v[1] || t.v[1] == t.v[2] || t.v[0] == t.v[2]) continue;
        // Half the cross product's length is the area. A minimumArea below 0 never drops a face
        // here, leaving only the test of repeated corners.
        if (Length(mesh->AreaNormal(i)) * 0.5f <= minimumArea) continue;
        kept.push_back(t);
    }
    mesh->triangles.swap(kept);
}

namespace {
// Bitwise keys, so that welding never depends on rounding.
using VERTEXKEY = std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, uint32_t>;
uint32_t Bits(float value) {
    // -0 and +0 compare equal but differ in bits; the assignment turns -0 into +0.
    if (value == 0) value = 0;  // -0 and +0 are one place
    uint32_t bits;
    memcpy(&bits, &value, 4);
    return bits;
}
VERTEXKEY KeyOf(const MESHVERTEX& v) {
    return {Bits(v.position.x), Bits(v.position.y), Bits(v.position.z), Bits(v.uv.u), Bits(v.uv.v)};
}
}  // namespace

// Vertices come out in order of first use by a triangle. Vertices no triangle uses are dropped,
// and those with bitwise-equal position and uv become one.
void Weld(MESH* mesh) {
    std::map<VERTEXKEY, uint32_t> index;
    std::vector<MESHVERTEX> kept;
    std::vector<uint32_t> remap(mesh->vertices.size(), UINT32_MAX);
    for (MESHTRIANGLE& t : mesh->triangles) {
        for (uint32_t& corner : t.v) {
            // remap caches each old vertex's result, so the key lookup runs once per old vertex
            // rather than once per corner.
            if (remap[corner] == UINT32_MAX) {
                const MESHVERTEX& vertex = mesh->vertices[corner];
                auto found = index.emplace(KeyOf(vertex), (uint32_t)kept.size());
                if (found.second) kept.push_back(vertex);
                remap[corner] = found.first->second;
            }
            corner = remap[corner];
        }
    }
    mesh->vertices.swap(kept);
}

// Swapping the second and third corners reverses each face from first on and leaves earlier faces
// as they are.
void FlipWinding(MESH* mesh, size_t first) {
    for (size_t i = first; i < mesh->triangles.size(); ++i)
        std::swap(mesh->triangles[i].v[1], mesh->triangles[i].v[2]);
}

// Covers every vertex, including vertices that no triangle uses.
BOUNDS3 Bounds(const MESH& mesh) {
    BOUNDS3 b;
    for (const MESHVERTEX& vertex : mesh.vertices) {
        const VEC3& p = vertex.position;
        b.low = {std::min(b.low.x, p.x), std::min(b.low.y, p.y), std::min(b.low.z, p.z)};
        b.high = {std::max(b.high.x, p.x), std::max(b.high.y, p.y), std::max(b.high.z, p.z)};
    }
    return b;
}
