// Mapping: no face smeared across a wrap seam, vertices split where faces need
// different coordinates, sides mapped the way they are seen from outside; and
// the split into 3DS meshes within the file's 16-bit limits.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/content/generator/mesh_checks.h"
#include "tools/content/geometry/implicit.h"
#include "tools/content/geometry/mapping.h"
#include "tools/content/geometry/primitives.h"
#include "tools/content/geometry/sweep.h"
#include "tools/content/stage/scene_builder.h"

namespace {
// Whether two vertices share a position but not their mapping: a seam split.
bool HasSplitVertices(const MESH& mesh) {
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        for (size_t j = i + 1; j < mesh.vertices.size(); ++j)
            if (mesh.vertices[i].position == mesh.vertices[j].position &&
                std::fabs(mesh.vertices[i].uv.u - mesh.vertices[j].uv.u) > 0.5f)
                return true;
    return false;
}

// Whether every face spans no more u than its size allows: its longest edge
// seen from the axis (faces round the pole, which cannot help spanning every
// direction, are left out).
bool SpansFitTheFaces(const MESH& mesh, VEC3 axis, float repeats) {
    axis = Normalise(axis);
    for (const MESHTRIANGLE& t : mesh.triangles) {
        float low = 1e30f, high = -1e30f, nearest = 1e30f, longest = 0;
        for (int c = 0; c < 3; ++c) {
            VEC3 p = mesh.vertices[t.v[c]].position, q = mesh.vertices[t.v[(c + 1) % 3]].position;
            nearest = std::min(nearest, Length(p - axis * Dot(p, axis)));
            longest = std::max(longest, Length(q - p));
            low = std::min(low, mesh.vertices[t.v[c]].uv.u);
            high = std::max(high, mesh.vertices[t.v[c]].uv.u);
        }
        if (nearest < longest) continue;
        if (high - low > 1.2f * repeats * longest / (2 * kPi * nearest) + 1e-3f) return false;
    }
    return true;
}

TEST(VocabularyMapping, WrappingMappingsSplitTheSeamInsteadOfSmearingIt) {
    struct {
        const char* name;
        float repeats;
        VEC3 axis;
        void (*map)(MESH*);
    } cases[] = {
        {"spherical", 1, {0, 0, 1}, [](MESH* m) { MapSpherical(m, 0, {0, 0, 0}); }},
        {"cylindrical", 1, {0, 0, 1}, [](MESH* m) { MapCylindrical(m, 0, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 4); }},
        {"cylindrical, three times round", 3, {0, 0, 1},
         [](MESH* m) { MapCylindrical(m, 0, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 4, 3); }},
        {"spherical about a tilted axis", 1, {1, 0, 1},
         [](MESH* m) { MapSpherical(m, 0, {0, 0, 0}, {1, 0, 1}, {0, 1, 0}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MESH blob;
        Polygonise(&blob, Sphere({0, 0, 0}, 4), {-5, -5, -5}, {5, 5, 5}, 0.7f, "M");
        size_t faces = blob.triangles.size();
        c.map(&blob);
        EXPECT_EQ(blob.triangles.size(), faces);
        EXPECT_TRUE(SpansFitTheFaces(blob, c.axis, c.repeats));
        EXPECT_TRUE(HasSplitVertices(blob));
        EXPECT_TRUE(ClosedByPositions(blob));  // the split moved no position
    }
}

TEST(VocabularyMapping, LatheSeamRunsToTheFullRepeat) {
    MESH vase;
    Lathe(&vase, {{2, 0}, {3, 4}, {2, 8}}, 12, SURFACE("M", 0, 0));
    EXPECT_LE(WidestUSpan(vase), 1.0f / 12 + 1e-5f);
    float widest = 0;
    for (const MESHVERTEX& v : vase.vertices) widest = std::max(widest, v.uv.u);
    EXPECT_FLOAT_EQ(widest, 1);
}

// On every side of a box, u grows to the right as seen from outside (up being
// z) and v grows upwards, so pictures are never mirrored.
TEST(VocabularyMapping, BoxSidesReadLeftToRightFromOutside) {
    for (bool remapped : {false, true}) {
        SCOPED_TRACE(remapped ? "MapBox" : "AddBox");
        MESH box;
        AddBox(&box, {-1, -2, 0}, {3, 4, 5}, SURFACE("M", 1, 1), BOX_SIDES);
        if (remapped) MapBox(&box, 0, {0, 0, 0}, 1);
        for (size_t t = 0; t < box.triangles.size(); ++t) {
            VEC3 n = box.Normal(t), right = Cross({0, 0, 1}, n);
            const MESHTRIANGLE& tri = box.triangles[t];
            for (int e = 0; e < 3; ++e) {
                const MESHVERTEX& a = box.vertices[tri.v[e]];
                const MESHVERTEX& b = box.vertices[tri.v[(e + 1) % 3]];
                EXPECT_NEAR(b.uv.u - a.uv.u, Dot(b.position - a.position, right), 1e-4f);
                EXPECT_NEAR(b.uv.v - a.uv.v, b.position.z - a.position.z, 1e-4f);
            }
        }
    }
}

TEST(VocabularyMapping, BoxMappingSplitsCornersOncePerSide) {
    MESH cube;
    AddBox(&cube, {0, 0, 0}, {2, 2, 2}, SURFACE("M", 1, 1));
    for (MESHVERTEX& v : cube.vertices) v.uv = {};
    Weld(&cube);  // one vertex per corner
    ASSERT_EQ(cube.vertices.size(), 8u);
    MapBox(&cube, 0, {-0.5f, -0.3f, -0.7f}, 1);  // no two sides agree at a corner
    EXPECT_EQ(cube.vertices.size(), 24u);  // each corner once for each of its three sides
    EXPECT_TRUE(ClosedByPositions(cube));
}

// ---- the split into 3DS meshes ----

MESH Sheet(int cells, const char* a, const char* b) {
    MESH m;
    AddGrid(&m, {0, 0, 0}, 100, 100, cells, cells, a);
    for (size_t t = 0; t < m.triangles.size(); t += 3) m.triangles[t].material = m.Material(b);
    return m;
}

TEST(VocabularyMapping, SplitKeepsEveryMeshWithinTheFileLimits) {
    struct {
        const char* name;
        MESH mesh;
        size_t parts;
    } cases[] = {
        {"small", Sheet(10, "A", "B"), 1},
        {"65,535 vertices exactly", [] {
             MESH m;
             for (uint32_t i = 0; i < 65535; i += 3) {
                 float x = (float)i;
                 m.AddTriangle(m.AddVertex({x, 0, 0}), m.AddVertex({x + 1, 0, 0}), m.AddVertex({x, 1, 0}), "A");
             }
             return m;
         }(), 1},
        {"one vertex more", [] {
             MESH m;
             for (uint32_t i = 0; i < 65538; i += 3) {
                 float x = (float)i;
                 m.AddTriangle(m.AddVertex({x, 0, 0}), m.AddVertex({x + 1, 0, 0}), m.AddVertex({x, 1, 0}), "A");
             }
             return m;
         }(), 2},
        {"more faces than the limit on few vertices", [] {
             MESH m;
             uint32_t a = m.AddVertex({0, 0, 0}), b = m.AddVertex({1, 0, 0}), c = m.AddVertex({0, 1, 0});
             for (int i = 0; i < 70000; ++i) m.AddTriangle(a, b, c, "A");
             return m;
         }(), 2},
        {"a large grid of two materials", Sheet(300, "A", "B"), 3},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<W3DSMESH> parts = SplitMesh(c.mesh, "PART");
        EXPECT_EQ(parts.size(), c.parts);
        size_t faces = 0;
        for (size_t p = 0; p < parts.size(); ++p) {
            const W3DSMESH& part = parts[p];
            EXPECT_EQ(part.name, p == 0 ? "PART" : "PART_" + std::to_string(p + 1));
            EXPECT_LE(part.vertices.size(), 65535u);
            EXPECT_LE(part.faces.size(), 65535u);
            EXPECT_EQ(part.mapping.size(), part.vertices.size());
            size_t grouped = 0;
            for (const W3DSGROUP& g : part.groups) grouped += g.faces.size();
            EXPECT_EQ(grouped, part.faces.size());
            for (size_t f = 0; f < part.faces.size(); ++f) {
                const W3DSFACE& face = part.faces[f];
                ASSERT_LT(std::max({face.a, face.b, face.c}), part.vertices.size());
                // The same corners, mapping and material as the source face.
                const MESHTRIANGLE& source = c.mesh.triangles[faces + f];
                const MESHVERTEX& corner = c.mesh.vertices[source.v[1]];
                EXPECT_EQ(part.vertices[face.b][0], corner.position.x);
                EXPECT_EQ(part.mapping[face.b][1], corner.uv.v);
            }
            for (const W3DSGROUP& g : part.groups)
                for (uint16_t f : g.faces) EXPECT_EQ(g.material, c.mesh.MaterialOf(faces + f));
            faces += part.faces.size();
        }
        EXPECT_EQ(faces, c.mesh.triangles.size());
    }
}
}  // namespace
