// 3DS files are untrusted: whatever their bytes say, the reader stays inside its
// buffers; data the model cannot hold ends in the loader's fatal error with a
// detail naming the file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "anim/track.h"
#include "engine/sysmain.h"
#include "render/render_list.h"
#include "render/update_scene.h"
#include "scene/scene.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/fatal_catcher.h"
#include "tools/writer3ds/chunk_writer.h"

namespace {

// Every refusal test below compares the caught fatal code with this value; LoadAnything also
// accepts code 0 from the morph.
const int32_t kBadFile = 4097;

// A file with a chunk of every kind the reader knows.
W3DSSCENE RichScene() {
    W3DSSCENE d;
    d.materials = {{"Brick", "BRICK.JPG", true, true}, {"Glass"}};
    W3DSMESH a = TriangleMesh("A", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}});
    // The fourth value of face 0 sets its flags to 8, as the round-trip test reads back in
    // faces[1].flags. Face 1 gives only three corners and keeps the default.
    a.faces = {{0, 1, 2, 8}, {1, 3, 2}};
    a.groups = {{"Brick", {0}}, {"Glass", {1}}};
    a.mapping = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    a.hasLocalFrame = true;
    // B copies all of A, so it differs only in its name and in mappingAfterFaces. It has the same
    // four vertices, which keeps the A-to-B morph valid in the unchanged file.
    W3DSMESH b = a;
    b.name = "B";
    b.mappingAfterFaces = true;
    d.meshes = {a, b};
    d.cameras.resize(1);
    d.cameras[0].name = "Cam";
    d.lights.resize(2);
    d.lights[0].name = "Omni";
    d.lights[1].name = "Spot";
    d.lights[1].spot = true;
    // A "$$$DUMMY" node takes its instance string as the dummy's name, as dummies[0].name shows
    // "Rig" in the round trip.
    W3DSNODE dummy = Node(W3DS_OBJECT_NODE, "$$$DUMMY");
    dummy.instance = "Pivot";
    dummy.rotation.keys = {W3DSROTKEY(0, 0, 0, 0, 1), W3DSROTKEY(10, 1.5f, 0, 0, 1)};
    // The third argument 0 makes the dummy, node 0, the parent of A's node. The round trip checks
    // the same through nodes[1].parent.
    W3DSNODE object = Node(W3DS_OBJECT_NODE, "A", 0);
    object.hasPivot = true;
    object.position.keys = {W3DSVECTORKEY(0, 0, 0, 0), W3DSVECTORKEY(10, 1, 2, 3)};
    object.scale.keys = {W3DSVECTORKEY(0, 1, 1, 1)};
    // Both morph targets have four vertices. Corrupted counts can break that, which is the code-0
    // fatal that LoadAnything tolerates.
    object.morph.keys = {W3DSMORPHKEY(0, "A"), W3DSMORPHKEY(10, "B")};
    W3DSNODE camera = Node(W3DS_CAMERA_NODE, "Cam");
    camera.position.keys = {W3DSVECTORKEY(0, 1, 2, 3)};
    camera.fov.keys = {W3DSFLOATKEY(0, 40), W3DSFLOATKEY(10, 50)};
    camera.roll.keys = {W3DSFLOATKEY(0, 0)};
    W3DSNODE target = Node(W3DS_CAMERA_TARGET_NODE, "Cam");
    target.position.keys = {W3DSVECTORKEY(0, 0, 0, 0)};
    W3DSNODE spot = Node(W3DS_SPOT_LIGHT_NODE, "Spot");
    spot.colour.keys = {W3DSVECTORKEY(0, 1, 0, 0)};
    spot.hotspot.keys = {W3DSFLOATKEY(0, 10)};
    spot.falloff.keys = {W3DSFLOATKEY(0, 20)};
    // Every node kind the reader handles appears here: object, camera and its target, omni, spot
    // and the light target.
    d.nodes = {dummy, object, camera, target, Node(W3DS_OMNI_LIGHT_NODE, "Omni"), spot,
               Node(W3DS_LIGHT_TARGET_NODE, "Spot")};
    // The segment ends at frame 10, the last key frame used above.
    d.hasSegment = true;
    d.segmentEnd = 10;
    return d;
}

