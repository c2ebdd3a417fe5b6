// The 3DS writer round trip: every chunk kind written by the writer comes back
// through Load3DS as the same data (vectors in scene axes, float and rotation
// track frames rebased), spline parameters, loop flags and morph keys included.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "anim/track.h"
#include "scene/scene.h"
#include "tests/scene/scene_fixture.h"

namespace {

W3DSSPLINE Spline(float tension, float continuity, float bias, float easeTo, float easeFrom,
                  uint16_t extra = 0) {
    W3DSSPLINE s;
    // extra goes to extraFlags. The round trip expects the reader to skip the floats those bits
    // add.
    s.tension = tension, s.continuity = continuity, s.bias = bias;
    s.easeTo = easeTo, s.easeFrom = easeFrom, s.extraFlags = extra;
    return s;
}

template <class KEY>
void ExpectSpline(const KEY& key, const W3DSSPLINE& s) {
    EXPECT_FLOAT_EQ(key.tension, s.tension);
    EXPECT_FLOAT_EQ(key.continuity, s.continuity);
    EXPECT_FLOAT_EQ(key.bias, s.bias);
    EXPECT_FLOAT_EQ(key.easeTo, s.easeTo);
    EXPECT_FLOAT_EQ(key.easeFrom, s.easeFrom);
}

W3DSSCENE FullScene() {
    W3DSSCENE d;
    // The last two fields set twoSided and wire, per EditorChunks. Wire's empty texture name loads
    // as a null textureMap.
    d.materials = {{"Stone", "STONE.JPG", true, false}, {"Wire", "", false, true}};
    W3DSMESH mesh = TriangleMesh("Rock", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 1}});
    mesh.faces = {{0, 1, 2, 3}, {2, 3, 0, 8}};
    // Groups are listed Wire first, yet faces still get the material of their own group's name,
    // not the group's position.
    mesh.groups = {{"Wire", {1}}, {"Stone", {0}}};
    mesh.mapping = {{0, 0.25f}, {0.5f, 0.5f}, {1, 0.75f}, {0.125f, 1}};
    mesh.hasLocalFrame = true;
    // The identity rotation leaves the axes alone, so vertices lose only the origin (1, 2, 3): (4,
    // 5, 6) becomes (3, 3, 3).
    const float frame[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3};
    std::copy(frame, frame + 12, mesh.localFrame);
    W3DSMESH target = TriangleMesh("Target", {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}});
    d.meshes = {mesh, target};
    W3DSCAMERA camera;
    camera.name = "Eye";
    // bank 30 loads as roll 30 × 0.017453292 radians, and lens 50 loads as fov 50.
    camera.position[0] = 10, camera.target[2] = -5, camera.bank = 30, camera.lens = 50;
    W3DSLIGHT omni;
    omni.name = "Bulb";
    omni.position[2] = 7;
    // Green 0.2 loads as 0.2 × 255 = 51.
    omni.colour[1] = 0.2f;
    W3DSLIGHT spot;
    spot.name = "Beam";
    spot.spot = true;
    spot.target[1] = 3, spot.hotspot = 15, spot.falloff = 25;
    d.cameras = {camera};
    d.lights = {omni, spot};

    W3DSNODE dummy = Node(W3DS_OBJECT_NODE, "$$$DUMMY");
    dummy.instance = "Rig";
    dummy.hasPivot = true;
    // The pivot (1, 2, 3) loads negated with y and z swapped as (−1, −3, −2). Rock's (−1, 0.5, 2)
    // gives pivot.y −2 the same way.
    dummy.pivot[0] = 1, dummy.pivot[1] = 2, dummy.pivot[2] = 3;
    dummy.rotation.flags = 3;
    // Frames 5, 15, 25, 35 are rebased to 0 to 30 with m_FirstFrame 5. Key 1's angle −1 about file
    // z loads as angle 1 about scene −y.
    dummy.rotation.keys = {W3DSROTKEY(5, 0, 0, 0, 1, Spline(0.5f, 0, 0, 0, 0)),
                           W3DSROTKEY(15, -1, 0, 0, 1), W3DSROTKEY(25, 2, 1, 0, 0),
                           W3DSROTKEY(35, 0.5f, 0, 1, 0)};
    W3DSNODE rock = Node(W3DS_OBJECT_NODE, "Rock", 0);
    rock.hasPivot = true;
    rock.pivot[0] = -1, rock.pivot[1] = 0.5f, rock.pivot[2] = 2;
    rock.position.flags = 2;
    rock.position.keys = {W3DSVECTORKEY(0, 1, 2, 3, Spline(0.25f, -0.5f, 0.75f, 0.1f, 0.9f)),
                          W3DSVECTORKEY(20, 4, 5, 6, Spline(0, 0, 0, 0, 0, 0x0080))};
    rock.scale.keys = {W3DSVECTORKEY(0, 1, 2, 3)};
    rock.morph.keys = {W3DSMORPHKEY(0, "Rock"),
                       W3DSMORPHKEY(10, "Target", Spline(0, 0, 0, 0.5f, 0.5f)),
                       W3DSMORPHKEY(20, std::string(80, 'T'))};
    W3DSNODE eye = Node(W3DS_CAMERA_NODE, "Eye");
    eye.position.keys = {W3DSVECTORKEY(0, 1, 1, 1)};
    // The fov keys at frames 10 and 110 rebase to 0 and 100. The first key's continuity of 1 must
    // come back.
    eye.fov.keys = {W3DSFLOATKEY(10, 45, Spline(0, 1, 0, 0, 0)), W3DSFLOATKEY(110, 90)};
    eye.roll.flags = 3;
    eye.roll.keys = {W3DSFLOATKEY(0, 0), W3DSFLOATKEY(50, 10), W3DSFLOATKEY(100, 0)};
    W3DSNODE eyeTarget = Node(W3DS_CAMERA_TARGET_NODE, "Eye");
    // The target key's file z −5 becomes scene y −5 on the camera's targetTrack.
    eyeTarget.position.keys = {W3DSVECTORKEY(0, 0, 0, -5)};
    W3DSNODE bulb = Node(W3DS_OMNI_LIGHT_NODE, "Bulb");
    bulb.position.keys = {W3DSVECTORKEY(0, 0, 0, 7)};
    // The file's (0.1, 0.2, 0.3) loads as (r, b, g), so value.y is 0.3.
    bulb.colour.keys = {W3DSVECTORKEY(0, 0.1f, 0.2f, 0.3f)};
    W3DSNODE beam = Node(W3DS_SPOT_LIGHT_NODE, "Beam");
    beam.position.keys = {W3DSVECTORKEY(0, 0, 0, 0)};
    beam.roll.keys = {W3DSFLOATKEY(0, 3)};
    beam.colour.keys = {W3DSVECTORKEY(0, 1, 0, 0)};
    beam.hotspot.keys = {W3DSFLOATKEY(0, 15)};
    beam.falloff.keys = {W3DSFLOATKEY(0, 25)};
    W3DSNODE beamTarget = Node(W3DS_LIGHT_TARGET_NODE, "Beam");
    beamTarget.position.keys = {W3DSVECTORKEY(0, 0, 3, 0)};
    d.nodes = {dummy, rock, eye, eyeTarget, bulb, beam, beamTarget};
    d.hasSegment = true;
    // The segment 5 to 120 gives frameCount 120 − 5 + 1 = 116.
    d.segmentStart = 5;
    d.segmentEnd = 120;
    return d;
}

