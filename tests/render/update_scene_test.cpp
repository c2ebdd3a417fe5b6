// UpdateScene: object matrices from rotation, scale and position tracks, the
// hierarchy in table order, morphing, cameras and lights, the render list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "render/render_list.h"
#include "render/update_scene.h"
#include "scene/scene.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/fatal_catcher.h"

namespace {

const float kHalfPi = 1.5707964f;

W3DSVECTORKEY VectorKey(uint32_t frame, float x, float y, float z) {
    return W3DSVECTORKEY(frame, x, y, z);
}

void ExpectMatrix(const MATRIX& m, const std::vector<float>& expected) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], expected[i], 1e-5f) << "element " << i;
}

void ExpectPosition(const VERTEX& v, float x, float y, float z) {
    EXPECT_NEAR(v.position.x, x, 1e-5f);
    EXPECT_NEAR(v.position.y, y, 1e-5f);
    EXPECT_NEAR(v.position.z, z, 1e-5f);
}

TEST(UpdateScene, ObjectsWithoutTracksStandAtTheIdentity) {
    W3DSSCENE d;
    d.meshes = {TriangleMesh("Still", {{1, 2, 3}, {0, 0, 0}, {0, 1, 0}}), TriangleMesh("Other")};
    W3DSNODE dummy = Node(W3DS_OBJECT_NODE, "$$$DUMMY");
    dummy.instance = "Helper";
    d.nodes = {dummy};
    SCENE3DS* scene = LoadPrepared(d);
    RENDERLIST list;
    UpdateScene(scene, 12, &list);
    ExpectMatrix(scene->objects[0].matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    ExpectMatrix(scene->dummies[0].matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    ExpectPosition(scene->objects[0].vertices[0], 1, 3, 2);
    // Mesh objects in object order; dummies are never listed.
    EXPECT_EQ(list.m_UsedCount, 2);
    EXPECT_EQ(list.Next(), &scene->objects[0]);
    EXPECT_EQ(list.Next(), &scene->objects[1]);
    EXPECT_EQ(list.Next(), nullptr);
    FreeScene(scene);
}

// The dummy turns a quarter about the file's z (the scene's y), scales by the
// file's (2, 3, 4) and moves to the file's (10, 20, 30); the mesh below it sits
// at the file's (1, 2, 3) in the dummy's frame.
TEST(UpdateScene, DummyParentsAMesh) {
    W3DSSCENE d;
    d.meshes = {TriangleMesh("Child")};
    W3DSNODE dummy = Node(W3DS_OBJECT_NODE, "$$$DUMMY");
    dummy.instance = "Parent";
    dummy.rotation.keys = {W3DSROTKEY(0, kHalfPi, 0, 0, 1)};
    dummy.scale.keys = {VectorKey(0, 2, 3, 4)};
    dummy.position.keys = {VectorKey(0, 10, 20, 30)};
    W3DSNODE child = Node(W3DS_OBJECT_NODE, "Child", 0);
    child.position.keys = {VectorKey(0, 1, 2, 3)};
    d.nodes = {dummy, child};
    SCENE3DS* scene = LoadPrepared(d);
    RENDERLIST list;
    UpdateScene(scene, 0, &list);
    // Rotation: (x, y, z) -> (z, y, -x); then rows scaled by (2, 4, 3).
    const std::vector<float> parent = {0, 0, -3, 0, 0, 4, 0, 0, 2, 0, 0, 0, 10, 30, 20, 1};
    ExpectMatrix(scene->dummies[0].matrix, parent);
    // The child's origin (1, 3, 2) goes through the parent: (2 * 2, 4 * 3, -3 * 1) + (10, 30, 20).
    std::vector<float> composed = parent;
    composed[12] = 14, composed[13] = 42, composed[14] = 17;
    ExpectMatrix(scene->objects[0].matrix, composed);
    FreeScene(scene);
}

// Scale acts on rows, after the rotation: along the parent's axes.
TEST(UpdateScene, ScaleAfterRotationStretchesAlongTheParentsFirstAxis) {
    W3DSSCENE d;
    d.meshes = {TriangleMesh("Turned")};
    W3DSNODE node = Node(W3DS_OBJECT_NODE, "Turned");
    node.rotation.keys = {W3DSROTKEY(0, kHalfPi, 0, 1, 0)};  // about the scene's third axis
    node.scale.keys = {VectorKey(0, 2, 1, 1)};
    d.nodes = {node};
    SCENE3DS* scene = LoadPrepared(d);
    RENDERLIST list;
    UpdateScene(scene, 0, &list);
    const MATRIX& m = scene->objects[0].matrix;
    // The object's own first axis now points along the parent's second: unscaled.
    EXPECT_NEAR(m.m[0], 0, 1e-5f);
    EXPECT_NEAR(m.m[1], 1, 1e-5f);
    // Its second axis points along the parent's first: stretched to length 2.
    EXPECT_NEAR(m.m[4], -2, 1e-5f);
    EXPECT_NEAR(m.m[5], 0, 1e-5f);
    EXPECT_NEAR(m.m[10], 1, 1e-5f);
    FreeScene(scene);
}

// A chain is composed fully only when parents stand before their children in
// the node table.
TEST(UpdateScene, HierarchyIsComposedInTableOrder) {
    struct Case {
        const char* what;
        bool parentsFirst;
        float childX, middleX;
    };
    for (const Case& c : {Case{"parents first", true, 111, 110},
                          Case{"children first", false, 11, 110}}) {
        SCOPED_TRACE(c.what);
        W3DSSCENE d;
        d.meshes = {TriangleMesh("Top"), TriangleMesh("Middle"), TriangleMesh("Bottom")};
        W3DSNODE top = Node(W3DS_OBJECT_NODE, "Top");
        top.position.keys = {VectorKey(0, 100, 0, 0)};
        W3DSNODE middle = Node(W3DS_OBJECT_NODE, "Middle");
        middle.position.keys = {VectorKey(0, 10, 0, 0)};
        W3DSNODE bottom = Node(W3DS_OBJECT_NODE, "Bottom");
        bottom.position.keys = {VectorKey(0, 1, 0, 0)};
        if (c.parentsFirst) {
            middle.parent = 0, bottom.parent = 1;
            d.nodes = {top, middle, bottom};
        } else {
            bottom.parent = 1, middle.parent = 2;
            d.nodes = {bottom, middle, top};
        }
        SCENE3DS* scene = LoadPrepared(d);
        RENDERLIST list;
        UpdateScene(scene, 0, &list);
        EXPECT_FLOAT_EQ(scene->objects[2].matrix.m[12], c.childX);
        EXPECT_FLOAT_EQ(scene->objects[1].matrix.m[12], c.middleX);
        EXPECT_FLOAT_EQ(scene->objects[0].matrix.m[12], 100);
        FreeScene(scene);
    }
}

// Three targets: A and B of three vertices, C of four; M morphs between them.
W3DSSCENE MorphScene(const std::string& first, const std::string& second) {
    W3DSSCENE d;
    d.meshes = {TriangleMesh("M", {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}}),
                TriangleMesh("A", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}),
                TriangleMesh("B", {{4, 0, 0}, {6, 0, 4}, {0, 6, 8}}),
                TriangleMesh("C", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}})};
    W3DSNODE node = Node(W3DS_OBJECT_NODE, "M");
    node.morph.keys = {W3DSMORPHKEY(0, first), W3DSMORPHKEY(10, second)};
    d.nodes = {node};
    return d;
}