// Loads, prepares and evaluates the bytes. A fatal error is fine when it is the
// loader's (4097) or the morph's (0, targets of different vertex counts).
void LoadAnything(const std::vector<uint8_t>& bytes, const std::string& what) {
    // The catch below depends on fatal errors being raised as FatalErrorThrown. Any other
    // exception or crash fails the test instead.
    CatchFatalErrors();
    try {
        SCENE3DS* scene = LoadBytes(bytes);
        PrepareScene(scene, DEVICE_NULL);
        RENDERLIST list(4);
        // Frames cover before the first key, on a key, between keys, the segment end, and far past
        // it, so evaluation is driven out of range both ways.
        for (float frame : {-1.0f, 0.0f, 5.0f, 10.0f, 1e9f}) {
            list.Rewind();
            UpdateScene(scene, frame, &list);
        }
        FreeScene(scene);
    } catch (const FatalErrorThrown& error) {
        EXPECT_TRUE(error.code == kBadFile || error.code == 0) << what << ": " << error.text;
    }
}

TEST(UntrustedInput, EveryPrefixOfAFileLoadsOrIsRefused) {
    const std::vector<uint8_t> whole = Write3DS(RichScene());
    // Lengths run from 0 bytes up to the whole file inclusive, so every chunk header and body is
    // cut at every byte once.
    for (size_t length = 0; length <= whole.size(); ++length)
        LoadAnything(std::vector<uint8_t>(whole.begin(), whole.begin() + length),
                     "prefix " + std::to_string(length));
}

TEST(UntrustedInput, CorruptedBytesLoadOrAreRefused) {
    const std::vector<uint8_t> whole = Write3DS(RichScene());
    // A fixed seed makes round N corrupt the same bytes on every run, so the round number in a
    // failure message reproduces it.
    uint32_t state = 12345;
    auto next = [&state]() { return state = state * 1664525u + 1013904223u; };
    for (int round = 0; round < 1500; ++round) {
        std::vector<uint8_t> bytes = whole;
        // next() % 4 is 0 to 3, so each round changes 1 to 4 bytes.
        int changes = 1 + (int)(next() % 4);
        for (int c = 0; c < changes; ++c) {
            // Shifting out the low 8 bits drops the generator's lowest bits, which cycle with
            // short periods. The whole file is never empty, so the modulo is defined.
            uint32_t at = (next() >> 8) % bytes.size();
            // Lengths and counts are where lies hurt: favour bytes that make them huge.
            uint32_t kind = next() >> 29;
            bytes[at] = kind < 2 ? 0xFF : kind < 4 ? 0x00 : (uint8_t)(next() >> 24);
        }
        LoadAnything(bytes, "round " + std::to_string(round));
    }
}

// A mesh written by hand: a vertex list and a face list whose counts may lie.
std::vector<uint8_t> HandMesh(uint16_t vertexCount, int vertices, uint16_t faceCount,
                              const std::vector<std::array<uint16_t, 3>>& faces,
                              bool facesFirst = false) {
    // Four chunks opened here are closed by the four End calls at the bottom, innermost first. The
    // vertex and face chunks close themselves.
    CHUNKWRITER out;
    out.Begin(0x4D4D);
    out.Begin(0x3D3D);
    out.Begin(0x4000);
    out.Text("Mesh");
    out.Begin(0x4100);
    auto vertexList = [&]() {
        out.Begin(0x4110);
        // The announced count is written separately from the `vertices` actually emitted, so the
        // two can disagree. HandMesh(100, 3, …) claims 100 and writes 3.
        out.U16(vertexCount);
        for (int v = 0; v < vertices; ++v) {
            // Vertex v lies at (v, 0, 0). Each vertex takes three floats, or 12 bytes.
            const float p[3] = {(float)v, 0, 0};
            out.Floats(p, 3);
        }
        out.End();
    };
    if (!facesFirst) vertexList();
    out.Begin(0x4120);
    // faceCount is written as announced, while only the entries of `faces` follow. Each face is
    // three corner words plus a zero flags word.
    out.U16(faceCount);
    for (const auto& face : faces) {
        for (uint16_t corner : face) out.U16(corner);
        out.U16(0);
    }
    out.End();
    // With facesFirst the face list precedes the vertex list, so no vertices exist yet when faces
    // are read.
    if (facesFirst) vertexList();
    out.End();
    out.End();
    out.End();
    out.End();
    return out.Data();
}