TEST(WriterRoundTrip, EditorChunks) {
    SCENE3DS* scene = LoadScene(FullScene());
    // Two file materials give three, since the file's materials start at index 1.
    ASSERT_EQ(scene->materialCount, 3u);
    EXPECT_STREQ(scene->materials[1].name, "Stone");
    EXPECT_STREQ(scene->materials[1].textureMap, "STONE.JPG");
    EXPECT_EQ(scene->materials[1].twoSided, 1);
    EXPECT_EQ(scene->materials[2].wire, 1);
    EXPECT_EQ(scene->materials[2].textureMap, nullptr);

    ASSERT_EQ(scene->objectCount, 2u);
    const OBJECT& rock = scene->objects[0];
    ASSERT_EQ(rock.vertexCount, 4u);
    ASSERT_EQ(rock.faceCount, 2u);
    // (4, 5, 6) minus the frame's origin (1, 2, 3), in scene axes.
    EXPECT_FLOAT_EQ(rock.vertices[1].basePosition.x, 3);
    EXPECT_FLOAT_EQ(rock.vertices[1].basePosition.y, 3);
    EXPECT_FLOAT_EQ(rock.vertices[1].basePosition.z, 3);
    EXPECT_EQ(rock.faces[1].cornerIndex[0], 2u);
    EXPECT_EQ(rock.faces[1].flags, 8u);
    // Stone's group holds face 0 and Wire's holds face 1, whatever order the groups were listed
    // in.
    EXPECT_EQ(rock.faces[0].material, &scene->materials[1]);
    EXPECT_EQ(rock.faces[1].material, &scene->materials[2]);
    // Face 1, corners 2, 3, 0: mapping (1, 0.75), (0.125, 1), (0, 0.25), v flipped.
    EXPECT_FLOAT_EQ(rock.faces[1].mapping[0][1], 0.25f);
    EXPECT_FLOAT_EQ(rock.faces[1].mapping[1][0], 0.125f);
    EXPECT_FLOAT_EQ(rock.faces[1].mapping[2][1], 0.75f);

    const CAMERA& eye = scene->cameras[0];
    EXPECT_STREQ(eye.name, "Eye");
    EXPECT_FLOAT_EQ(eye.position.x, 10);
    EXPECT_FLOAT_EQ(eye.target.y, -5);
    EXPECT_FLOAT_EQ(eye.roll, 30 * 0.017453292f);
    EXPECT_FLOAT_EQ(eye.fov, 50);
    const LIGHT& bulb = scene->lights[0];
    EXPECT_EQ(bulb.spot, 0);
    EXPECT_FLOAT_EQ(bulb.position.y, 7);
    EXPECT_EQ(bulb.colour[1], 51);
    const LIGHT& beam = scene->lights[1];
    EXPECT_EQ(beam.spot, 1);
    EXPECT_FLOAT_EQ(beam.target.z, 3);
    EXPECT_FLOAT_EQ(beam.hotspot, 15);
    EXPECT_FLOAT_EQ(beam.falloff, 25);
    FreeScene(scene);
}

