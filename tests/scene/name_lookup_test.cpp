// How the 3DS reader finds the elements that nodes and material groups name:
// the first in array order whose name equals the one asked for, letter case
// counting; and that it does so from an index built once, so that a file of
// many objects and nodes loads in time that grows with its size (a search per
// node took 12 s for 150,000 objects and 8,192 nodes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/track.h"
#include "scene/scene.h"
#include "tests/scene/scene_fixture.h"

namespace {

W3DSVECTORKEY Key(uint32_t frame) { return W3DSVECTORKEY(frame, 1, 2, 3); }

// Elements of every kind twice under one name, and once under the same name in
// other letter case: every node and group reaches the first of the exact name.
TEST(NameLookup, TheFirstElementOfTheExactNameIsFound) {
    W3DSSCENE d;
    d.materials = {W3DSMATERIAL("Paint"), W3DSMATERIAL("paint"), W3DSMATERIAL("Paint")};
    d.meshes = {TriangleMesh("box"), TriangleMesh("Box"), TriangleMesh("Box")};
    d.meshes[1].groups = {{"Paint", {0}}};
    d.meshes[2].groups = {{"paint", {0}}};
    d.cameras.resize(3);
    d.cameras[0].name = "cam";
    d.cameras[1].name = "Cam";
    d.cameras[2].name = "Cam";
    d.lights.resize(3);
    d.lights[0].name = "LAMP";
    d.lights[1].name = "Lamp";
    d.lights[2].name = "Lamp";
    W3DSNODE dummyA = Node(W3DS_OBJECT_NODE, "$$$DUMMY");
    dummyA.instance = "Rig";
    W3DSNODE dummyB = dummyA;
    W3DSNODE dummyMoved = Node(W3DS_OBJECT_NODE, "$$$DUMMY");
    dummyMoved.instance = "Rig";
    dummyMoved.position.keys = {Key(0)};
    W3DSNODE boxNode = Node(W3DS_OBJECT_NODE, "Box");
    boxNode.position.keys = {Key(0)};
    W3DSNODE camNode = Node(W3DS_CAMERA_NODE, "Cam");
    camNode.fov.keys = {W3DSFLOATKEY(0, 30)};
    W3DSNODE lampNode = Node(W3DS_OMNI_LIGHT_NODE, "Lamp");
    lampNode.colour.keys = {Key(0)};
    d.nodes = {dummyA, dummyB, boxNode, camNode, lampNode, dummyMoved};
    SCENE3DS* scene = LoadScene(d);

    ASSERT_EQ(scene->nodeCount, 6u);
    EXPECT_EQ(scene->nodes[2].object, &scene->objects[1]);
    EXPECT_EQ(scene->nodes[3].camera, &scene->cameras[1]);
    EXPECT_EQ(scene->nodes[4].light, &scene->lights[1]);
    EXPECT_NE(scene->objects[1].positionTrack, nullptr);
    EXPECT_EQ(scene->objects[2].positionTrack, nullptr);
    EXPECT_NE(scene->cameras[1].fovTrack, nullptr);
    EXPECT_EQ(scene->cameras[2].fovTrack, nullptr);
    EXPECT_NE(scene->lights[1].colourTrack, nullptr);
    EXPECT_EQ(scene->lights[2].colourTrack, nullptr);
    // Three dummies of one instance name: the node reading tracks reaches the first.
    ASSERT_EQ(scene->dummyCount, 3u);
    EXPECT_NE(scene->dummies[0].positionTrack, nullptr);
    EXPECT_EQ(scene->dummies[2].positionTrack, nullptr);
    // Material groups: the first material of the exact name (entry 0 is the
    // built-in default, the file's follow in order).
    ASSERT_EQ(scene->materialCount, 4u);
    EXPECT_EQ(scene->objects[1].faces[0].material, &scene->materials[1]);
    EXPECT_EQ(scene->objects[2].faces[0].material, &scene->materials[2]);
    FreeScene(scene);
}

// The same lookups through FindCamera and friends, which effects use: first in
// array order, exact name.
TEST(NameLookup, FindFunctionsAnswerAsTheReaderDoes) {
    W3DSSCENE d;
    d.meshes = {TriangleMesh("box"), TriangleMesh("Box"), TriangleMesh("Box")};
    d.cameras.resize(2);
    d.cameras[0].name = "Cam";
    d.cameras[1].name = "Cam";
    SCENE3DS* scene = LoadScene(d);
    EXPECT_EQ(FindObject(scene, "Box"), &scene->objects[1]);
    EXPECT_EQ(FindObject(scene, "BOX"), nullptr);
    EXPECT_EQ(FindCamera(scene, "Cam"), &scene->cameras[0]);
    EXPECT_EQ(FindCamera(scene, "cam"), nullptr);
    FreeScene(scene);
}

// The finding's shape: 150,000 objects (the last 50,000 repeating earlier
// names) and 8,192 nodes spread over them. Each node reaches the first object
// of its name.
TEST(NameLookup, ManyObjectsAndNodesLoadWithEveryNodeResolved) {
    const int objects = 150000, distinct = 100000, nodes = 8192;
    W3DSSCENE d;
    d.meshes.reserve(objects);
    for (int i = 0; i < objects; ++i) {
        W3DSMESH mesh;
        mesh.name = "part" + std::to_string(i % distinct);
        mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh.faces = {W3DSFACE(0, 1, 2)};
        d.meshes.push_back(mesh);
    }
    auto pick = [&](int k) { return (k * 7919 + 50000) % objects; };
    for (int k = 0; k < nodes; ++k) d.nodes.push_back(Node(W3DS_OBJECT_NODE, d.meshes[pick(k)].name));
    SCENE3DS* scene = LoadScene(d);
    ASSERT_EQ(scene->objectCount, (uint32_t)objects);
    ASSERT_EQ(scene->nodeCount, (uint32_t)nodes);
    int wrong = 0;
    for (int k = 0; k < nodes; ++k)
        wrong += scene->nodes[k].object != &scene->objects[pick(k) % distinct];
    EXPECT_EQ(wrong, 0);
    FreeScene(scene);
}
}  // namespace
