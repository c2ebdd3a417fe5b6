// The keyframer half of the 3DS reader and PrepareScene: the node table,
// dummies, tracks attached by node kind, pivots, parents, the segment, the
// hierarchy links and their log, culling radii and material textures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/track.h"
#include "engine/sysmain.h"
#include "scene/scene.h"
#include "tests/scene/scene_fixture.h"
#include "tools/writer3ds/chunk_writer.h"

namespace {

// Coordinates default to zero, so a test that only needs a key at some frame can write Key(0).
W3DSVECTORKEY Key(uint32_t frame, float x = 0, float y = 0, float z = 0) {
    return W3DSVECTORKEY(frame, x, y, z);
}

// A scene with one mesh, one camera, an omni and a spot light, and a node of
// every kind in the order object, camera, camera target, omni, spot, light target.
W3DSSCENE EveryNodeKind() {
    W3DSSCENE d;
    d.meshes = {TriangleMesh("Box")};
    d.cameras.resize(1);
    d.cameras[0].name = "Cam";
    d.lights.resize(2);
    d.lights[0].name = "Omni";
    d.lights[1].name = "Spot";
    d.lights[1].spot = true;
    // Other tests rely on this order by index: d.nodes[0] to d.nodes[5] are object, camera, camera
    // target, omni, spot and light target.
    d.nodes = {Node(W3DS_OBJECT_NODE, "Box"),        Node(W3DS_CAMERA_NODE, "Cam"),
               Node(W3DS_CAMERA_TARGET_NODE, "Cam"), Node(W3DS_OMNI_LIGHT_NODE, "Omni"),
               Node(W3DS_SPOT_LIGHT_NODE, "Spot"),   Node(W3DS_LIGHT_TARGET_NODE, "Spot")};
    return d;
}

TEST(Keyframer, NodeTableHoldsEveryKindInFileOrder) {
    SCENE3DS* scene = LoadScene(EveryNodeKind());
    ASSERT_EQ(scene->nodeCount, 6u);
    // Each row pairs a node index with its kind and the element it must point at: a camera and its
    // target both reach cameras[0], the omni and spot nodes both give NODE_LIGHT, and the spot's
    // target reaches lights[1].
    const struct {
        int32_t kind;
        const void* element;
    } expected[] = {{NODE_OBJECT, &scene->objects[0]},  {NODE_CAMERA, &scene->cameras[0]},
                    {NODE_CAMERA_TARGET, &scene->cameras[0]}, {NODE_LIGHT, &scene->lights[0]},
                    {NODE_LIGHT, &scene->lights[1]},   {NODE_LIGHT_TARGET, &scene->lights[1]}};
    for (int i = 0; i < 6; ++i) {
        const NODE& node = scene->nodes[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(node.kind, expected[i].kind);
        // Takes the first non-null of object, camera and light, so one comparison covers every
        // kind.
        const void* element = node.object ? (const void*)node.object
                              : node.camera ? (const void*)node.camera
                                            : (const void*)node.light;
        EXPECT_EQ(element, expected[i].element);
    }
    EXPECT_EQ(scene->frameCount, 0);  // no segment chunk
    FreeScene(scene);
}

TEST(Keyframer, SegmentGivesTheFrameCount) {
    struct Case {
        uint32_t start, end;
        int32_t frames;
    };
    // The count includes both ends, end minus start plus one: 0..100 gives 101, and a one-frame
    // segment, 10..10 or 0..0, gives 1.
    for (const Case& c : {Case{0, 100, 101}, Case{10, 10, 1}, Case{0, 0, 1}}) {
        W3DSSCENE d;
        d.hasSegment = true;
        d.segmentStart = c.start;
        d.segmentEnd = c.end;
        SCENE3DS* scene = LoadScene(d);
        EXPECT_EQ(scene->frameCount, c.frames) << c.start << ".." << c.end;
        FreeScene(scene);
    }
}

TEST(Keyframer, FileWithoutKeyframerHasNoNodes) {
    W3DSSCENE d;
    d.meshes = {TriangleMesh("Box")};
    SCENE3DS* scene = LoadPrepared(d);
    EXPECT_EQ(scene->nodeCount, 0u);
    // With no keyframer section the table pointer stays null rather than pointing at an empty
    // allocation.
    EXPECT_EQ(scene->nodes, nullptr);
    EXPECT_EQ(scene->frameCount, 0);
    EXPECT_EQ(scene->dummyCount, 0u);
    FreeScene(scene);
}

// Nodes whose element is missing, or that have no header, leave no entry: the
// nodes after them move up, and parent ids index the table as it stands.
TEST(Keyframer, NodesWithoutElementAreLeftOut) {
    W3DSSCENE d;
    d.meshes = {TriangleMesh("A"), TriangleMesh("B")};
    // Ghost names no mesh and NoSuchCamera no camera, so neither gets an entry; B's parent id 0
    // still means A, the only node before it that survives.
    d.nodes = {Node(W3DS_OBJECT_NODE, "A"), Node(W3DS_OBJECT_NODE, "Ghost"),
               Node(W3DS_CAMERA_NODE, "NoSuchCamera"), Node(W3DS_OBJECT_NODE, "B", 0)};
    std::vector<uint8_t> bytes = Write3DS(d);
    SCENE3DS* scene = LoadPrepared(d);
    ASSERT_EQ(scene->nodeCount, 2u);
    EXPECT_EQ(scene->nodes[0].object, &scene->objects[0]);
    EXPECT_EQ(scene->nodes[1].object, &scene->objects[1]);
    // B is at index 1 of the compacted table, and its parent id 0 resolves to A's entry.
    EXPECT_EQ(scene->nodes[1].parent, &scene->nodes[0]);
    FreeScene(scene);

    // A node chunk without header, before a node that then takes index 0.
    CHUNKWRITER out;
    // The nesting follows the Begin/End pairs: 0x4D4D holds 0x3D3D, with object A and an empty
    // 0x4100, and then 0xB000, whose first 0xB002 has only a 0xB011 child and whose second has a
    // 0xB010 naming A.
    out.Begin(0x4D4D);
    out.Begin(0x3D3D);
    out.Begin(0x4000);
    out.Text("A");
    out.Begin(0x4100);
    out.End();
    out.End();
    out.End();
    out.Begin(0xB000);
    out.Begin(0xB002);
    out.Begin(0xB011);
    out.Text("headless");
    out.End();
    out.End();
    out.Begin(0xB002);
    out.Begin(0xB010);
    out.Text("A");
    // Two zero words, then parent id -1, so the one surviving node has no parent.
    out.U16(0);
    out.U16(0);
    out.I16(-1);
    out.End();
    out.End();
    out.End();
    out.End();
    scene = LoadBytes(out.Data());
    // The headless node left nothing behind, so the node naming A is entry 0.
    ASSERT_EQ(scene->nodeCount, 1u);
    EXPECT_EQ(scene->nodes[0].object, &scene->objects[0]);
    FreeScene(scene);
}

TEST(Keyframer, DummiesAreNamedByTheirInstanceAndCarryTracks) {
    W3DSSCENE d;
    d.meshes = {TriangleMesh("Wheel")};
    // A node named $$$DUMMY is not matched against the meshes; it gets its own OBJECT in the
    // dummies array, named after its instance.
    W3DSNODE dummy = Node(W3DS_OBJECT_NODE, "$$$DUMMY");
    dummy.instance = "Axle";
    dummy.position.keys = {Key(0, 1, 2, 3)};
    W3DSNODE second = Node(W3DS_OBJECT_NODE, "$$$DUMMY", 0);
    second.instance = "Hub";
    // Wheel's parent id 0 and the second dummy's parent id 0 both point at the first dummy's node.
    d.nodes = {dummy, Node(W3DS_OBJECT_NODE, "Wheel", 0), second};
    SCENE3DS* scene = LoadPrepared(d);
    ASSERT_EQ(scene->dummyCount, 2u);
    ASSERT_EQ(scene->nodeCount, 3u);
    const OBJECT& axle = scene->dummies[0];
    EXPECT_STREQ(axle.name, "Axle");
    EXPECT_STREQ(scene->dummies[1].name, "Hub");
    // Both counts are unsigned, so a zero sum means the dummy has neither vertices nor faces.
    EXPECT_EQ(axle.vertexCount + axle.faceCount, 0u);
    EXPECT_EQ(scene->nodes[0].kind, NODE_OBJECT);
    EXPECT_EQ(scene->nodes[0].object, &axle);
    EXPECT_EQ(scene->nodes[2].kind, NODE_OBJECT);
    ASSERT_NE(axle.positionTrack, nullptr);
    // Parent ids are kept on the OBJECT: the first dummy has none, the second keeps 0, and the
    // node links checked below follow these ids.
    EXPECT_EQ(axle.parentId, -1);
    EXPECT_EQ(scene->dummies[1].parentId, 0);
    EXPECT_EQ(scene->nodes[1].parent, &scene->nodes[0]);
    EXPECT_EQ(scene->nodes[2].parent, &scene->nodes[0]);
    FreeScene(scene);
}

// Nodes find their dummy by instance name, so of two dummies named alike the
// second is never read: it keeps no parent rather than falling under node 0.
TEST(Keyframer, DummyWhoseNodeIsNeverReadHasNoParent) {
    W3DSSCENE d;
    d.meshes = {TriangleMesh("Root")};
    W3DSNODE first = Node(W3DS_OBJECT_NODE, "$$$DUMMY", 0);
    first.instance = "Twin";
    // The copy keeps the instance name Twin and parent id 0, and only the copy has position keys.
    W3DSNODE second = first;
    second.position.keys = {Key(0, 7, 7, 7)};
    d.nodes = {Node(W3DS_OBJECT_NODE, "Root"), first, second};
    SCENE3DS* scene = LoadPrepared(d);
    ASSERT_EQ(scene->dummyCount, 2u);
    EXPECT_EQ(scene->nodes[1].parent, &scene->nodes[0]);
    // Both nodes resolve Twin to dummies[0], so the second node's parent id and track land there.
    // dummies[1] is never written and keeps parent id -1, which leaves entry 2 unlinked.
    EXPECT_EQ(scene->dummies[1].parentId, -1);
    EXPECT_EQ(scene->nodes[2].parent, nullptr);
    EXPECT_NE(scene->dummies[0].positionTrack, nullptr);  // the second node's track
    EXPECT_EQ(scene->dummies[1].positionTrack, nullptr);
    FreeScene(scene);
}

TEST(Keyframer, CameraTargetFoundByNameOrByNameMinusTwoCharacters) {
    struct Case {
        const char* targetName;
        bool attached;
    };
    // A target name matches either exactly or with its last two characters dropped. Camera01.t
    // becomes Camera01 and attaches. Camera01xyz becomes Camera01x and Camera0 becomes Camera, and
    // neither of those names a camera.
    const Case cases[] = {{"Camera01", true}, {"Camera01.t", true}, {"Camera01xyz", false},
                          {"Camera0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetName);
        W3DSSCENE d;
        d.cameras.resize(1);
        d.cameras[0].name = "Camera01";
        W3DSNODE target = Node(W3DS_CAMERA_TARGET_NODE, c.targetName);
        // The position key ensures that an attached target produces a track the test can see.
        target.position.keys = {Key(0, 1, 2, 3)};
        d.nodes = {target};
        SCENE3DS* scene = LoadScene(d);
        EXPECT_EQ(scene->cameras[0].targetTrack != nullptr, c.attached);
        FreeScene(scene);
    }
    // A one-character name is not retried without its last two characters.
    W3DSSCENE d;
    d.cameras.resize(1);
    d.cameras[0].name = "";
    W3DSNODE target = Node(W3DS_CAMERA_TARGET_NODE, "x");
    target.position.keys = {Key(0)};
    d.nodes = {target};
    SCENE3DS* scene = LoadScene(d);
    EXPECT_EQ(scene->cameras[0].targetTrack, nullptr);
    FreeScene(scene);
}

// Every track chunk of every node kind: the line logged before the track is
// made, and the field that receives it.
TEST(Keyframer, EveryTrackChunkOfTheTableAttachesAndLogs) {
    W3DSSCENE d = EveryNodeKind();
    // These are references into d.nodes, so keys set through them reach the scene that LoadScene
    // reads.
    W3DSNODE& object = d.nodes[0];
    object.position.keys = {Key(0)};
    object.rotation.keys = {W3DSROTKEY(0, 0, 0, 0, 1)};
    object.scale.keys = {Key(0, 1, 1, 1)};
    // A morph key names a mesh; Box is the scene's only one.
    object.morph.keys = {W3DSMORPHKEY(0, "Box")};
    W3DSNODE& camera = d.nodes[1];
    camera.position.keys = {Key(0)};
    camera.fov.keys = {W3DSFLOATKEY(0, 45)};
    camera.roll.keys = {W3DSFLOATKEY(0, 0)};
    d.nodes[2].position.keys = {Key(0)};
    W3DSNODE& omni = d.nodes[3];
    omni.position.keys = {Key(0)};
    omni.colour.keys = {Key(0, 1, 1, 1)};
    omni.roll.keys = {W3DSFLOATKEY(0, 1)};  // not an omni light's track: skipped
    W3DSNODE& spot = d.nodes[4];
    spot.position.keys = {Key(0)};
    spot.roll.keys = {W3DSFLOATKEY(0, 0)};
    spot.colour.keys = {Key(0, 1, 1, 1)};
    spot.hotspot.keys = {W3DSFLOATKEY(0, 20)};
    spot.falloff.keys = {W3DSFLOATKEY(0, 30)};
    d.nodes[5].position.keys = {Key(0)};
    // The log is read through Text() after loading, so the capture must exist before LoadScene.
    LOGCAPTURE log;
    SCENE3DS* scene = LoadScene(d);
    const OBJECT& box = scene->objects[0];
    const CAMERA& cam = scene->cameras[0];
    const LIGHT& o = scene->lights[0];
    const LIGHT& s = scene->lights[1];
    // Rows are in the order the lines must appear. The spot's colour line ends in "track" rather
    // than "preparing" and is matched exactly as written.
    const struct {
        const char* line;
        const void* track;
    } expected[] = {
        {"\n Object: Box positions preparing\n", box.positionTrack},
        {"\n Object: Box rotations preparing\n", box.rotationTrack},
        {"\n Object: Box scales preparing\n", box.scaleTrack},
        {"\n Object: Box morphings preparing\n", box.morphTrack},
        {"\n Camera: Cam positions preparing\n", cam.positionTrack},
        {"\n Camera: Cam FOV's preparing\n", cam.fovTrack},
        {"\n Camera: Cam ROLL's preparing\n", cam.rollTrack},
        {"\n Camera: Cam target positions preparing\n", cam.targetTrack},
        {"\n Omni light: Omni positions preparing\n", o.positionTrack},
        {"\n Omni light: Omni colors preparing\n", o.colourTrack},
        {"\n Target light: Spot positions preparing\n", s.positionTrack},
        {"\n Target light: Spot ROLL angle(s) preparing\n", s.rollTrack},
        {"\n Target light: Spot colors track\n", s.colourTrack},
        {"\n Target light: Spot HOT angle(s) preparing\n", s.hotspotTrack},
        {"\n Target light: Spot FALL angle(s) preparing\n", s.falloffTrack},
        {"\n Target light: Spot target preparing\n", s.targetTrack},
    };
    std::string text = log.Text();
    size_t from = 0;
    for (const auto& e : expected) {
        SCOPED_TRACE(e.line);
        EXPECT_NE(e.track, nullptr);
        // Each search starts just past the previous match, so a line logged out of order counts as
        // missing.
        size_t at = text.find(e.line, from);
        EXPECT_NE(at, std::string::npos) << "missing or out of order";
        // A miss leaves from in place, so one absent line does not hide the order of the rest.
        if (at != std::string::npos) from = at + 1;
    }
    // The omni's roll chunk leaves neither a track nor a log line.
    EXPECT_EQ(o.rollTrack, nullptr);
    EXPECT_EQ(text.find("Omni ROLL"), std::string::npos);
    FreeScene(scene);
}

TEST(Keyframer, LaterTrackOfTheSameIdReplacesTheEarlier) {
    CHUNKWRITER out;
    BeginMeshWithOpenNode(&out, "A");
    for (uint32_t keys : {1u, 2u}) {
        // Two position track chunks, id 0xB020, in one node: the first has one key and the second
        // has two.
        out.Begin(0xB020);
        // A 16-bit word and two 32-bit words, all zero, then the key count.
        out.U16(0);
        out.U32(0);
        out.U32(0);
        out.U32(keys);
        for (uint32_t k = 0; k < keys; ++k) {
            // Each key is its frame (0, then 10), a zero 16-bit word and three floats.
            out.U32(k * 10);
            out.U16(0);
            out.Floats(std::array<float, 3>{1, 2, 3}.data(), 3);
        }
        out.End();
    }
    out.End();
    out.End();
    out.End();
    SCENE3DS* scene = LoadBytes(out.Data());
    ASSERT_NE(scene->objects[0].positionTrack, nullptr);
    // Two keys means the track from the second chunk is the one kept.
    EXPECT_EQ(scene->objects[0].positionTrack->m_KeyCount, 2);
    FreeScene(scene);
}

TEST(Keyframer, ObjectNodeLogsParentAndPivot) {
    W3DSSCENE d;
    d.meshes = {TriangleMesh("Root"), TriangleMesh("Leaf")};
    W3DSNODE leaf = Node(W3DS_OBJECT_NODE, "Leaf", 0);
    leaf.hasPivot = true;
    leaf.pivot[0] = 1, leaf.pivot[1] = 2, leaf.pivot[2] = 3;
    d.nodes = {Node(W3DS_OBJECT_NODE, "Root"), leaf};
    LOGCAPTURE log;
    SCENE3DS* scene = LoadScene(d);
    std::string text = log.Text();
    // Parent id -1 is logged as an unsigned 16-bit value, 65535.
    EXPECT_NE(text.find("\n Object: Root Parent: 65535\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n Object: Leaf Parent: 0\n"), std::string::npos) << text;
    // The file pivot (1, 2, 3) is logged negated and with Y and Z swapped: (-1, -3, -2).
    EXPECT_NE(text.find(" Object: Leaf PIVOT: (X:-1.000000, Y:-3.000000, Z:-2.000000)\n"),
              std::string::npos)
        << text;
    // The stored pivot matches the logged one, so its y is -3.
    EXPECT_EQ(scene->objects[1].pivot.y, -3);
    FreeScene(scene);
}

TEST(PrepareScene, LinksChildrenInTableOrderAndLogsTheTree) {
    W3DSSCENE d;
    d.meshes = {TriangleMesh("P"), TriangleMesh("Q"), TriangleMesh("R")};
    d.nodes = {Node(W3DS_OBJECT_NODE, "P"), Node(W3DS_OBJECT_NODE, "Q", 0),
               Node(W3DS_OBJECT_NODE, "R", 0)};
    SCENE3DS* scene = LoadScene(d);
    LOGCAPTURE log;
    PrepareScene(scene, DEVICE_NULL);
    // Three newlines and the heading come first, then one line per parent and child in table
    // order; P has no parent and adds no line.
    EXPECT_EQ(log.Text(),
              "\n\n\n  Hierarchy tree:\n"
              "Element P influence to a Q\n"
              "Element P influence to a R\n");
    const NODE* nodes = scene->nodes;
    EXPECT_EQ(nodes[0].parent, nullptr);
    // The parent's firstChild is its first child in table order, and each later child hangs off
    // the previous child's nextSibling.
    EXPECT_EQ(nodes[0].firstChild, &nodes[1]);
    EXPECT_EQ(nodes[1].nextSibling, &nodes[2]);
    EXPECT_EQ(nodes[2].nextSibling, nullptr);
    EXPECT_EQ(nodes[1].firstChild, nullptr);
    FreeScene(scene);
}

// Only an object or dummy node of the table can be a parent.
TEST(PrepareScene, ParentIdsThatNameNoObjectNodeGiveNoParent) {
    struct Case {
        const char* what;
        int16_t parent;
        bool linked;
    };
    // Only id 0, an object node, and id 2, which is B's own entry, give a link. Ids naming the
    // camera node, ids past the three-entry table and negative ids give none.
    const Case cases[] = {
        {"an object node", 0, true},        {"none", -1, false},
        {"a camera node", 1, false},        {"itself", 2, true},
        {"past the table", 3, false},       {"far past the table", 32767, false},
        {"negative", -2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        W3DSSCENE d;
        d.meshes = {TriangleMesh("A"), TriangleMesh("B")};
        d.cameras.resize(1);
        d.cameras[0].name = "Cam";
        d.nodes = {Node(W3DS_OBJECT_NODE, "A"), Node(W3DS_CAMERA_NODE, "Cam"),
                   Node(W3DS_OBJECT_NODE, "B", c.parent)};
        SCENE3DS* scene = LoadPrepared(d);
        // Only whether a link exists is checked, not which node it reaches.
        EXPECT_EQ(scene->nodes[2].parent != nullptr, c.linked);
        FreeScene(scene);
    }
}

TEST(PrepareScene, DrawSettingsPivotShiftAndSquaredRadius) {
    W3DSSCENE d;
    d.meshes = {TriangleMesh("Box", {{-3, 0, 0}, {1, 2, 2}, {0, 0, 0}}),
                TriangleMesh("Shifted", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}})};
    W3DSNODE shifted = Node(W3DS_OBJECT_NODE, "Shifted");
    shifted.hasPivot = true;
    shifted.pivot[0] = 1, shifted.pivot[1] = 2, shifted.pivot[2] = 3;
    d.nodes = {Node(W3DS_OBJECT_NODE, "Box"), shifted};
    SCENE3DS* scene = LoadPrepared(d);
    const DRAWSETTINGS& settings = scene->drawSettings;
    // The defaults are white colour and zero for blend, wire and FOV addition; the camera offset
    // is checked only through the sum of its components.
    for (float channel : settings.colour) EXPECT_EQ(channel, 1.0f);
    EXPECT_EQ(settings.blend, 0);
    EXPECT_EQ(settings.wire, 0);
    EXPECT_EQ(settings.fovAddition, 0);
    EXPECT_EQ(settings.cameraOffset.x + settings.cameraOffset.y + settings.cameraOffset.z, 0);
    // Box spans (-3, 0, 0) to (1, 2, 2) in any axis order. The squared lengths of the two corners
    // are 9 and 1 + 4 + 4 = 9, so the radius is 9 either way.
    EXPECT_FLOAT_EQ(scene->objects[0].squaredRadius, 9.0f);
    // File pivot (1, 2, 3): stored as (-1, -3, -2) and added to every base
    // position and to the box, so the pivot lands on the origin.
    const OBJECT& s = scene->objects[1];
    // File vertex (1, 0, 0) plus the stored pivot (-1, -3, -2) gives (0, -3, -2).
    EXPECT_EQ(s.vertices[1].basePosition.x, 0);
    EXPECT_EQ(s.vertices[1].basePosition.y, -3);
    // File vertex (0, 0, 1) is held with Y and Z swapped as (0, 1, 0), so its y becomes 1 - 3.
    EXPECT_EQ(s.vertices[2].basePosition.y, 1 - 3);
    EXPECT_EQ(s.boxMinimum.x, -1);
    EXPECT_EQ(s.boxMaximum.y, -2);
    // Box (-1, -3, -2) to (0, -2, -2): the larger length is the minimum's.
    EXPECT_FLOAT_EQ(s.squaredRadius, 1 + 9 + 4);
    FreeScene(scene);
}

// A device that records the textures PrepareScene asks for.
class TEXTURERECORDER : public SYSMAIN {
public:
    // Records the name, archive and mipmap count for each call. A named request returns 40 plus
    // the number of calls so far, so the first returns 41; a null name returns -1.
    int32_t LoadTexture(const char* name, const char* archive, TEXTUREINFO*,
                        int32_t mipmaps) override {
        calls.push_back(std::string(name ? name : "(null)") + " from " + archive + " mipmaps " +
                        std::to_string(mipmaps));
        return name ? 40 + (int32_t)calls.size() : -1;
    }
    // One entry per LoadTexture call, in call order.
    std::vector<std::string> calls;
};

TEST(PrepareScene, MaterialTexturesOnlyOnTheOpenGLDevice) {
    W3DSSCENE d;
    // The scene gets four materials: the built-in default at entry 0, then Brick, Plain and the
    // file's own default, in that order.
    d.materials = {{"Brick", "BRICK.JPG"}, {"Plain"}, {"default", "IGNORED.JPG"}};
    SCENE3DS* scene = LoadScene(d);
    // A second scene, so each device is prepared on a scene that has not been prepared before.
    SCENE3DS* again = LoadScene(d);

    PrepareScene(scene, DEVICE_NULL);
    // Without OpenGL nothing is loaded: Brick and Plain get -1, and both entries named default
    // keep 0.
    const int32_t nullKind[] = {0, -1, -1, 0};
    for (int m = 0; m < 4; ++m) EXPECT_EQ(scene->materials[m].texture, nullKind[m]) << m;

    // The recorder replaces the global engine only for the OpenGL call and is restored afterwards,
    // so later tests see the engine they had.
    SYSMAIN* saved = g_Engine;
    TEXTURERECORDER recorder;
    g_Engine = &recorder;
    PrepareScene(again, DEVICE_OPENGL);
    g_Engine = saved;
    // Brick's file is requested from vexdata.ork with mipmaps 0. Plain still causes a call, with a
    // null name, and IGNORED.JPG is never requested.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"BRICK.JPG from vexdata.ork mipmaps 0",
                                                        "(null) from vexdata.ork mipmaps 0"}));
    // Brick takes 41, the first call's return, and Plain takes the -1 from the null-name call.
    const int32_t glKind[] = {0, 41, -1, 0};
    for (int m = 0; m < 4; ++m) EXPECT_EQ(again->materials[m].texture, glKind[m]) << m;
    FreeScene(scene);
    FreeScene(again);
}

}  // namespace