TEST(WriterRoundTrip, NodesPivotsParentsAndSegment) {
    SCENE3DS* scene = LoadPrepared(FullScene());
    EXPECT_EQ(scene->frameCount, 116);
    ASSERT_EQ(scene->nodeCount, 7u);
    ASSERT_EQ(scene->dummyCount, 1u);
    // The dummy loads as an object node, and omni and spot lights share one kind.
    const int32_t kinds[] = {NODE_OBJECT, NODE_OBJECT, NODE_CAMERA, NODE_CAMERA_TARGET,
                             NODE_LIGHT,  NODE_LIGHT,  NODE_LIGHT_TARGET};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(scene->nodes[i].kind, kinds[i]) << i;
    EXPECT_STREQ(scene->dummies[0].name, "Rig");
    // The rock's node has the dummy's node as its parent, and the object records parent id 0.
    EXPECT_EQ(scene->nodes[1].parent, &scene->nodes[0]);
    EXPECT_EQ(scene->objects[0].parentId, 0);
    EXPECT_FLOAT_EQ(scene->dummies[0].pivot.x, -1);
    EXPECT_FLOAT_EQ(scene->dummies[0].pivot.y, -3);
    EXPECT_FLOAT_EQ(scene->dummies[0].pivot.z, -2);
    EXPECT_FLOAT_EQ(scene->objects[0].pivot.y, -2);
    FreeScene(scene);
}

