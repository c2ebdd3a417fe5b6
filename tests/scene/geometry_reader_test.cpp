// The editor half of the 3DS reader: materials, meshes in scene axes, mapping
// coordinates, material groups, local frames, normals, boxes, cameras, lights.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "scene/scene.h"
#include "tests/scene/scene_fixture.h"
#include "tools/writer3ds/chunk_writer.h"

namespace {

// Each component is compared within an absolute tolerance, since positions pass through float
// arithmetic while loading.
void ExpectVector(const VECTOR& v, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// The log names each loading stage and lists every material with its wire and two-sided flags. The
// captured text must match exactly, path included.
TEST(Load3DS, LogsProgressAndEveryMaterial) {
    W3DSSCENE description;
    description.materials = {{"Brick", "BRICK.JPG", false, false}, {"Glass", "", true, true}};
    std::string path = WriteTempFile(Write3DS(description));
    LOGCAPTURE log;
    FreeScene(Load3DS(path.c_str(), nullptr));
    remove(path.c_str());
    EXPECT_EQ(log.Text(),
              "[3DS Reader] Loading: " + path +
                  "\n"
                  "[3DS Reader] upload materials...\n"
                  "              Material name: Brick\n"
                  "                      Wired: 0\n"
                  "                   TwoSided: 0\n"
                  "              Material name: Glass\n"
                  "                      Wired: 1\n"
                  "                   TwoSided: 1\n"
                  "[3DS Reader] upload mesh data...\n"
                  "[3DS Reader] upload keyframers...\n");
}

TEST(Load3DS, MaterialsFollowTheDefaultInFileOrder) {
    W3DSSCENE description;
    // Material entries are name, map, two-sided, wire, as the expected table shows. An empty map
    // name leaves textureMap null.
    description.materials = {{"A", "a.jpg", true, false}, {"B", "", false, true}, {"C", "c.tga"}};
    SCENE3DS* scene = LoadScene(description);
    // There are four entries: the built-in default at index 0, then the file's three materials in
    // file order.
    ASSERT_EQ(scene->materialCount, 4u);
    const MATERIAL& fallback = scene->materials[0];
    EXPECT_STREQ(fallback.name, "default");
    EXPECT_EQ(fallback.texture, 0);
    EXPECT_EQ(fallback.textureMap, nullptr);
    EXPECT_EQ(fallback.twoSided + fallback.wire, 0);
    const struct {
        const char* name;
        const char* map;
        int twoSided, wire;
    } expected[] = {{"A", "a.jpg", 1, 0}, {"B", nullptr, 0, 1}, {"C", "c.tga", 0, 0}};
    for (int i = 0; i < 3; ++i) {
        const MATERIAL& m = scene->materials[i + 1];
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(m.name, expected[i].name);
        if (expected[i].map)
            EXPECT_STREQ(m.textureMap, expected[i].map);
        else
            EXPECT_EQ(m.textureMap, nullptr);
        EXPECT_EQ(m.twoSided, expected[i].twoSided);
        EXPECT_EQ(m.wire, expected[i].wire);
    }
    FreeScene(scene);
}

// Written by hand: a block without a name chunk, and one with two map names.
TEST(Load3DS, UnnamedMaterialAndTheLastMapNameWins) {
    // The first 0xAFFF block holds only a 0xA081 chunk and comes out unnamed and two-sided. The
    // second holds a name and a 0xA200 block with two 0xA300 map names, of which the later one is
    // kept.
    CHUNKWRITER out;
    out.Begin(0x4D4D);
    out.Begin(0x3D3D);
    out.Begin(0xAFFF);
    out.Begin(0xA081);
    out.End();
    out.End();
    out.Begin(0xAFFF);
    out.Begin(0xA000);
    out.Text("Mapped");
    out.End();
    out.Begin(0xA200);
    out.Begin(0xA300);
    out.Text("FIRST.JPG");
    out.End();
    out.Begin(0xA300);
    out.Text("SECOND.JPG");
    out.End();
    out.End();
    out.End();
    out.End();
    out.End();
    SCENE3DS* scene = LoadBytes(out.Data());
    // The count is the default plus the two hand-written blocks.
    ASSERT_EQ(scene->materialCount, 3u);
    EXPECT_STREQ(scene->materials[1].name, "");
    EXPECT_EQ(scene->materials[1].twoSided, 1);
    EXPECT_STREQ(scene->materials[2].textureMap, "SECOND.JPG");
    FreeScene(scene);
}

TEST(Load3DS, FileWithoutEditorSectionHoldsOnlyTheDefaultMaterial) {
    W3DSSCENE description;
    description.hasSegment = true;  // a keyframer section alone
    description.segmentEnd = 10;
    std::vector<uint8_t> bytes = Write3DS(description);
    SCENE3DS* scene = LoadBytes(bytes);
    // Written with an (empty) editor section; now without one at all.
    CHUNKWRITER bare;
    // This file holds a single 0x0002 chunk and no 0x3D3D chunk at all.
    bare.Begin(0x4D4D);
    bare.Begin(0x0002);
    bare.U32(3);
    bare.End();
    bare.End();
    // Both loads must give the same empty scene: only the default material, and no objects,
    // lights, cameras, vertices or faces.
    for (SCENE3DS* s : {scene, LoadBytes(bare.Data())}) {
        EXPECT_EQ(s->materialCount, 1u);
        EXPECT_STREQ(s->materials[0].name, "default");
        EXPECT_EQ(s->objectCount + s->lightCount + s->cameraCount, 0u);
        EXPECT_EQ(s->vertexCount + s->faceCount, 0u);
        EXPECT_EQ(s->objects, nullptr);
        FreeScene(s);
    }
}

TEST(Load3DS, MeshesAreHeldInSceneAxesInSharedContiguousArrays) {
    W3DSSCENE description;
    description.meshes = {TriangleMesh("First", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}),
                          TriangleMesh("Second")};
    // Second is a default TriangleMesh plus one vertex and one face, so it ends with 4 vertices
    // and 2 faces. The scene then totals 3 + 4 = 7 vertices and 1 + 2 = 3 faces.
    description.meshes[1].vertices.push_back({0, 0, 5});
    description.meshes[1].faces.push_back({3, 2, 1, 6});
    SCENE3DS* scene = LoadScene(description);
    ASSERT_EQ(scene->objectCount, 2u);
    ASSERT_EQ(scene->vertexCount, 7u);
    ASSERT_EQ(scene->faceCount, 3u);
    const OBJECT& first = scene->objects[0];
    const OBJECT& second = scene->objects[1];
    EXPECT_STREQ(first.name, "First");
    // Objects point into the scene's shared vertex and face arrays at their own offsets. Second
    // starts after First's 3 vertices and 1 face.
    EXPECT_EQ(first.vertices, scene->vertices);
    EXPECT_EQ(second.vertices, scene->vertices + 3);
    EXPECT_EQ(second.faces, scene->faces + 1);
    EXPECT_EQ(second.vertexCount, 4u);
    EXPECT_EQ(second.faceCount, 2u);
    // File vertex (4, 5, 6) is stored as (4, 6, 5). With no mapping chunk the vertex is marked
    // unmapped.
    ExpectVector(first.vertices[1].basePosition, 4, 6, 5);  // the file's (x, y, z) as (x, z, y)
    EXPECT_EQ(first.vertices[1].unmapped, 1);
    const FACE& face = second.faces[1];
    // Face indices resolve within the face's own object, so index 3 points at Second's fourth
    // vertex, not the scene's.
    EXPECT_EQ(face.corner[0], &second.vertices[3]);
    EXPECT_EQ(face.corner[2], &second.vertices[1]);
    EXPECT_EQ(face.cornerIndex[0], 3u);
    EXPECT_EQ(face.cornerIndex[1], 2u);
    EXPECT_EQ(face.flags, 6u);
    // With no material group the face keeps the default material at index 0.
    EXPECT_EQ(face.material, &scene->materials[0]);
    // Loading leaves the current positions and matrices to UpdateScene.
    EXPECT_EQ(first.parentId, -1);
    FreeScene(scene);
}

// A triangle whose corners carry u values 0.1, 6.0 and 0.2, its face flagged
// as wrapping in U.
W3DSMESH WrappingTriangle(bool withMapping, bool mappingAfterFaces) {
    // Flag 8 marks the face as wrapping in U. Each mapping pair is (u, v) for one corner in order.
    W3DSMESH mesh = TriangleMesh("Wrap");
    mesh.faces[0].flags = 8;
    if (withMapping) mesh.mapping = {{0.1f, 0.25f}, {6.0f, 0.5f}, {0.2f, 1.0f}};
    mesh.mappingAfterFaces = mappingAfterFaces;
    return mesh;
}

TEST(Load3DS, MappingCoordinatesBeforeAndAfterTheFaceList) {
    struct Case {
        const char* what;
        bool withMapping, after;
        float u[3], v[3];
        int unmapped;
    };
    // The triangle lies in the file's xy plane: its vertex normals are the
    // scene's (0, 1, 0), so generated pairs are (0.5, 1).
    const Case cases[] = {
        {"none: generated from the vertex normals", false, false, {0.5f, 0.5f, 0.5f},
         {1, 1, 1}, 1},
        {"before the faces: v flipped, U-wrap corrected", true, false, {0.1f, -1.0f, 0.2f},
         {0.75f, 0.5f, 0}, 0},
        {"after the faces: v flipped, not corrected", true, true, {0.1f, 6.0f, 0.2f},
         {0.75f, 0.5f, 0}, 0},
    };
    // Provided v values are flipped as 1 - v, so 0.25, 0.5 and 1.0 become 0.75, 0.5 and 0. The U
    // correction happens only when the mapping chunk comes before the face list. Without mapping,
    // every vertex stays unmapped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        W3DSSCENE description;
        description.meshes = {WrappingTriangle(c.withMapping, c.after)};
        SCENE3DS* scene = LoadScene(description);
        const FACE& face = scene->faces[0];
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(face.mapping[k][0], c.u[k]) << "corner " << k;
            EXPECT_FLOAT_EQ(face.mapping[k][1], c.v[k]) << "corner " << k;
            EXPECT_EQ(scene->vertices[k].unmapped, c.unmapped);
        }
        FreeScene(scene);
    }
}

