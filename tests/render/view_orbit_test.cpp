// The mouse moves the picture: the viewer's frames drawn in this program on the
// headless engine, before and after mouse messages, and read back.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "render/render_list.h"
#include "tests/scene/material_colours_fixture.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/headless_engine.h"
#include "tools/view/view.h"

namespace {

// An axis-aligned box of the given corners (file axes).
W3DSMESH Box(const std::string& name, std::array<float, 3> low, std::array<float, 3> high,
             const std::string& material) {
    // The box's eight corners come from the bits of i: bit 0 picks high or low x, bit 1 y and bit
    // 2 z, so vertex 5 (binary 101) is (high x, low y, high z).
    W3DSMESH box;
    box.name = name;
    for (int i = 0; i < 8; ++i)
        box.vertices.push_back({i & 1 ? high[0] : low[0], i & 2 ? high[1] : low[1], i & 4 ? high[2] : low[2]});
    // Each row lists the four corner indices of one side, and the loop below splits each into two
    // triangles, which makes the twelve faces that the single group then covers.
    const uint16_t quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                  {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& q : quads) {
        box.faces.push_back({q[0], q[1], q[2]});
        box.faces.push_back({q[0], q[2], q[3]});
    }
    // One group gives all twelve faces the named material; indices 0 to 11 follow the order in
    // which the faces were pushed.
    W3DSGROUP group{material, {}};
    for (uint16_t i = 0; i < 12; ++i) group.faces.push_back(i);
    box.groups = {group};
    return box;
}

// A 640x480 RGB frame read back from the back buffer, with counts and a mean position of its
// strongly red pixels.
struct PICTURE2 {
    std::vector<uint8_t> rgb;  // rows bottom first, as GL reads them
    bool Red(int x, int y) const {
        // GL stores the bottom row first, so window row y is stored row 479 - y; for example, the
        // top row y = 0 is the last row stored.
        const uint8_t* p = &rgb[((size_t)(479 - y) * 640 + x) * 3];
        // Red needs red above 120 with green and blue both below 60, so a grey pixel, whose
        // channels are equal, can never pass.
        return p[0] > 120 && p[1] < 60 && p[2] < 60;
    }
    // Mean x of the red pixels (the marker); -1 when there are none.
    double RedCentre() const {
        // The mean is taken over x only, because the tests move the marker sideways.
        double sum = 0;
        int count = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (Red(x, y)) sum += x, ++count;
        return count ? sum / count : -1;
    }
    // The number of red pixels, which the tests use as the marker's size on screen: nearer means
    // more pixels.
    size_t RedCount() const {
        size_t count = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) count += Red(x, y);
        return count;
    }
};

class ViewOrbit : public testing::Test {
protected:
    void SetUp() override {
        // The headless engine is started before any scene is loaded or prepared for the OpenGL
        // device.
        HeadlessEngine();
        // A grey block with a red marker on its front (the file's -y side),
        // seen by the free camera from its home, front, above and right.
        W3DSSCENE d;
        d.materials = {{"Grey"}, {"Red"}};
        // The marker spans y from -26 to -20, so it stands 6 units out from the block's -y face,
        // centred on it in x and z.
        d.meshes = {Box("Block", {-20, -20, -20}, {20, 20, 20}, "Grey"),
                    Box("Marker", {-5, -26, -5}, {5, -20, 5}, "Red")};
        // The two diffuse colours are added in the order of the materials above: grey (150, 150,
        // 150) for Block and red (230, 10, 10) for Marker.
        bytes = AddToMaterialBlocks(Write3DS(d), {DiffuseBytes(150, 150, 150), DiffuseBytes(230, 10, 10)});
        path = WriteTempFile(bytes);
        state.scene = Load3DS(path.c_str(), nullptr);
        PrepareScene(state.scene, DEVICE_OPENGL);
        // state.file keeps a pointer into path's characters, so path must outlive every use of
        // state; both are members of the fixture.
        state.file = path.c_str();
        state.colours = ReadMaterialColours(bytes.data(), bytes.size());
        // No camera is named and the scene has none, so the view starts on the free camera; the
        // home orbit is computed and applied after the cameras are chosen.
        ChooseCameras(&state, nullptr);
        state.home = HomeOrbit(state.scene, 0, LOOK_SHADED);
        SetOrbit(&state, state.home);
    }
    // The scene is freed and the temporary file removed after each test.
    void TearDown() override {
        FreeScene(state.scene);
        remove(path.c_str());
    }
    // Draws one frame and reads back all 640x480 pixels. glFinish waits for the drawing to end,
    // and a pack alignment of 1 keeps each 1920-byte row tightly packed in rgb.
    PICTURE2 Draw() {
        DrawViewFrame(&state, &list);
        PICTURE2 picture;
        picture.rgb.resize(640 * 480 * 3);
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb.data());
        return picture;
    }
    void Mouse(UINT message, WPARAM keys, int x, int y) {
        // x goes in the low word of lParam and y in the high word; every message sent through here
        // must be handled, or the test fails.
        EXPECT_TRUE(HandleViewMouse(&state, message, keys, MAKELPARAM((WORD)x, (WORD)y)));
    }

    std::vector<uint8_t> bytes;
    std::string path;
    VIEWSTATE state;
    RENDERLIST list;
};

TEST_F(ViewOrbit, DraggingRightTurnsTheNearSideRight) {
    PICTURE2 before = Draw();
    double start = before.RedCentre();
    // If no red pixel is found, RedCentre returns -1 and the test stops here.
    ASSERT_GT(start, 0) << "the marker is in sight";
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 300, 200);
    // A drag of 40 pixels to the right with the left button held.
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, 340, 200);
    Mouse(WM_LBUTTONUP, 0, 340, 200);
    double turned = Draw().RedCentre();
    // The marker's mean x must move more than 15 pixels toward the drag.
    EXPECT_GT(turned, start + 15) << "the marker follows the pointer";
}

TEST_F(ViewOrbit, PanningMovesTheSceneWithThePointerAndTheWheelBringsItCloser) {
    PICTURE2 before = Draw();
    double start = before.RedCentre();
    // The red count before panning is the size that the pan must keep and the wheel must grow.
    size_t size = before.RedCount();
    Mouse(WM_RBUTTONDOWN, MK_RBUTTON, 300, 200);
    Mouse(WM_MOUSEMOVE, MK_RBUTTON, 360, 200);
    Mouse(WM_RBUTTONUP, 0, 360, 200);
    PICTURE2 panned = Draw();
    // A 60-pixel right-button drag must move the marker about 60 pixels, within 12.
    EXPECT_NEAR(panned.RedCentre(), start + 60, 12);
    // The tolerance is a tenth of the starting count.
    EXPECT_NEAR((double)panned.RedCount(), (double)size, size * 0.1) << "no nearer, no farther";
    // Three notches toward the screen, with the signed delta in the high word of wParam; the
    // marker must then cover more than one and a half times as many pixels.
    Mouse(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)(3 * WHEEL_DELTA)), 300, 200);
    EXPECT_GT(Draw().RedCount(), size * 1.5);
}

}  // namespace