TEST(UntrustedInput, CountsPastTheirChunkAreCut) {
    // The file announces 100 vertices and 50 faces but holds 3 vertices (36 bytes) and 2 faces (16
    // bytes). The counts must shrink to what the chunks hold, on both the scene and the object.
    SCENE3DS* scene = LoadBytes(HandMesh(100, 3, 50, {{0, 1, 2}, {2, 1, 0}}));
    EXPECT_EQ(scene->vertexCount, 3u);
    EXPECT_EQ(scene->faceCount, 2u);
    EXPECT_EQ(scene->objects[0].vertexCount, 3u);
    EXPECT_EQ(scene->objects[0].faceCount, 2u);
    FreeScene(scene);
}

TEST(UntrustedInput, FaceCornerOutsideTheObjectsVerticesIsRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each case names a corner at or past the object's usable vertices. Corner 3 of vertices 0 to
    // 2; corner 2 when only 2 of 9 announced vertices are present; any corner before the vertex
    // list arrives.
    const Case cases[] = {
        {"index past the vertices", HandMesh(3, 3, 1, {{0, 3, 1}})},
        {"index past a cut vertex list", HandMesh(9, 2, 1, {{0, 1, 2}})},
        {"face list before the vertex list", HandMesh(3, 3, 1, {{0, 1, 2}}, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        EXPECT_FATAL_TEXT(LoadBytes(c.bytes), kBadFile, text);
        // The refusal text must carry the loader's prefix, a .3ds file name and the object name in
        // quotes.
        EXPECT_NE(text.find("[SYSMAIN::LoadFile] Can't open file:  "), std::string::npos) << text;
        EXPECT_NE(text.find(".3ds ("), std::string::npos) << text;  // names the file
        EXPECT_NE(text.find("'Mesh'"), std::string::npos) << text;
    }
}

TEST(UntrustedInput, FilesTooShortForAChunkAreRefused) {
    // All three sizes are below the six-byte chunk header of id and length. A size of 5 is one
    // byte short.
    for (size_t size : {0, 1, 5}) {
        std::string text;
        EXPECT_FATAL_TEXT(LoadBytes(std::vector<uint8_t>(size, 0x4D)), kBadFile, text);
        EXPECT_NE(text.find("shorter than a chunk header"), std::string::npos) << text;
    }
}

TEST(UntrustedInput, MoreThan255MaterialBlocksAreRefused) {
    W3DSSCENE d;
    d.materials.resize(255);
    // 255 blocks give 256 materials, because the scene holds one material more than the file's
    // blocks. The file's first material sits at index 1, as the round trip shows.
    SCENE3DS* scene = LoadScene(d);
    EXPECT_EQ(scene->materialCount, 256u);
    FreeScene(scene);
    d.materials.resize(256);
    std::string text;
    EXPECT_FATAL_TEXT(LoadScene(d), kBadFile, text);
    EXPECT_NE(text.find("256 material blocks"), std::string::npos) << text;
}

TEST(UntrustedInput, MoreThan8192NodesAreRefused) {
    W3DSSCENE d;
    d.meshes = {TriangleMesh("A")};
    // 8192 nodes are the most accepted. The 8193rd is refused below.
    d.nodes.assign(8192, Node(W3DS_OBJECT_NODE, "A"));
    SCENE3DS* scene = LoadScene(d);
    EXPECT_EQ(scene->nodeCount, 8192u);
    FreeScene(scene);
    d.nodes.push_back(Node(W3DS_OBJECT_NODE, "Missing"));  // counts even without element
    std::string text;
    EXPECT_FATAL_TEXT(LoadScene(d), kBadFile, text);
    EXPECT_NE(text.find("more than 8192 keyframer nodes"), std::string::npos) << text;
}

TEST(UntrustedInput, LongNamesAreCutTo63CharactersAndStillMatch) {
    const std::string longName(100, 'x');
    W3DSSCENE d;
    d.materials = {{longName}};
    // The material, mesh, group, camera (plus "C") and node (plus "tail") names all share their
    // first 63 characters. After cutting, the names are equal, and so the lookups between them
    // must still succeed.
    d.meshes = {TriangleMesh(longName)};
    d.meshes[0].groups = {{longName, {0}}};
    d.cameras.resize(1);
    d.cameras[0].name = longName + "C";
    W3DSNODE node = Node(W3DS_OBJECT_NODE, longName + "tail");
    node.position.keys = {W3DSVECTORKEY(0, 1, 2, 3)};
    d.nodes = {node};
    SCENE3DS* scene = LoadScene(d);
    EXPECT_EQ(std::string(scene->objects[0].name), longName.substr(0, 63));
    EXPECT_EQ(std::string(scene->materials[1].name), longName.substr(0, 63));
    EXPECT_EQ(std::string(scene->cameras[0].name), longName.substr(0, 63));
    // The face's material is found through the cut group name, landing on index 1, the file's only
    // material.
    EXPECT_EQ(scene->faces[0].material, &scene->materials[1]);
    EXPECT_NE(scene->objects[0].positionTrack, nullptr);  // the cut names are equal
    FreeScene(scene);
}

// A position track chunk: flags, two unused words, the announced key count,
// then `keys` keys (frame k * 10, value (k, k, k)), then `extra` bytes.
std::vector<uint8_t> FileWithTrack(uint32_t announced, int keys, int extra = 0,
                                   bool headerOnly = false) {
    CHUNKWRITER out;
    // The three End calls after the track's own End close the chunks BeginMeshWithOpenNode left
    // open.
    BeginMeshWithOpenNode(&out, "A");
    out.Begin(0xB020);
    out.U16(0);
    // With headerOnly the track chunk holds only the 2-byte flags word, too short for the rest of
    // the header.
    if (!headerOnly) {
        out.U32(0);
        out.U32(0);
        out.U32(announced);
        for (int k = 0; k < keys; ++k) {
            out.U32(10 * k);
            // A zero spline-flags word means no spline floats follow. Each key is therefore 4 + 2
            // + 12 = 18 bytes.
            out.U16(0);
            const float value[3] = {(float)k, (float)k, (float)k};
            out.Floats(value, 3);
        }
        // The extra bytes are fewer than 18 in every case, so they never complete a key.
        for (int b = 0; b < extra; ++b) out.Bytes("\x01", 1);
    }
    out.End();
    out.End();
    out.End();
    out.End();
    return out.Data();
}

TEST(UntrustedInput, TracksKeepOnlyTheKeysTheirChunkHolds) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int keys;  // 0: no track attached
    };
    // Expected key counts are the smaller of the announced count's low 16 bits and the whole keys
    // present. 65538 & 0xFFFF = 2; 7 or 9 trailing bytes add no key; announcing 0 drops the track
    // even with 2 keys present.
    const Case cases[] = {
        {"as announced", FileWithTrack(3, 3), 3},
        {"announces more than it holds", FileWithTrack(3, 2, 7), 2},
        {"announces 65536 + 2: only the low 16 bits count", FileWithTrack(65538, 2), 2},
        {"announces no keys", FileWithTrack(0, 2), 0},
        {"holds no whole key", FileWithTrack(5, 0, 9), 0},
        {"too short for the track header", FileWithTrack(0, 0, 0, true), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCENE3DS* scene = LoadBytes(c.bytes);
        POSTRACK* track = scene->objects[0].positionTrack;
        if (c.keys == 0) {
            EXPECT_EQ(track, nullptr);
        } else {
            ASSERT_NE(track, nullptr);
            EXPECT_EQ(track->m_KeyCount, c.keys);
        }
        FreeScene(scene);
    }
}

TEST(UntrustedInput, MappingShorterThanTheVerticesLeavesTheRestGenerated) {
    W3DSSCENE d;
    d.meshes = {TriangleMesh("A")};
    // Vertex 0's file mapping (0.25, 0.25) reads back with v flipped to 1 − 0.25 = 0.75. Vertex 1
    // has no entry and is marked unmapped.
    d.meshes[0].mapping = {{0.25f, 0.25f}};  // for vertex 0 only
    SCENE3DS* scene = LoadScene(d);
    const FACE& face = scene->faces[0];
    EXPECT_FLOAT_EQ(face.mapping[0][0], 0.25f);
    EXPECT_FLOAT_EQ(face.mapping[0][1], 0.75f);
    EXPECT_FLOAT_EQ(face.mapping[1][0], 0.5f);  // generated: normal (0, 1, 0)
    EXPECT_FLOAT_EQ(face.mapping[1][1], 1.0f);
    EXPECT_EQ(scene->vertices[1].unmapped, 1);
    FreeScene(scene);
}

TEST(UntrustedInput, ShortFixedChunksAreIgnoredOrReadAsFarAsTheyGo) {
    CHUNKWRITER out;
    out.Begin(0x4D4D);
    out.Begin(0x3D3D);
    out.Begin(0x4000);
    out.Text("Mesh");
    out.Begin(0x4100);
    out.Begin(0x4110);
    out.U16(1);
    const float p[3] = {1, 2, 3};
    out.Floats(p, 3);
    out.End();
    // The round trip writes a 12-float local frame. This 11-float one is ignored, so the vertex is
    // not moved by its origin (10, 20).
    out.Begin(0x4160);  // a local frame of 11 floats: ignored
    const float frame[11] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20};
    out.Floats(frame, 11);
    out.End();
    out.End();
    out.End();
    out.Begin(0x4000);
    out.Text("Cam");
    // Only three floats and one of the target's are present. The position is taken, while target.x
    // stays 0 rather than 9.
    out.Begin(0x4700);  // position and half a target
    out.Floats(p, 3);
    out.Float(9);
    out.End();
    out.End();
    out.End();
    out.Begin(0xB000);
    // The segment chunk holds only its start, so frameCount stays 0.
    out.Begin(0xB008);  // a segment without its end frame
    out.U32(0);
    out.End();
    out.End();
    out.End();
    SCENE3DS* scene = LoadBytes(out.Data());
    // The file's (1, 2, 3) reads as x = 1, y = 3: file z becomes scene y.
    EXPECT_EQ(scene->vertices[0].basePosition.x, 1);
    EXPECT_EQ(scene->vertices[0].basePosition.y, 3);
    EXPECT_EQ(scene->cameras[0].position.y, 3);
    EXPECT_EQ(scene->cameras[0].target.x, 0);
    EXPECT_EQ(scene->frameCount, 0);
    FreeScene(scene);
}

