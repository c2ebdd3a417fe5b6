// DrawScene read back from the frame: scenes written with the 3DS writer and seen
// by a camera at a known place, so that where every object lands follows from
// the camera's projection by hand.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/glmain.h"
#include "render/draw_scene.h"
#include "render/render_list.h"
#include "render/update_scene.h"
#include "tests/render/draw_test_support.h"
#include "tests/support/headless_engine.h"

namespace {

const COLOUR kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 255}, kWhite = {255, 255, 255};

// A camera at the file's (0, -100, 0) looking along the file's +y, which is the
// scene's +z: eye coordinates are the scene's plus 100 in z.
W3DSCAMERA FrontCamera(float lens) {
    W3DSCAMERA camera;
    camera.name = "Front";
    camera.position[0] = 0, camera.position[1] = -100, camera.position[2] = 0;
    camera.target[0] = 0, camera.target[1] = 0, camera.target[2] = 0;
    camera.lens = lens;
    return camera;
}

// A 40 x 30 quad upright in the scene's z = 0 plane, x from 10 to 50 and y
// (the file's z) from 5 to 35, mapped with a whole picture.
W3DSSCENE PictureQuad(float lens) {
    W3DSSCENE d;
    d.materials = {W3DSMATERIAL("Picture", "picture.tga")};
    W3DSMESH quad;
    quad.name = "Quad";
    quad.vertices = {{10, 0, 5}, {50, 0, 5}, {50, 0, 35}, {10, 0, 35}};
    quad.faces = {{0, 1, 2}, {0, 2, 3}};
    quad.mapping = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad.groups = {{"Picture", {0, 1}}};
    d.meshes = {quad};
    d.cameras = {FrontCamera(lens)};
    return d;
}

void DrawFrame(SCENE3DS* scene, CAMERA* camera, float frame = 0) {
    RENDERLIST list;
    ResetFrame();
    UpdateScene(scene, frame, &list);
    DrawScene(camera, &list, scene);
}

struct QuadCase {
    const char* what;
    float lens, fovAddition;
};

TEST(DrawScenePicture, TexturedQuadCoversTheProjectedRectangle) {
    // The fov addition is added to the camera's fov: 60 + 30 draws as 90.
    for (const QuadCase& c : {QuadCase{"fov 90", 90, 0}, QuadCase{"fov 60 plus 30", 60, 30}}) {
        SCOPED_TRACE(c.what);
        SCENE3DS* scene = LoadForDrawing(PictureQuad(c.lens));
        scene->materials[1].texture = (int32_t)QuadrantTexture(64, kRed, kGreen, kBlue, kWhite);
        scene->drawSettings.fovAddition = c.fovAddition;
        DrawFrame(scene, &scene->cameras[0]);
        FRAME frame;
        SCREENPOINT lowLeft = Project(90, 10, 5, 100), highRight = Project(90, 50, 35, 100);
        ExpectLitRectangle(frame, lowLeft.x, highRight.x, highRight.y, lowLeft.y);
        // The picture stands upright: its top-left quadrant at the quad's top left.
        float midX = (lowLeft.x + highRight.x) / 2, midY = (lowLeft.y + highRight.y) / 2;
        float quarterX = (highRight.x - lowLeft.x) / 4, quarterY = (lowLeft.y - highRight.y) / 4;
        EXPECT_TRUE(SameColour(frame.At(int(midX - quarterX), int(midY - quarterY)), kRed));
        EXPECT_TRUE(SameColour(frame.At(int(midX + quarterX), int(midY - quarterY)), kGreen));
        EXPECT_TRUE(SameColour(frame.At(int(midX - quarterX), int(midY + quarterY)), kBlue));
        EXPECT_TRUE(SameColour(frame.At(int(midX + quarterX), int(midY + quarterY)), kWhite));
        FreeScene(scene);
    }
}

// The dummy turns a quarter about the file's z, scales by the file's (2, 3, 4)
// and moves to the file's (10, 20, 30); its child sits at the file's (1, 2, 3)
// in the dummy's frame. Composed, a child point (x, y, z) in scene axes lands at
// (2z + 14, 4y + 42, -3x + 17).
TEST(DrawScenePicture, MeshUnderARotatedScaledDummyLandsWhereTheComposedMatrixPutsIt) {
    W3DSSCENE d;
    W3DSMESH child;
    child.name = "Child";
    // The scene's (0, y, z) square, y and z from 0 to 5, written in file axes.
    child.vertices = {{0, 0, 0}, {0, 5, 0}, {0, 5, 5}, {0, 0, 5}};
    child.faces = {{0, 1, 2}, {0, 2, 3}};
    d.meshes = {child};
    W3DSNODE dummy;
    dummy.name = "$$$DUMMY";
    dummy.instance = "Parent";
    dummy.rotation.keys = {W3DSROTKEY(0, 1.5707964f, 0, 0, 1)};
    dummy.scale.keys = {W3DSVECTORKEY(0, 2, 3, 4)};
    dummy.position.keys = {W3DSVECTORKEY(0, 10, 20, 30)};
    W3DSNODE node;
    node.name = "Child";
    node.parent = 0;
    node.position.keys = {W3DSVECTORKEY(0, 1, 2, 3)};
    d.nodes = {dummy, node};
    // Eye at the scene's (0, 50, -100), looking along +z.
    W3DSCAMERA camera = FrontCamera(90);
    camera.position[2] = camera.target[2] = 50;
    d.cameras = {camera};
    SCENE3DS* scene = LoadForDrawing(d);
    DrawFrame(scene, &scene->cameras[0]);
    FRAME frame;
    // World x from 14 to 24, y from 42 to 62, z 17: eye (x, y - 50, z + 100).
    SCREENPOINT lowLeft = Project(90, 14, -8, 117), highRight = Project(90, 24, 12, 117);
    ExpectLitRectangle(frame, lowLeft.x, highRight.x, highRight.y, lowLeft.y);
    FreeScene(scene);
}

// The offset raises eye and target alike: the picture moves down, unturned. A
// camera without tracks keeps what each DrawScene added, so it adds up.
TEST(DrawScenePicture, CameraOffsetShiftsTheViewAndAccumulatesOnACameraWithoutTracks) {
    SCENE3DS* scene = LoadForDrawing(PictureQuad(90));
    scene->materials[1].texture = (int32_t)SolidTexture(kWhite);
    scene->drawSettings.cameraOffset = {0, 10, 0};
    CAMERA* camera = &scene->cameras[0];
    for (int frames = 1; frames <= 2; ++frames) {
        SCOPED_TRACE(frames);
        DrawFrame(scene, camera, (float)frames);
        float raised = 10.0f * frames;
        EXPECT_FLOAT_EQ(camera->position.y, raised);
        EXPECT_FLOAT_EQ(camera->target.y, raised);
        EXPECT_FLOAT_EQ(HeadlessEngine()->m_Camera->eye[1], raised);
        FRAME frame;
        SCREENPOINT lowLeft = Project(90, 10, 5 - raised, 100);
        SCREENPOINT highRight = Project(90, 50, 35 - raised, 100);
        ExpectLitRectangle(frame, lowLeft.x, highRight.x, highRight.y, lowLeft.y);
    }
    FreeScene(scene);
}

}  // namespace