TEST(UpdateScene, MorphBlendsTheBasePositionsOfTwoTargets) {
    struct Case {
        float frame;
        float x1, y1, z1;  // vertex 1 of M, scene axes
    };
    // Vertex 1: A's (2, 0, 0), B's (6, 4, 0) in scene axes.
    for (const Case& c : {Case{0, 2, 0, 0}, Case{10, 6, 4, 0}, Case{5, 4, 2, 0}}) {
        SCOPED_TRACE(c.frame);
        SCENE3DS* scene = LoadPrepared(MorphScene("A", "B"));
        RENDERLIST list;
        UpdateScene(scene, c.frame, &list);
        ExpectPosition(scene->objects[0].vertices[1], c.x1, c.y1, c.z1);
        ExpectPosition(scene->objects[1].vertices[1], 2, 0, 0);  // the targets stay put
        ExpectPosition(scene->objects[2].vertices[1], 6, 4, 0);
        FreeScene(scene);
    }
}

TEST(UpdateScene, MorphWithAMissingTargetLeavesTheObjectAsItIs) {
    SCENE3DS* scene = LoadPrepared(MorphScene("A", "Nowhere"));
    RENDERLIST list;
    UpdateScene(scene, 5, &list);
    ExpectPosition(scene->objects[0].vertices[0], 9, 9, 9);
    FreeScene(scene);
}

TEST(UpdateScene, MorphBetweenDifferentVertexCountsIsFatal) {
    SCENE3DS* scene = LoadPrepared(MorphScene("A", "C"));
    RENDERLIST list;
    std::string text;
    EXPECT_FATAL_TEXT(UpdateScene(scene, 5, &list), 0, text);
    EXPECT_EQ(text, "[???::???] UNKNOWN INTERNAL ERROR  Can't do morphing with 'A' and 'C'");
}

