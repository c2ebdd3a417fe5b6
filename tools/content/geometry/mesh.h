// MESH: a triangle mesh under construction. Every triangle names its material;
// every vertex carries its mapping coordinates, so a vertex where two faces
// need different (u, v) exists twice (the mapping functions split them).
//
// Conventions (the whole vocabulary keeps them):
// - modelling axes: x east, y north, z up (see vec.h);
// - a triangle's corners run counter-clockwise seen from outside, so
//   Cross(b - a, c - a) is the outward normal; the engine culls the others;
// - (u, v) as a 3DS file holds them: v = 1 is the top row of the picture,
//   u and v may run past 1 to repeat the texture.
//
// Typical use: start a MESH, add primitives (primitives.h), sweeps (sweep.h),
// implicit surfaces (implicit.h) or terrain (terrain.h), paint materials by
// facing (paint.h), then hand it to a SCENEBUILDER (stage/scene_builder.h),
// which splits it into 3DS meshes of at most 65,535 vertices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/geometry/vec.h"

struct MESHVERTEX {
    VEC3 position;
    VEC2 uv;
};

struct MESHTRIANGLE {
    uint32_t v[3];      // counter-clockwise seen from outside
    uint16_t material;  // index into MESH::materials
};

struct MESH {
    std::vector<MESHVERTEX> vertices;
    std::vector<MESHTRIANGLE> triangles;
    std::vector<std::string> materials;  // names, as the scene's materials are named

    uint32_t AddVertex(VEC3 position, VEC2 uv = {});
    // The index of a material name, added on first use.
    uint16_t Material(const std::string& name);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c, const std::string& material);
    // Two triangles (a, b, c) and (a, c, d): corners counter-clockwise from outside.
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const std::string& material);

    VEC3 Corner(size_t triangle, int corner) const {
        return vertices[triangles[triangle].v[corner]].position;
    }
    // Cross(b - a, c - a): outward, with twice the triangle's area as length.
    VEC3 AreaNormal(size_t triangle) const;
    VEC3 Normal(size_t triangle) const { return Normalise(AreaNormal(triangle)); }
    VEC3 Centre(size_t triangle) const;
    const std::string& MaterialOf(size_t triangle) const {
        return materials[triangles[triangle].material];
    }
};

// Appends other, placed by placement (a mirroring placement reverses the
// windings, so faces keep facing outwards). Materials are matched by name.
void Append(MESH* mesh, const MESH& other, const AFFINE& placement = AFFINE());
// Moves every vertex of the mesh by placement (windings kept outward).
void Transform(MESH* mesh, const AFFINE& placement);
// Drops triangles of (nearly) zero area, e.g. the ones a lathe makes at its poles.
void RemoveDegenerate(MESH* mesh, float minimumArea = 1e-8f);
// Merges vertices with equal position and equal (u, v), then drops vertices no
// triangle uses. Keeps the first-met order, so the result is deterministic.
void Weld(MESH* mesh);
// Reverses every triangle from the index first on (turns them inside out).
void FlipWinding(MESH* mesh, size_t first = 0);

struct BOUNDS3 {
    VEC3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    bool Empty() const { return low.x > high.x; }
};
BOUNDS3 Bounds(const MESH& mesh);
