// The vocabulary's shapes: closed where they should be, faces facing outwards
// (the engine culls the others), the volume they should enclose; open shapes
// facing the way their documentation says.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/content/generator/mesh_checks.h"
#include "tools/content/geometry/implicit.h"
#include "tools/content/geometry/primitives.h"
#include "tools/content/geometry/sweep.h"

namespace {
// A volume of 0 skips the volume check; the shape must still be closed and face outwards.
struct SHAPECASE {
    const char* name;
    std::function<MESH()> make;
    double volume;     // what it should enclose
    double tolerance;  // as a fraction of the volume
};

// Turns a builder that fills a mesh into a function that returns one, so each case fits the table.
MESH Make(const std::function<void(MESH*)>& build) {
    MESH m;
    build(&m);
    return m;
}

const double kPiD = 3.14159265358979;

TEST(VocabularyShapes, ClosedShapesAreClosedAndFaceOutwards) {
    // Expected volumes: box 2 x 3 x 4 = 24; cylinder pi r squared h; frustum pi h / 3 (R squared +
    // R r + r squared) with R = 3, r = 1, h = 6; torus 2 pi squared R r squared with R = 5, r = 1.
    // The tolerances leave room for faceting at 64 segments.
    const SHAPECASE cases[] = {
        {"box", [] { return Make([](MESH* m) { AddBox(m, {1, 2, 3}, {3, 5, 7}, "M"); }); }, 24, 1e-5},
        {"box placed through a mirror",
         [] { return Make([](MESH* m) { AddBox(m, {0, 0, 0}, {2, 3, 4}, "M", BOX_ALL, Scaling({-1, 1, 1})); }); },
         24, 1e-5},
        {"cylinder with caps",
         [] { return Make([](MESH* m) { AddCylinder(m, {0, 0, 0}, 2, 2, 5, 64, "M"); }); },
         kPiD * 4 * 5, 0.01},
        {"cone frustum",
         [] { return Make([](MESH* m) { AddCylinder(m, {1, 1, 1}, 3, 1, 6, 64, "M"); }); },
         kPiD * 6 / 3 * (9 + 3 + 1), 0.01},
        {"cone", [] { return Make([](MESH* m) { AddCone(m, {0, 0, 0}, 2, 6, 64, "M"); }); },
         kPiD * 4 * 6 / 3, 0.01},
        {"sphere", [] { return Make([](MESH* m) { AddSphere(m, {5, 0, 0}, 3, 48, 24, "M"); }); },
         4.0 / 3 * kPiD * 27, 0.01},
        {"torus", [] { return Make([](MESH* m) { AddTorus(m, {0, 0, 2}, 5, 1, 64, 24, "M"); }); },
         2 * kPiD * kPiD * 5, 0.02},
        {"lathe from axis to axis",
         [] { return Make([](MESH* m) { Lathe(m, {{0, 0}, {2, 0}, {2, 4}, {0, 4}}, 64, "M"); }); },
         kPiD * 4 * 4, 0.01},
        {"extrusion with capped ends",
         [] {
             return Make([](MESH* m) {
                 // A 2 x 2 square profile swept 10 along x, with both ends capped, encloses 40.
                 Extrude(m, {{-1, 0}, {1, 0}, {1, 2}, {-1, 2}}, true, {{0, 0, 0}, {10, 0, 0}}, false,
                         "M", {0, 0, 1}, true);
             });
         },
         40, 1e-4},
        {"polygonised sphere",
         [] { return Make([](MESH* m) { Polygonise(m, Sphere({0, 0, 0}, 5), {-6, -6, -6}, {6, 6, 6}, 0.5f, "M"); }); },
         4.0 / 3 * kPiD * 125, 0.03},
        {"polygonised round box",
         [] {
             // The sampling bounds reach one unit past the 0..4, 0..6, 0..2 box, so the surface
             // never touches the edge of the sampled region.
             return Make([](MESH* m) { Polygonise(m, RoundBox({0, 0, 0}, {4, 6, 2}, 0.5f), {-1, -1, -1}, {5, 7, 3}, 0.25f, "M"); });
         },
         // The inner box 3 x 5 x 1 grown by the rounding radius 0.5.
         15 + 2 * 0.5 * (15 + 5 + 3) + kPiD * 0.25 * 9 + 4.0 / 3 * kPiD * 0.125, 0.03},
        {"blobs", [] {
             return Make([](MESH* m) {
                 Polygonise(m, Blobs({{{0, 0, 0}, 3}, {{4, 0, 0}, 2}}, 1), {-4, -4, -4}, {7, 4, 4}, 0.4f, "M");
             });
         },
         0, 0},
        {"metaballs", [] {
             return Make([](MESH* m) {
                 Polygonise(m, Metaballs({{{0, 0, 0}, 2}, {{2.5f, 0, 0}, 1.5f}}), {-5, -5, -5}, {7, 5, 5}, 0.3f, "M");
             });
         },
         0, 0},
    };
    for (const SHAPECASE& c : cases) {
        SCOPED_TRACE(c.name);
        MESH mesh = c.make();
        // Every edge must be shared by faces meeting at the same positions, or the volume below is
        // meaningless.
        EXPECT_TRUE(ClosedByPositions(mesh));
        double volume = SignedVolume(mesh);
        // A positive signed volume means the faces point outwards. The mirrored box checks that a
        // negative scale does not turn its faces inside out.
        EXPECT_GT(volume, 0) << "faces inside out";
        if (c.volume > 0) {
            EXPECT_NEAR(volume, c.volume, c.volume * c.tolerance);
        }
    }
}

TEST(VocabularyShapes, OpenShapesFaceTheDocumentedWay) {
    MESH grid;
    // The surface is sloped by 0.1 x y, so even tilted faces must keep an upward normal.
    AddGrid(&grid, {0, 0, 0}, 10, 10, 4, 4, "M", [](float x, float y) { return 0.1f * x * y; });
    for (size_t t = 0; t < grid.triangles.size(); ++t) EXPECT_GT(grid.Normal(t).z, 0) << "grid face " << t;

    MESH flat;  // drawn from +w to -w: faces up
    Extrude(&flat, {{3, 0}, {-3, 0}}, false, {{0, 0, 0}, {10, 0, 0}, {20, 5, 0}}, false, "M");
    // 0.99 demands faces almost straight up, even past the bend in the path.
    for (size_t t = 0; t < flat.triangles.size(); ++t) EXPECT_GT(flat.Normal(t).z, 0.99f);

    MESH wall;  // a profile rising on the right-hand side faces right of the path
    Extrude(&wall, {{2, 0}, {2, 3}}, false, {{0, 0, 0}, {0, 10, 0}}, false, "M");
    for (size_t t = 0; t < wall.triangles.size(); ++t) EXPECT_GT(wall.Normal(t).x, 0.99f);

    MESH dome;  // a profile that runs downwards faces inwards: a sky seen from inside
    // The profile runs from top to bottom, so the closed dome's faces point inwards and its signed
    // volume is negative.
    Lathe(&dome, {{0, 10}, {10, 0}, {0, -10}}, 16, "M");
    EXPECT_TRUE(ClosedByPositions(dome));
    EXPECT_LT(SignedVolume(dome), 0);
}

TEST(VocabularyShapes, BoxSidesCanBeLeftOut) {
    MESH open;
    AddBox(&open, {0, 0, 0}, {1, 1, 1}, "M", BOX_OPEN_BOTTOM);
    // A full box has 12 triangles; leaving out the bottom removes 2. No remaining normal may point
    // downwards.
    EXPECT_EQ(open.triangles.size(), 10u);
    for (size_t t = 0; t < open.triangles.size(); ++t) EXPECT_GT(open.Normal(t).z, -0.5f);
}

TEST(VocabularyShapes, AppendKeepsMaterialsByName) {
    MESH a, b;
    AddBox(&a, {0, 0, 0}, {1, 1, 1}, "STONE");
    AddBox(&b, {0, 0, 0}, {1, 1, 1}, "GLASS");
    AddBox(&b, {2, 0, 0}, {3, 1, 1}, "STONE");
    Append(&a, b, Translation({10, 0, 0}));
    // STONE from b joins a's existing STONE entry rather than adding a third.
    ASSERT_EQ(a.materials.size(), 2u);
    // a holds 12 triangles before the append, so triangle 12 is the first of b's GLASS box and
    // triangle 24 the first of b's STONE box.
    EXPECT_EQ(a.MaterialOf(12), "GLASS");
    EXPECT_EQ(a.MaterialOf(24), "STONE");
    // b's first box starts at x = 0 and is shifted by 10, so the first corner of triangle 12 lands
    // at x = 10.
    EXPECT_FLOAT_EQ(a.Corner(12, 0).x, 10);
}

TEST(VocabularyShapes, WeldMergesOnlyEqualPositionsWithEqualMapping) {
    MESH m;
    // a2 repeats a's position and mapping and merges with it; a3 shares the position but not the
    // mapping and stays separate. Six vertices become five.
    uint32_t a = m.AddVertex({0, 0, 0}, {0, 0}), b = m.AddVertex({1, 0, 0}, {1, 0});
    uint32_t c = m.AddVertex({0, 1, 0}, {0, 1}), a2 = m.AddVertex({0, 0, 0}, {0, 0});
    uint32_t a3 = m.AddVertex({0, 0, 0}, {0.5f, 0}), d = m.AddVertex({-1, 0, 0}, {0, 0});
    m.AddTriangle(a, b, c, "M");
    m.AddTriangle(a2, c, d, "M");
    m.AddTriangle(a3, d, c, "M");
    Weld(&m);
    EXPECT_EQ(m.vertices.size(), 5u);
    EXPECT_EQ(m.triangles[0].v[0], m.triangles[1].v[0]);
    EXPECT_NE(m.triangles[0].v[0], m.triangles[2].v[0]);
}
}  // namespace