TEST(WriterRoundTrip, PositionTrackWithEverySplineParameterAndRepeatFlag) {
    SCENE3DS* scene = LoadScene(FullScene());
    const POSTRACK* track = scene->objects[0].positionTrack;
    ASSERT_NE(track, nullptr);
    // The position track keeps flags 2, and its frames are not rebased: the second key stays at
    // 20.
    EXPECT_EQ(track->m_Flags, 2);
    ASSERT_EQ(track->m_KeyCount, 2);
    EXPECT_FLOAT_EQ(track->m_Keys[1].frame, 20);
    ExpectSpline(track->m_Keys[0], Spline(0.25f, -0.5f, 0.75f, 0.1f, 0.9f));
    // The second key carries a float for bit 7, skipped: its value still reads right.
    ExpectSpline(track->m_Keys[1], W3DSSPLINE());
    EXPECT_FLOAT_EQ(track->m_Keys[1].value.x, 4);
    EXPECT_FLOAT_EQ(track->m_Keys[1].value.y, 6);
    EXPECT_FLOAT_EQ(track->m_Keys[1].value.z, 5);
    const POSTRACK* scale = scene->objects[0].scaleTrack;
    ASSERT_NE(scale, nullptr);
    EXPECT_FLOAT_EQ(scale->m_Keys[0].value.y, 3);
    FreeScene(scene);
}

TEST(WriterRoundTrip, RotationTrackWithLoopFlagsAndRebasedFrames) {
    SCENE3DS* scene = LoadScene(FullScene());
    const ROTTRACK* track = scene->dummies[0].rotationTrack;
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->m_Flags, 3);
    ASSERT_EQ(track->m_KeyCount, 4);
    EXPECT_FLOAT_EQ(track->m_FirstFrame, 5);
    const float frames[] = {0, 10, 20, 30};
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(track->m_Keys[k].frame, frames[k]) << k;
    EXPECT_FLOAT_EQ(track->m_Keys[0].tension, 0.5f);
    // A negative angle is held positive about the negated axis, in scene axes.
    EXPECT_FLOAT_EQ(track->m_Keys[1].angle, 1);
    EXPECT_FLOAT_EQ(track->m_Keys[1].axis.y, -1);
    // The file axis (0, 1, 0) becomes scene z.
    EXPECT_FLOAT_EQ(track->m_Keys[3].axis.z, 1);
    FreeScene(scene);
}

TEST(WriterRoundTrip, FloatTracksOfCamerasAndLights) {
    SCENE3DS* scene = LoadScene(FullScene());
    const CAMERA& eye = scene->cameras[0];
    ASSERT_NE(eye.fovTrack, nullptr);
    EXPECT_FLOAT_EQ(eye.fovTrack->m_Keys[1].frame, 100);  // 110 rebased to the first key
    EXPECT_FLOAT_EQ(eye.fovTrack->m_Keys[1].value, 90);
    EXPECT_FLOAT_EQ(eye.fovTrack->m_Keys[0].continuity, 1);
    ASSERT_NE(eye.rollTrack, nullptr);
    EXPECT_EQ(eye.rollTrack->m_Flags, 3);
    EXPECT_EQ(eye.rollTrack->m_KeyCount, 3);
    ASSERT_NE(eye.positionTrack, nullptr);
    ASSERT_NE(eye.targetTrack, nullptr);
    // The camera target node's position feeds the camera's targetTrack.
    EXPECT_FLOAT_EQ(eye.targetTrack->m_Keys[0].value.y, -5);
    const LIGHT& bulb = scene->lights[0];
    ASSERT_NE(bulb.colourTrack, nullptr);
    EXPECT_FLOAT_EQ(bulb.colourTrack->m_Keys[0].value.y, 0.3f);  // (r, b, g)
    const LIGHT& beam = scene->lights[1];
    ASSERT_NE(beam.rollTrack, nullptr);
    ASSERT_NE(beam.hotspotTrack, nullptr);
    ASSERT_NE(beam.falloffTrack, nullptr);
    ASSERT_NE(beam.targetTrack, nullptr);
    EXPECT_FLOAT_EQ(beam.hotspotTrack->m_Keys[0].value, 15);
    EXPECT_FLOAT_EQ(beam.falloffTrack->m_Keys[0].value, 25);
    // The beam target's file y 3 appears as scene z.
    EXPECT_FLOAT_EQ(beam.targetTrack->m_Keys[0].value.z, 3);
    FreeScene(scene);
}

