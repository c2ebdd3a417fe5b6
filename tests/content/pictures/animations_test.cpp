// The generated animations read back through the engine: LoadAnim takes them,
// every frame decodes at frame 0's size, drawn at the demo's scale a frame
// covers the whole window, the explosion ends dark so it starts over cleanly,
// the frames move, and painting them again gives the same bytes.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "image/cvianim.h"
#include "image/image.h"
#include "tests/image/image_fixtures.h"
#include "tests/support/fatal_catcher.h"
#include "tests/support/headless_engine.h"
#include "tools/content/animations/animations.h"
#include "tools/content/animations/frames.h"
#include "tools/cvi/cvi_reader.h"
#include "tools/cvi/cvi_writer.h"

namespace {
typedef std::vector<uint8_t> BYTES;

std::unique_ptr<IMAGE> DecodeFrame(const BYTES& file, uint32_t index) {
    CVIFRAMESPAN span = CviFrameSpan(file, index);
    BYTES frame(file.begin() + span.offset, file.begin() + span.offset + span.size);
    FILEBUFFER view = ViewOf(frame);
    return std::unique_ptr<IMAGE>(IMAGE::LoadJPG(&view, "frame"));
}

double MeanLuma(const IMAGE& image) {
    double sum = 0;
    for (int y = 0; y < image.m_Height; ++y)
        for (int x = 0; x < image.m_Width; ++x) {
            PIXEL p = PixelOf(image, x, y);
            sum += 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
        }
    return sum / (image.m_Width * image.m_Height);
}

double MeanDifference(const IMAGE& a, const IMAGE& b) {
    double sum = 0;
    for (int i = 0; i < a.m_Width * a.m_Height * 3; ++i) sum += std::abs(a.m_Pixels[i] - b.m_Pixels[i]);
    return sum / (a.m_Width * a.m_Height * 3);
}

// The brightest luma in the part of the frame drawn over the window's upper
// two thirds (320 rows of 1.95 window pixels per frame row).
int BrightestInUpperTwoThirds(const IMAGE& frame) {
    int brightest = 0;
    for (int y = 0; y < (int)(320 / kAnimPixelDown); ++y)
        for (int x = 0; x < frame.m_Width; ++x) {
            PIXEL p = PixelOf(frame, x, y);
            brightest = std::max(brightest, (299 * p.r + 587 * p.g + 114 * p.b) / 1000);
        }
    return brightest;
}

struct PLAYED {
    const char* name;
    uint32_t frames;
    paint::CANVAS (*paint)(int);
};

void CheckLoadsAndDecodes(const PLAYED& played, const BYTES& file) {
    ASSERT_EQ(CviLayoutProblem(file), nullptr);
    ASSERT_EQ(CviFrameCount(file), played.frames);
    std::string path = ScratchPath(played.name);
    WriteBytes(path, file);
    CatchFatalErrors();
    std::unique_ptr<CVIANIM> anim(HeadlessEngine()->LoadAnim(path.c_str(), nullptr));
    EXPECT_EQ(anim->m_Width, ANIM_FRAME_WIDTH);
    EXPECT_EQ(anim->m_Height, ANIM_FRAME_HEIGHT);
    EXPECT_EQ(anim->m_LastFrame, (int32_t)played.frames - 1);

    std::unique_ptr<IMAGE> previous;
    int still = 0;
    for (uint32_t i = 0; i < played.frames; ++i) {
        std::unique_ptr<IMAGE> frame = DecodeFrame(file, i);
        ASSERT_EQ(frame->m_Width, ANIM_FRAME_WIDTH) << "frame " << i;
        ASSERT_EQ(frame->m_Height, ANIM_FRAME_HEIGHT) << "frame " << i;
        // Frames with something on them must move (the explosion's last ones
        // fade through black and may not).
        if (previous && MeanLuma(*frame) > 4.0 && MeanDifference(*previous, *frame) < 0.2) ++still;
        previous = std::move(frame);
    }
    EXPECT_LE(still, 2) << "frames that do not move";
}

void CheckSameBytesAgain(const PLAYED& played, const BYTES& file) {
    for (uint32_t i : {0u, played.frames / 3, played.frames - 1}) {
        SCOPED_TRACE(i);
        BYTES again = EncodeJpeg(FrameFromScreen(played.paint((int)i)), kAnimJpegQuality);
        CVIFRAMESPAN span = CviFrameSpan(file, i);
        EXPECT_TRUE(BYTES(file.begin() + span.offset, file.begin() + span.offset + span.size) == again);
    }
}

// The effects draw their animations at (0, 0) with scale 2.7 x 2.6 over a frame
// they do not clear otherwise: any pixel the frame misses would show the
// clear colour.
TEST(Animations, AFrameCoversTheWholeWindowAtTheDemosScale) {
    for (const PLAYED& played : {PLAYED{"explode_two.cvi", 2, PaintExplosionFrame},
                                 PLAYED{"launch_two.cvi", 2, PaintLaunchFrame}}) {
        SCOPED_TRACE(played.name);
        std::vector<BYTES> jpegs = {EncodeJpeg(FrameFromScreen(played.paint(12)), kAnimJpegQuality),
                                    EncodeJpeg(FrameFromScreen(played.paint(30)), kAnimJpegQuality)};
        BYTES file;
        std::string problem;
        ASSERT_TRUE(BuildCviFile(jpegs, CVIRATE{}, &file, &problem)) << problem;
        std::string path = ScratchPath(played.name);
        WriteBytes(path, file);
        CatchFatalErrors();
        GLMAIN* engine = HeadlessEngine();
        std::unique_ptr<CVIANIM> anim(engine->LoadAnim(path.c_str(), nullptr));
        anim->m_ScaleX = 2.7f;
        anim->m_ScaleY = 2.6f;
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_BLEND);
        glDisable(GL_FOG);
        glEnable(GL_TEXTURE_2D);
        engine->DrawAnim(anim.get(), 1.0f, 0, 0);
        for (int y : {0, 1, 240, 478, 479})
            for (int x : {0, 1, 320, 638, 639}) {
                Rgba p = ReadPixel(x, y);
                EXPECT_FALSE(p.r < 8 && p.g < 8 && p.b > 240) << "clear colour at " << x << ", " << y;
            }
    }
}