TEST(Load3DS, UWrapPullsEachCornerTowardThePreviousOne) {
    struct Case {
        float in[3], out[3];
    };
    // Corners are compared in order: b with a, c with b, then a with c. Each is moved by 7 when it
    // differs from the one before by more than 5.6875. In the first case 6.0 - 0.1 = 5.9, so b
    // drops to -1.0. In the last case b and c differ by only 3, but a - c = -6, so a rises to 7.
    const Case cases[] = {
        {{0.1f, 6.0f, 0.2f}, {0.1f, -1.0f, 0.2f}},
        {{6.0f, 0.1f, 6.1f}, {6.0f, 7.1f, 6.1f}},    // b pulled up; c then within range
        {{0.0f, 5.6875f, 0.0f}, {0.0f, 5.6875f, 0.0f}},  // exactly the threshold: kept
        {{0.0f, 0.0f, 6.0f}, {0.0f, 0.0f, -1.0f}},   // c pulled down; a is then close
        {{0.0f, 3.0f, 6.0f}, {7.0f, 3.0f, 6.0f}},    // only a, measured from c
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in[0] << ", " << c.in[1] << ", " << c.in[2]);
        W3DSSCENE description;
        description.meshes = {WrappingTriangle(true, false)};
        // Only the u values are replaced; v and flag 8 stay as WrappingTriangle set them.
        for (int k = 0; k < 3; ++k) description.meshes[0].mapping[k][0] = c.in[k];
        SCENE3DS* scene = LoadScene(description);
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(scene->faces[0].mapping[k][0], c.out[k]);
        FreeScene(scene);
    }
}

