// DrawAnim on a headless 640 x 480 frame: which frame it draws, where, and how
// it copes with frames of another size.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "image/cvianim.h"
#include "tests/image/image_fixtures.h"
#include "tests/support/fatal_catcher.h"
#include "tests/support/headless_engine.h"

namespace {
typedef std::vector<uint8_t> BYTES;
typedef std::vector<std::pair<int, int>> POINTS;

const PIXEL kBlack = {0, 0, 0, 255}, kRed = {255, 0, 0, 255}, kGreen = {0, 255, 0, 255},
            kBlue = {0, 0, 255, 255}, kWhite = {255, 255, 255, 255};

// Gets the headless engine and arms CatchFatalErrors again on every call.
GLMAIN* Engine() {
    GLMAIN* engine = HeadlessEngine();
    CatchFatalErrors();
    return engine;
}

// Writes the frames as a CVI file under the given scratch name. Loads it through the engine, and
// the caller owns the returned animation.
CVIANIM* LoadFrames(const std::string& name, const std::vector<BYTES>& frames) {
    std::string path = ScratchPath(name);
    WriteBytes(path, BuildCvi(frames));
    return Engine()->LoadAnim(path.c_str(), nullptr);
}

void ClearFrame() {
    // The clear makes anything not drawn read as black. Texturing on and blending off make a drawn
    // pixel equal the frame's colour.
    glClearColor(0, 0, 0, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}

PIXEL FramePixel(int x, int y) {
    Rgba p = ReadPixel(x, y);
    // Alpha is forced to 255; Near compares only r, g and b.
    return {p.r, p.g, p.b, 255};
}

struct FrameCase {
    float frame;
    PIXEL expected;  // black: nothing drawn
};

TEST(DrawAnim, DrawsTheFrameTheNumberTruncatesTo) {
    REQUIRE_TOOL("cjpeg");
    GLMAIN* engine = Engine();
    std::unique_ptr<CVIANIM> anim(LoadFrames(
        "four.cvi", {SolidJpeg(16, 16, kRed), SolidJpeg(16, 16, kGreen), SolidJpeg(16, 16, kBlue),
                     SolidJpeg(16, 16, kWhite)}));
    // The number is truncated toward zero: 2.9 gives frame 2 (blue) and 0.99 gives frame 0. -1.5
    // and NaN both land on frame 0 (red). 1e9 is past the last frame and draws nothing.
    const FrameCase cases[] = {
        {2.9f, kBlue}, {-1.5f, kRed}, {0.99f, kRed}, {3.0f, kWhite},
        {3.5f, kBlack},  // N - 0.5: past the last frame
        {1e9f, kBlack}, {NAN, kRed},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame);
        ClearFrame();
        engine->DrawAnim(anim.get(), c.frame, 0, 0);
        // (8, 8) is the middle of a 16 x 16 frame drawn at the origin.
        EXPECT_TRUE(Near(FramePixel(8, 8), c.expected, kJpegTolerance));
    }
}

struct ExtentCase {
    const char* what;
    int width, height;
    float scaleX, scaleY, x, y;
    POINTS inside, outside;
};

// 256 pixels are 1.0666667 across and 0.8 down; one pixel 1/320 and 1/240.
TEST(DrawAnim, QuadCoversTheFramesExtentAtItsPosition) {
    REQUIRE_TOOL("cjpeg");
    GLMAIN* engine = Engine();
    // In each case the inside points sit on the drawn edges and the outside points one pixel past
    // them. For 64 x 48 at (100, 50), (163, 97) is inside, while x 99 or 164 and y 49 or 98 are
    // outside.
    const ExtentCase cases[] = {
        {"256 x 192 at scale 1 covers 341 x 192 pixels", 256, 192, 1, 1, 0, 0,
         {{0, 0}, {340, 191}, {340, 0}, {0, 191}}, {{342, 0}, {0, 192}, {342, 192}}},
        {"256 x 256 at 2.7 x 2.6 covers the whole frame", 256, 256, 2.7f, 2.6f, 0, 0,
         {{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}}, {}},
        {"64 x 48 at (100, 50)", 64, 48, 1, 1, 100, 50, {{100, 50}, {163, 97}},
         {{99, 50}, {100, 49}, {164, 60}, {110, 98}}},
    };
    for (const ExtentCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes a fresh file at the same scratch path and loads it anew.
        std::unique_ptr<CVIANIM> anim(
            LoadFrames("extent.cvi", {SolidJpeg(c.width, c.height, kWhite)}));
        anim->m_ScaleX = c.scaleX;
        anim->m_ScaleY = c.scaleY;
        ClearFrame();
        engine->DrawAnim(anim.get(), 0, c.x, c.y);
        for (auto xy : c.inside)
            EXPECT_TRUE(Near(FramePixel(xy.first, xy.second), kWhite, kJpegTolerance))
                << xy.first << ", " << xy.second;
        for (auto xy : c.outside)
            EXPECT_TRUE(Near(FramePixel(xy.first, xy.second), kBlack, 0))
                << xy.first << ", " << xy.second;
    }
}

// Frame 0 is 16 x 16; a larger frame is cut to that, a smaller one leaves the
// rest of the previous frame in place. Nothing is read or written outside the
// decoded pictures or the frame buffer.
TEST(DrawAnim, ClipsFramesOfAnotherSizeToFrameZeros) {
    REQUIRE_TOOL("cjpeg");
    GLMAIN* engine = Engine();
    std::unique_ptr<CVIANIM> anim(LoadFrames(
        "mixed.cvi", {SolidJpeg(16, 16, kRed), SolidJpeg(32, 32, kGreen), SolidJpeg(8, 8, kBlue)}));
    ClearFrame();
    engine->DrawAnim(anim.get(), 1, 0, 0);
    // Frame 1 is 32 x 32 green, but only frame 0's 16 x 16 is shown, so (20, 20) stays black.
    EXPECT_TRUE(Near(FramePixel(14, 14), kGreen, kJpegTolerance));
    EXPECT_TRUE(Near(FramePixel(20, 20), kBlack, 0));
    ClearFrame();
    engine->DrawAnim(anim.get(), 2, 0, 0);
    EXPECT_TRUE(Near(FramePixel(3, 3), kBlue, kJpegTolerance));
    // The frame buffer was cleared, so the green at (13, 13) can only come from the texture kept
    // from frame 1. The 8 x 8 blue frame replaced just its own corner.
    EXPECT_TRUE(Near(FramePixel(13, 13), kGreen, kJpegTolerance));
}

TEST(DrawAnim, LeavesNoTextureBehind) {
    REQUIRE_TOOL("cjpeg");
    GLMAIN* engine = Engine();
    std::unique_ptr<CVIANIM> anim(LoadFrames("one.cvi", {SolidJpeg(8, 8, kRed)}));
    ClearFrame();
    engine->DrawAnim(anim.get(), 0, 0, 0);
    // The texture name stays recorded on the animation, yet GL no longer knows it as a texture
    // after the draw.
    EXPECT_NE(anim->m_Texture, 0);
    EXPECT_FALSE(glIsTexture((GLuint)anim->m_Texture));
}
}  // namespace