// Keys on one frame leave a segment of length 0: evaluating at that frame must
// not divide by it.
TEST(UntrustedInput, KeysOnOneFrameEvaluateToFiniteValues) {
    W3DSSCENE d;
    d.meshes = {TriangleMesh("A")};
    d.cameras.resize(1);
    d.cameras[0].name = "Cam";
    W3DSNODE object = Node(W3DS_OBJECT_NODE, "A");
    // Two position keys share frame 5, and so do the rotation, scale and fov keys. Frame 7 falls
    // in the 5-to-9 segment after that zero-length one.
    object.position.keys = {W3DSVECTORKEY(5, 0, 0, 0), W3DSVECTORKEY(5, 1, 1, 1),
                            W3DSVECTORKEY(9, 2, 2, 2)};
    object.rotation.keys = {W3DSROTKEY(5, 0, 0, 0, 1), W3DSROTKEY(5, 1, 0, 0, 1),
                            W3DSROTKEY(9, 1, 0, 0, 1)};
    object.scale.keys = {W3DSVECTORKEY(5, 1, 1, 1), W3DSVECTORKEY(5, 2, 2, 2)};
    W3DSNODE camera = Node(W3DS_CAMERA_NODE, "Cam");
    camera.fov.keys = {W3DSFLOATKEY(5, 40), W3DSFLOATKEY(5, 50)};
    d.nodes = {object, camera};
    SCENE3DS* scene = LoadPrepared(d);
    RENDERLIST list(1);
    for (float frame : {0.0f, 5.0f, 7.0f}) {
        list.Rewind();
        UpdateScene(scene, frame, &list);
        // Every matrix element must be finite, not NaN or infinite, at each frame.
        for (float element : scene->objects[0].matrix.m)
            EXPECT_TRUE(std::isfinite(element)) << "frame " << frame;
        EXPECT_TRUE(std::isfinite(scene->cameras[0].fov)) << "frame " << frame;
    }
    FreeScene(scene);
}

}  // namespace