TEST(WriterRoundTrip, MorphKeysKeepTheirWholeNames) {
    SCENE3DS* scene = LoadScene(FullScene());
    const MORPHTRACK* track = scene->objects[0].morphTrack;
    ASSERT_NE(track, nullptr);
    // The morph track keeps all three keys. The first key names the rock's own mesh.
    ASSERT_EQ(track->m_KeyCount, 3);
    EXPECT_STREQ(track->m_Keys[0].name, "Rock");
    EXPECT_STREQ(track->m_Keys[1].name, "Target");
    EXPECT_EQ(std::string(track->m_Keys[2].name), std::string(80, 'T'));
    EXPECT_FLOAT_EQ(track->m_Keys[1].easeTo, 0.5f);
    EXPECT_FLOAT_EQ(track->m_Keys[1].easeFrom, 0.5f);
    FreeScene(scene);
}

// Spline flags 0x0005 carry tension then bias; with bit 7 a third float follows
// and is skipped; frame numbers count modulo 65536.
TEST(WriterRoundTrip, SplineFlagSkippingAndFrameWrap) {
    struct Case {
        const char* what;
        uint32_t frame;
        W3DSSPLINE spline;
        float heldFrame, tension, bias;
    };
    const Case cases[] = {
        {"flags 0x0005", 3, Spline(0.5f, 0, -0.25f, 0, 0), 3, 0.5f, -0.25f},
        {"flags 0x0085", 3, Spline(0.5f, 0, -0.25f, 0, 0, 0x0080), 3, 0.5f, -0.25f},
        {"every skipped bit", 7, Spline(0, 0, 0, 0, 0, 0xFFE0), 7, 0, 0},
        {"frame 65546", 65546, Spline(0, 0, 0, 0, 0), 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        W3DSSCENE d;
        d.meshes = {TriangleMesh("A")};
        W3DSNODE node = Node(W3DS_OBJECT_NODE, "A");
        node.position.keys = {W3DSVECTORKEY(c.frame, 1, 2, 3, c.spline),
                              W3DSVECTORKEY(70000, 4, 5, 6)};
        d.nodes = {node};
        SCENE3DS* scene = LoadScene(d);
        const POSTRACK* track = scene->objects[0].positionTrack;
        ASSERT_NE(track, nullptr);
        ASSERT_EQ(track->m_KeyCount, 2);
        EXPECT_FLOAT_EQ(track->m_Keys[0].frame, c.heldFrame);
        EXPECT_FLOAT_EQ(track->m_Keys[0].tension, c.tension);
        EXPECT_FLOAT_EQ(track->m_Keys[0].bias, c.bias);
        // The file's z of 3 must land in scene y, showing the skipped floats did not shift the
        // value.
        EXPECT_FLOAT_EQ(track->m_Keys[0].value.y, 3);
        // 70000 wraps to 4464 and is not rebased onto the first key.
        EXPECT_FLOAT_EQ(track->m_Keys[1].frame, 70000 - 65536);
        EXPECT_FLOAT_EQ(track->m_Keys[1].value.z, 5);
        FreeScene(scene);
    }
}

}  // namespace
