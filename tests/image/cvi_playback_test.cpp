// The whole road of an animation: JPEG frames from cjpeg, a CVI file from the
// cvi tool, LoadAnim, and DrawAnim read back from a headless frame.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "image/cvianim.h"
#include "tests/image/image_fixtures.h"
#include "tests/support/fatal_catcher.h"
#include "tests/support/headless_engine.h"

namespace {
const int kFrames = 20;

PIXEL FrameColour(int frame) {
    // Red rises and green falls by 12 per frame, and blue alternates between 200 and 40. Frame 0
    // is (10, 240, 40) and frame 1 is (22, 228, 200), 184 apart in Distance, far beyond JPEG
    // error.
    return {10 + 12 * frame, 240 - 12 * frame, frame % 2 ? 200 : 40, 255};
}

// Sum of absolute channel differences, ignoring alpha.
int Distance(PIXEL a, PIXEL b) { return abs(a.r - b.r) + abs(a.g - b.g) + abs(a.b - b.b); }

// The frame whose colour is nearest to what was drawn.
int NearestFrame(PIXEL drawn) {
    int nearest = 0;
    // The strict < means a tie keeps the lower frame.
    for (int frame = 1; frame < kFrames; ++frame)
        if (Distance(drawn, FrameColour(frame)) < Distance(drawn, FrameColour(nearest)))
            nearest = frame;
    return nearest;
}

TEST(CviPlayback, TwentyFramesMadeByTheToolPlayApart) {
    REQUIRE_TOOL("cjpeg");
    GLMAIN* engine = HeadlessEngine();
    CatchFatalErrors();
    std::string command = std::string(QUILLON_BIN_DIR) + "/cvi make --rate 25 ";
    std::string output = ScratchPath("twenty.cvi");
    // The output comes first, then the twenty frames in order. Each path is single-quoted for the
    // shell.
    command += "'" + output + "'";
    for (int frame = 0; frame < kFrames; ++frame) {
        std::string path = ScratchPath("frame" + std::to_string(frame) + ".jpg");
        WriteBytes(path, SolidJpeg(64, 48, FrameColour(frame)));
        command += " '" + path + "'";
    }
    ASSERT_EQ(system((command + " >/dev/null").c_str()), 0) << command;

    std::vector<uint8_t> file = ReadBytes(output);
    // 32 bytes must exist before bytes 0..27 are read below.
    ASSERT_GE(file.size(), 32u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "QCVI");
    // Read as little-endian words these are 1, 64, 48, 25, 1, 0. The first five match the version,
    // the 64 x 48 size and the 25/1 rate that cvi info prints in that form.
    const uint8_t header[] = {1, 0, 0, 0, 64, 0, 0, 0, 48, 0, 0, 0, 25, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 4, file.begin() + 28),
              std::vector<uint8_t>(header, header + sizeof header));

    std::unique_ptr<CVIANIM> anim(engine->LoadAnim(output.c_str(), nullptr));
    EXPECT_EQ(anim->m_LastFrame, kFrames - 1);
    EXPECT_EQ(anim->m_Width, 64);
    EXPECT_EQ(anim->m_Height, 48);
    anim->m_ScaleX = 2.7f;
    anim->m_ScaleY = 2.6f;
    for (int frame = 0; frame < kFrames; ++frame) {
        // Each frame is cleared first, so a missed draw reads black. Blending is off, so the read
        // pixel is the texture colour.
        glClearColor(0, 0, 0, 0.5f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        engine->DrawAnim(anim.get(), (float)frame, 0, 0);
        Rgba drawn = ReadPixel(80, 60);
        // Failing this means DrawAnim showed a different frame than the number passed, for example
        // a stale one.
        EXPECT_EQ(NearestFrame({drawn.r, drawn.g, drawn.b, 255}), frame);
    }
}
}  // namespace