TEST(Load3DS, UWrapOnlyForFlaggedFaces) {
    W3DSSCENE description;
    description.meshes = {WrappingTriangle(true, false)};
    description.meshes[0].faces[0].flags = 7;  // every bit but 8
    SCENE3DS* scene = LoadScene(description);
    // Without flag 8, corner 1 keeps its u of 6.0.
    EXPECT_FLOAT_EQ(scene->faces[0].mapping[1][0], 6.0f);
    FreeScene(scene);
}

TEST(Load3DS, MaterialGroupsAssignMaterialsByName) {
    struct Case {
        const char* what;
        std::vector<W3DSGROUP> groups;
        const char* expected[3];  // material name per face
    };
    // Groups apply in order, so a later group overrides an earlier one for a face: face 1 goes
    // from A to default. Names match exactly and case-sensitively, and an unknown name gives
    // default. Face indices past the mesh's three faces are skipped.
    const Case cases[] = {
        {"no group: default everywhere", {}, {"default", "default", "default"}},
        {"one group, unlisted faces default", {{"B", {1}}}, {"default", "B", "default"}},
        {"a group naming default", {{"A", {0, 1, 2}}, {"default", {1}}}, {"A", "default", "A"}},
        {"an unknown name gives default", {{"Nope", {0}}, {"A", {2}}}, {"default", "default", "A"}},
        {"indices beyond the faces are ignored", {{"B", {7, 2, 65535}}},
         {"default", "default", "B"}},
        {"letter case counts", {{"b", {0}}}, {"default", "default", "default"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        W3DSSCENE description;
        // A and B are given only names; their other fields keep the description defaults.
        description.materials = {{"A"}, {"B"}};
        W3DSMESH mesh = TriangleMesh("Three", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
        // Four vertices and three faces replace the single triangle TriangleMesh builds.
        mesh.faces = {{0, 1, 2}, {1, 3, 2}, {0, 1, 3}};
        mesh.groups = c.groups;
        description.meshes = {mesh};
        SCENE3DS* scene = LoadScene(description);
        for (int f = 0; f < 3; ++f) EXPECT_STREQ(scene->faces[f].material->name, c.expected[f]);
        FreeScene(scene);
    }
}

// A named object whose first child is another chunk (here the flag that hides
// it) is neither counted nor read, even with a mesh after that chunk.
TEST(Load3DS, NamedObjectsOfOtherKindsAreSkipped) {
    // Hidden's 0x4000 block has a 0x4010 chunk before a 0x4100 mesh holding one vertex. Shown
    // holds only an empty 0x4100.
    CHUNKWRITER out;
    out.Begin(0x4D4D);
    out.Begin(0x3D3D);
    out.Begin(0x4000);
    out.Text("Hidden");
    out.Begin(0x4010);
    out.End();
    out.Begin(0x4100);
    out.Begin(0x4110);
    out.U16(1);
    out.Floats(std::array<float, 3>{1, 2, 3}.data(), 3);
    out.End();
    out.End();
    out.End();
    out.Begin(0x4000);
    out.Text("Shown");
    out.Begin(0x4100);
    out.End();
    out.End();
    out.End();
    out.End();
    SCENE3DS* scene = LoadBytes(out.Data());
    // Only Shown is counted, and Hidden's vertex is not loaded either.
    ASSERT_EQ(scene->objectCount, 1u);
    EXPECT_STREQ(scene->objects[0].name, "Shown");
    EXPECT_EQ(scene->vertexCount, 0u);
    // An empty mesh chunk leaves the object without vertices and with a zero box.
    EXPECT_EQ(scene->objects[0].vertices, nullptr);
    ExpectVector(scene->objects[0].boxMinimum, 0, 0, 0);
    ExpectVector(scene->objects[0].boxMaximum, 0, 0, 0);
    FreeScene(scene);
}

TEST(Load3DS, LocalFrameMovesVerticesIntoTheObjectsFrame) {
    struct Case {
        const char* what;
        float frame[12];
    };
    // The 12 floats are the X, Y and Z axes, three each, followed by the origin, all in file axes.
    const Case cases[] = {
        {"translation only", {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30}},
        {"rotated and scaled", {0, 1, 0, -2, 0, 0, 0, 0, 0.5f, 1, 2, 3}},
        {"skewed", {1, 0.5f, 0, 0, 1, 0, 0.25f, 0, 1, -4, 0, 8}},
    };
    const std::vector<std::array<float, 3>> corners = {{1, 2, 3}, {-5, 7, 11}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        W3DSSCENE description;
        description.meshes = {TriangleMesh("Framed", corners)};
        description.meshes[0].hasLocalFrame = true;
        std::copy(c.frame, c.frame + 12, description.meshes[0].localFrame);
        SCENE3DS* scene = LoadScene(description);
        // Back to the file: origin + X * lx + Y * ly + Z * lz with (lx, ly, lz) the
        // base position in file axes.
        const float* f = c.frame;
        for (int v = 0; v < 3; ++v) {
            const VECTOR& b = scene->vertices[v].basePosition;
            float local[3] = {b.x, b.z, b.y};
            for (int axis = 0; axis < 3; ++axis) {
                // Recomposing with the frame itself restores every original corner within 1e-4. So
                // loading applied the frame's inverse.
                float file = f[9 + axis] + f[axis] * local[0] + f[3 + axis] * local[1] +
                             f[6 + axis] * local[2];
                EXPECT_NEAR(file, corners[v][axis], 1e-4f) << "vertex " << v << " axis " << axis;
            }
        }
        FreeScene(scene);
    }
}

TEST(Load3DS, LocalFrameTranslationExample) {
    W3DSSCENE description;
    description.meshes = {TriangleMesh("Moved", {{1, 2, 3}, {0, 0, 0}, {10, 20, 30}})};
    description.meshes[0].hasLocalFrame = true;
    const float frame[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30};
    std::copy(frame, frame + 12, description.meshes[0].localFrame);
    SCENE3DS* scene = LoadScene(description);
    // With identity axes only the origin is subtracted: (1, 2, 3) - (10, 20, 30) = (-9, -18, -27)
    // in file axes, stored as (x, z, y).
    ExpectVector(scene->vertices[0].basePosition, 1 - 10, 3 - 30, 2 - 20);
    // The vertex on the frame's origin lands at zero.
    ExpectVector(scene->vertices[2].basePosition, 0, 0, 0);
    FreeScene(scene);
}

// A frame whose determinant is below 0.001 is applied through its adjugate,
// undivided; a frame that comes before the vertex list corrects nothing.
TEST(Load3DS, NearlySingularAndEarlyLocalFrames) {
    // The determinant is 0.05 cubed, 0.000125, below 0.001. This diagonal frame's adjugate has
    // 0.0025 on its diagonal.
    const float small[12] = {0.05f, 0, 0, 0, 0.05f, 0, 0, 0, 0.05f, 1, 1, 1};
    W3DSSCENE description;
    description.meshes = {TriangleMesh("Tiny", {{3, 5, 9}, {1, 1, 1}, {0, 0, 0}})};
    description.meshes[0].hasLocalFrame = true;
    std::copy(small, small + 12, description.meshes[0].localFrame);
    SCENE3DS* scene = LoadScene(description);
    // (3, 5, 9) minus the origin (1, 1, 1) is (2, 4, 8). Scaled by 0.0025 undivided and swapped to
    // scene axes, that gives (2, 8, 4) * 0.0025.
    ExpectVector(scene->vertices[0].basePosition, 2 * 0.0025f, 8 * 0.0025f, 4 * 0.0025f);
    FreeScene(scene);

    CHUNKWRITER out;
    out.Begin(0x4D4D);
    out.Begin(0x3D3D);
    out.Begin(0x4000);
    out.Text("Early");
    out.Begin(0x4100);
    // Here the 0x4160 frame is written before the 0x4110 vertex list.
    out.Begin(0x4160);
    const float shift[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30};
    out.Floats(shift, 12);
    out.End();
    out.Begin(0x4110);
    out.U16(1);
    out.Floats(std::array<float, 3>{1, 2, 3}.data(), 3);
    out.End();
    out.End();
    out.End();
    out.End();
    out.End();
    scene = LoadBytes(out.Data());
    // The vertex keeps its file position (1, 2, 3), only swapped to (1, 3, 2), despite the (10,
    // 20, 30) translation.
    ExpectVector(scene->vertices[0].basePosition, 1, 3, 2);
    FreeScene(scene);
}

TEST(Load3DS, VertexNormalsAverageTheFacesThatUseThem) {
    // Two triangles folded 90 degrees along the edge from vertex 0 to vertex 1;
    // vertex 4 belongs to no face.
    W3DSSCENE description;
    W3DSMESH mesh = TriangleMesh(
        "Fold", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 5, 5}});
    mesh.faces = {{0, 1, 2}, {1, 0, 3}};
    description.meshes = {mesh};
    SCENE3DS* scene = LoadScene(description);
    const float r = std::sqrt(0.5f);
    // File normals: +z for the first face, +y for the second; scene axes swap them.
    ExpectVector(scene->faces[0].normal, 0, -1, 0);
    // Vertices 0 and 1 lie on both faces. (0, 1, 0) + (0, 0, 1), normalized, gives (0, r, r) with
    // r = sqrt(0.5).
    ExpectVector(scene->vertices[0].normal, 0, r, r);
    ExpectVector(scene->vertices[1].normal, 0, r, r);
    ExpectVector(scene->vertices[2].normal, 0, 1, 0);
    ExpectVector(scene->vertices[3].normal, 0, 0, 1);
    // A vertex that no face uses keeps a zero normal.
    ExpectVector(scene->vertices[4].normal, 0, 0, 0);
    // Generated mapping of a corner: (nx, ny) * 0.5 + 0.5.
    EXPECT_FLOAT_EQ(scene->faces[1].mapping[2][0], 0.5f);
    EXPECT_FLOAT_EQ(scene->faces[1].mapping[2][1], 0.5f);
    // Face 0's corner 0 is vertex 0, whose normal's y is r.
    EXPECT_FLOAT_EQ(scene->faces[0].mapping[0][1], r * 0.5f + 0.5f);
    FreeScene(scene);
}

TEST(Load3DS, BoundingBoxesSpanTheBasePositions) {
    W3DSSCENE description;
    description.meshes = {TriangleMesh("Box", {{-3, 4, 0}, {1, -2, 7}, {0, 0, -1}})};
    SCENE3DS* scene = LoadScene(description);
    // In scene axes the positions are (-3, 0, 4), (1, 7, -2) and (0, -1, 0). So the box spans (-3,
    // -1, -2) to (1, 7, 4).
    ExpectVector(scene->objects[0].boxMinimum, -3, -1, -2);
    ExpectVector(scene->objects[0].boxMaximum, 1, 7, 4);
    FreeScene(scene);
}

TEST(Load3DS, CamerasAndLights) {
    W3DSSCENE description;
    W3DSCAMERA camera;
    camera.name = "Cam";
    camera.position[0] = 1, camera.position[1] = 2, camera.position[2] = 3;
    camera.target[0] = 4, camera.target[1] = 5, camera.target[2] = 6;
    camera.bank = 90;
    camera.lens = 35;
    W3DSLIGHT omni;
    omni.name = "Omni";
    omni.position[1] = 10;
    omni.colour[0] = 0.5f, omni.colour[1] = 1.0f, omni.colour[2] = 2.0f;
    W3DSLIGHT spot;
    spot.name = "Spot";
    spot.spot = true;
    spot.target[0] = 7, spot.target[1] = 8, spot.target[2] = 9;
    spot.hotspot = 20;
    spot.falloff = 30;
    spot.colour[0] = -0.01f, spot.colour[1] = 0.999f, spot.colour[2] = 0;
    description.cameras = {camera};
    description.lights = {omni, spot};
    SCENE3DS* scene = LoadScene(description);
    ASSERT_EQ(scene->cameraCount, 1u);
    ASSERT_EQ(scene->lightCount, 2u);
    const CAMERA& c = scene->cameras[0];
    EXPECT_STREQ(c.name, "Cam");
    // Camera position and target have y and z swapped, like mesh vertices.
    ExpectVector(c.position, 1, 3, 2);
    ExpectVector(c.target, 4, 6, 5);
    // Bank 90 is stored as roll in radians, 90 times pi / 180. The lens value 35 is stored
    // unchanged as fov.
    EXPECT_FLOAT_EQ(c.roll, 90 * 0.017453292f);
    EXPECT_FLOAT_EQ(c.fov, 35);
    // No keyframer data was written, so the camera has no position track.
    EXPECT_EQ(c.positionTrack, nullptr);
    const LIGHT& o = scene->lights[0];
    ExpectVector(o.position, 0, 0, 10);
    // x 255, truncated toward zero, low 8 bits: 127.5 -> 127, 510 -> 254.
    EXPECT_EQ(o.colour[0], 127);
    EXPECT_EQ(o.colour[1], 255);
    EXPECT_EQ(o.colour[2], 254);
    EXPECT_EQ(o.spot, 0);
    // This omni light comes out with 45 for both falloff and hotspot and no roll.
    EXPECT_EQ(o.falloff, 45);
    EXPECT_EQ(o.hotspot, 45);
    EXPECT_EQ(o.roll, 0);
    const LIGHT& s = scene->lights[1];
    EXPECT_EQ(s.spot, 1);
    // The spot's target (7, 8, 9) is swapped like positions.
    ExpectVector(s.target, 7, 9, 8);
    EXPECT_EQ(s.hotspot, 20);
    EXPECT_EQ(s.falloff, 30);
    EXPECT_EQ(s.colour[0], 254);  // -2.55 -> -2 -> low 8 bits 254
    EXPECT_EQ(s.colour[1], 254);  // 254.7 -> 254
    EXPECT_EQ(s.colour[2], 0);
    FreeScene(scene);
}

TEST(FindCamera, FirstExactMatchInArrayOrder) {
    W3DSSCENE description;
    description.cameras.resize(3);
    description.cameras[0].name = "cam";
    description.cameras[1].name = "Cam";
    description.cameras[2].name = "Cam";
    SCENE3DS* scene = LoadScene(description);
    // FindCamera returns the first exact, case-sensitive match in array order. Neither another
    // letter case nor a prefix matches.
    EXPECT_EQ(FindCamera(scene, "Cam"), &scene->cameras[1]);
    EXPECT_EQ(FindCamera(scene, "cam"), &scene->cameras[0]);
    EXPECT_EQ(FindCamera(scene, "CAM"), nullptr);
    EXPECT_EQ(FindCamera(scene, "Ca"), nullptr);
    FreeScene(scene);
}

}  // namespace
