// demo_capture on the real demo: its effects, schedule and music with the small
// test content of the demo's tests (tests/demo/demo_content.h), run in the
// content's folder as the demo runs beside its files.
#include <gtest/gtest.h>

#include <string>

#include "tests/capture/capture_fixtures.h"
#include "tests/demo/demo_content.h"

namespace {

bool Black(const PICTURE& picture, int x, int y) {
    const uint8_t* p = &picture.rgb[((size_t)y * picture.width + x) * 3];
    return p[0] < 8 && p[1] < 8 && p[2] < 8;
}

TEST(CaptureDemo, TheDemoAcrossAnEffectsEndAndTheGapAfterIt) {
    std::string content = DemoContentFolder();
    std::string out = NewFolder("demo");
    // CITYEFFECT ends at 33.7; from 33.7 to 33.8 the frame is only cleared.
    CAPTURERUN run = RunProgram(DemoCapture(), content,
                                "-q --from 33.5 --to 34 --png '" + out + "/frames' -o '" + out +
                                    "/demo.mp4' --shot 33.75:'" + out + "/gap.png' --shot 33.6:'" + out +
                                    "/city.png'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    PICTURE gap = ReadPng(out + "/gap.png"), city = ReadPng(out + "/city.png");
    ASSERT_EQ(gap.width, 640);
    ASSERT_EQ(city.width, 640);
    EXPECT_TRUE(Black(gap, 320, 240) && Black(gap, 10, 10) && Black(gap, 630, 470));
    EXPECT_FALSE(Black(city, 320, 240)) << "the city's plate fills the middle";
    // The shot at 33.6 is frame 1008 of the video's frames.
    EXPECT_TRUE(ReadPng(out + "/frames/frame-001008.png").rgb == city.rgb);
    if (FfprobeAvailable()) {
        EXPECT_EQ(ProbeStream(out + "/demo.mp4", "v:0")["nb_read_frames"], "15");
        EXPECT_EQ(ProbeStream(out + "/demo.mp4", "a:0")["codec_name"], CanMakeMusic() ? "aac" : "");
    }
}

}  // namespace