TEST(Animations, ExplosionPlaysAndEndsDarkToStartOverCleanly) {
    const PLAYED played{"explode.cvi", EXPLOSION_FRAMES, PaintExplosionFrame};
    BYTES file = MakeExplosion();
    CheckLoadsAndDecodes(played, file);
    CheckSameBytesAgain(played, file);
    double first = MeanLuma(*DecodeFrame(file, 0)), peak = MeanLuma(*DecodeFrame(file, 12)),
           last = MeanLuma(*DecodeFrame(file, EXPLOSION_FRAMES - 1));
    EXPECT_GT(first, 3.0) << "it opens on the flash";
    EXPECT_GT(peak, 25.0) << "the fireball fills the picture";
    EXPECT_LT(last, 2.0) << "dark at the end, so that the restart is a cut from black";
}

TEST(Animations, LaunchPlaysAndTheRocketLeavesThePicture) {
    const PLAYED played{"launch.cvi", LAUNCH_FRAMES, PaintLaunchFrame};
    BYTES file = MakeLaunch();
    CheckLoadsAndDecodes(played, file);
    CheckSameBytesAgain(played, file);
    // The rocket's lit body and its flame are the brightest things in the
    // picture; at the start they stand in the upper two thirds of the window,
    // at the end they have left it.
    EXPECT_GT(BrightestInUpperTwoThirds(*DecodeFrame(file, 0)), 220);
    EXPECT_LT(BrightestInUpperTwoThirds(*DecodeFrame(file, LAUNCH_FRAMES - 1)), 180);
}
}  // namespace