TEST(UpdateScene, CamerasAndLightsFollowTheirTracks) {
    W3DSSCENE d;
    d.cameras.resize(2);
    d.cameras[0].name = "Moving";
    d.cameras[1].name = "Still";
    d.cameras[1].lens = 60;
    d.lights.resize(1);
    d.lights[0].name = "Spot";
    d.lights[0].spot = true;
    W3DSNODE camera = Node(W3DS_CAMERA_NODE, "Moving");
    camera.position.keys = {VectorKey(0, 0, 0, 0), VectorKey(10, 10, 20, 30)};
    camera.fov.keys = {W3DSFLOATKEY(0, 40), W3DSFLOATKEY(10, 60)};
    camera.roll.keys = {W3DSFLOATKEY(0, 5)};
    W3DSNODE target = Node(W3DS_CAMERA_TARGET_NODE, "Moving");
    target.position.keys = {VectorKey(0, 1, 2, 3)};
    W3DSNODE spot = Node(W3DS_SPOT_LIGHT_NODE, "Spot");
    spot.position.keys = {VectorKey(0, 4, 5, 6)};
    spot.colour.keys = {VectorKey(0, 0.25f, 0.5f, 0.75f)};
    spot.hotspot.keys = {W3DSFLOATKEY(0, 12)};
    spot.falloff.keys = {W3DSFLOATKEY(0, 34)};
    spot.roll.keys = {W3DSFLOATKEY(0, 56)};
    W3DSNODE spotTarget = Node(W3DS_LIGHT_TARGET_NODE, "Spot");
    spotTarget.position.keys = {VectorKey(0, 7, 8, 9)};
    d.nodes = {camera, target, Node(W3DS_CAMERA_NODE, "Still"), spot, spotTarget};
    SCENE3DS* scene = LoadPrepared(d);
    RENDERLIST list;
    UpdateScene(scene, 10, &list);
    const CAMERA& moving = scene->cameras[0];
    EXPECT_FLOAT_EQ(moving.position.y, 30);
    EXPECT_FLOAT_EQ(moving.target.z, 2);
    EXPECT_FLOAT_EQ(moving.fov, 60);
    EXPECT_FLOAT_EQ(moving.roll, 5);
    EXPECT_FLOAT_EQ(scene->cameras[1].fov, 60);  // no tracks: as loaded
    const LIGHT& light = scene->lights[0];
    EXPECT_FLOAT_EQ(light.position.y, 6);
    EXPECT_FLOAT_EQ(light.target.y, 9);
    // Colour keys are fractions, held like every vector with y and z swapped.
    EXPECT_FLOAT_EQ(light.colour[0], 0.25f);
    EXPECT_FLOAT_EQ(light.colour[1], 0.75f);
    EXPECT_FLOAT_EQ(light.colour[2], 0.5f);
    EXPECT_FLOAT_EQ(light.hotspot, 12);
    EXPECT_FLOAT_EQ(light.falloff, 34);
    EXPECT_FLOAT_EQ(light.roll, 56);
    FreeScene(scene);
}

// No state survives an update: frames in any order give the same results.
TEST(UpdateScene, TwoUpdatesAtOneFrameAreIdentical) {
    W3DSSCENE d = MorphScene("A", "B");
    d.nodes[0].rotation.keys = {W3DSROTKEY(0, 0, 0, 0, 1), W3DSROTKEY(10, 2, 0, 1, 0),
                                W3DSROTKEY(20, 1, 1, 0, 0)};
    d.nodes[0].position.keys = {VectorKey(0, 0, 0, 0), VectorKey(10, 5, 5, 5),
                                VectorKey(20, 0, 9, 0)};
    SCENE3DS* scene = LoadPrepared(d);
    RENDERLIST list;
    UpdateScene(scene, 13, &list);
    const MATRIX first = scene->objects[0].matrix;
    const VERTEX vertex = scene->objects[0].vertices[2];
    for (float other : {3.0f, 19.0f, 13.0f}) {
        list.Rewind();
        UpdateScene(scene, other, &list);
    }
    EXPECT_EQ(memcmp(&first, &scene->objects[0].matrix, sizeof first), 0);
    EXPECT_EQ(memcmp(&vertex, &scene->objects[0].vertices[2], sizeof vertex), 0);
    FreeScene(scene);
}

TEST(UpdateScene, MoreObjectsThanAFreshListHolds) {
    W3DSSCENE d;
    for (int i = 0; i < 101; ++i) d.meshes.push_back(TriangleMesh("M" + std::to_string(i)));
    SCENE3DS* scene = LoadPrepared(d);
    RENDERLIST list;
    UpdateScene(scene, 0, &list);
    EXPECT_EQ(list.m_EntryCount, 101);
    for (uint32_t i = 0; i < 101; ++i) EXPECT_EQ(list.Next(), &scene->objects[i]);
    EXPECT_EQ(list.Next(), nullptr);
    FreeScene(scene);
}

}  // namespace
