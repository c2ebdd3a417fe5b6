// What demo_capture writes: identical bytes for identical runs, the streams
// ffprobe sees, the music in step with the pictures, shots equal to the frames
// of a whole run, the larger size, the progress, and the ways a capture fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/capture/capture_fixtures.h"

namespace {

// A folder holding a QX.mp3 of `seconds` (a tone from 1 s on).
std::string FolderWithMusic(const std::string& name, double seconds = 4) {
    // The music file is named after the whole seconds, so every 4-second folder shares "music-4".
    // It is copied in as QX.mp3, the name the capture looks for in the folder it runs in.
    std::string folder = NewFolder(name);
    std::string music = MakeMusic("music-" + std::to_string((int)seconds), seconds, 1.0);
    EXPECT_FALSE(music.empty());
    EXPECT_EQ(system(("cp '" + music + "' '" + folder + "/QX.mp3'").c_str()), 0);
    return folder;
}

// Searches the raw bytes for the text anywhere in the file.
bool Contains(const std::vector<unsigned char>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// Gives -1 for a key ffprobe did not report, so a missing value fails a comparison with a real
// count or length instead of reading as 0.
double Number(const std::map<std::string, std::string>& values, const char* key) {
    auto found = values.find(key);
    return found == values.end() ? -1 : atof(found->second.c_str());
}

TEST(CaptureVideo, TwoCapturesOfTheSameRunAreTheSameBytes) {
    REQUIRE_LAME();
    std::string folder = FolderWithMusic("same-bytes");
    // Both runs use the same folder, interval and paced pattern and differ only in the output
    // name, so any difference in bytes comes from the capture itself.
    const std::string arguments = "-q --to 2 -o ";
    for (const char* name : {"one.mp4", "two.mp4"}) {
        CAPTURERUN run = RunProgram(PatternCapture(), folder, arguments + name, "QUILLON_PATTERN_PACED=1");
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    std::vector<unsigned char> one = FileBytes(folder + "/one.mp4"), two = FileBytes(folder + "/two.mp4");
    ASSERT_GT(one.size(), 1000u);
    EXPECT_TRUE(one == two) << "the two videos differ";
    // No version strings or dates of the tools that made it.
    EXPECT_FALSE(Contains(one, "x264"));
    EXPECT_FALSE(Contains(one, "Lavf"));
    EXPECT_FALSE(Contains(one, "Lavc"));
    // No working file named after the output with ".part" is left beside the finished video.
    EXPECT_FALSE(FileExists(folder + "/one.mp4.part"));
}

TEST(CaptureVideo, FfprobeSeesTheFramesTheRateAndMusicOfTheSameLength) {
    REQUIRE_LAME();
    REQUIRE_FFPROBE();
    struct Case {
        int fps;
        const char* interval;
        int frames;
        double seconds;
    } cases[] = {{30, "--to 3", 90, 3.0}, {60, "--from 0.5 --to 2", 90, 1.5}, {30, "", 0, 0}};
    for (Case& c : cases) {
        std::string folder = FolderWithMusic("probe-" + std::to_string(c.fps));
        if (c.frames == 0) {
            // By default the video lasts as long as the music: every frame time
            // before its end.
            double music = MusicSeconds(folder + "/QX.mp3");
            // For example, music that decodes to 4.01 s at 30 fps gives ceil(120.3) = 121 frames,
            // which last 121/30 = 4.033 s.
            c.frames = (int)std::ceil(music * c.fps);
            c.seconds = c.frames / (double)c.fps;
        }
        CAPTURERUN run = RunProgram(PatternCapture(), folder,
                                    std::string("-q --fps ") + std::to_string(c.fps) + " " + c.interval + " -o out.mp4");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        auto video = ProbeStream(folder + "/out.mp4", "v:0");
        auto audio = ProbeStream(folder + "/out.mp4", "a:0");
        SCOPED_TRACE(std::to_string(c.fps) + " fps " + c.interval);
        EXPECT_EQ(video["codec_name"], "h264");
        EXPECT_EQ(video["pix_fmt"], "yuv420p");
        EXPECT_EQ(video["width"], "640");
        EXPECT_EQ(video["height"], "480");
        EXPECT_EQ(video["r_frame_rate"], std::to_string(c.fps) + "/1");
        EXPECT_EQ(Number(video, "nb_read_frames"), c.frames);
        EXPECT_NEAR(Number(video, "duration"), c.seconds, 1e-3);
        EXPECT_NEAR(Number(video, "start_time"), 0, 1e-3);
        EXPECT_EQ(audio["codec_name"], "aac");
        // The audio may differ from the pictures by up to one frame time.
        EXPECT_NEAR(Number(audio, "duration"), c.seconds, 1.0 / c.fps);
        EXPECT_NEAR(Number(audio, "start_time"), 0, 1.0 / c.fps);
    }
}

TEST(CaptureVideo, TheMusicIsCutToThePicturesInterval) {
    REQUIRE_LAME();
    REQUIRE_FFPROBE();
    std::string folder = FolderWithMusic("music-cut");
    double onset = AudioOnset(folder + "/QX.mp3");
    // The source tone must sit at 1 s before the cut can be measured against it.
    ASSERT_NEAR(onset, 1.0, 0.01) << "the tone starts at 1 s in the music";
    for (double from : {0.0, 0.5, 0.8}) {
        char arguments[80];
        snprintf(arguments, sizeof arguments, "-q --from %g --to 3 -o cut.mp4", from);
        CAPTURERUN run = RunProgram(PatternCapture(), folder, arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The audio starts at --from, so the tone moves earlier by that much: with --from 0.8 it
        // is heard at about 0.2 s. The tolerance is one frame at the default 30 fps.
        EXPECT_NEAR(AudioOnset(folder + "/cut.mp4"), onset - from, 1.0 / 30) << "--from " << from;
    }
}

// The part run covers 2 s to 2.5 s, yet its shots at 2.5 s, 1.01 s and 0 s lie outside that
// interval. They must still match the whole run's frames 75 (2.5 × 30), 30 and 0, so shots are
// taken from a run that plays from the start. PNG frames are numbered by timeline frame, so the
// part run writes 60 to 74 only.
TEST(CaptureVideo, AShotIsTheFrameAWholeRunShowsAtThatTime) {
    // The paced pattern's position sums every FrameDelay since the start: a
    // capture that starts later still shows what a whole run shows.
    const std::string paced = "QUILLON_PATTERN_PACED=1";
    std::string whole = NewFolder("shots-whole");
    CAPTURERUN run = RunProgram(PatternCapture(), whole, "-q --to 3 --png frames -o whole.mp4", paced);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::string part = NewFolder("shots-part");
    run = RunProgram(PatternCapture(), part,
                     "-q --from 2 --to 2.5 --png frames -o part.mp4 --shot 2.5:late.png "
                     "--shot 1.01:between.png --shot 0:first.png",
                     paced);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    struct Case {
        std::string shot, frame;
    } cases[] = {
        {part + "/late.png", whole + "/frames/frame-000075.png"},     // past --to: the run goes on
        {part + "/between.png", whole + "/frames/frame-000030.png"},  // on screen from 1.0 s to 1.033 s
        {part + "/first.png", whole + "/frames/frame-000000.png"},
        {part + "/frames/frame-000060.png", whole + "/frames/frame-000060.png"},
        {part + "/frames/frame-000074.png", whole + "/frames/frame-000074.png"},
    };
    for (const Case& c : cases) {
        PICTURE shot = ReadPng(c.shot), frame = ReadPng(c.frame);
        ASSERT_EQ(shot.width, 640) << c.shot;
        EXPECT_TRUE(shot.rgb == frame.rgb) << c.shot << " differs from " << c.frame;
    }
    // The late shot is drawn for exactly 2.5 s, not for the last encoded frame.
    EXPECT_EQ(ReadPattern(ReadPng(part + "/late.png")).time, 2.5f);
    EXPECT_FALSE(FileExists(part + "/frames/frame-000059.png")) << "frames before --from are not encoded";
    EXPECT_FALSE(FileExists(part + "/frames/frame-000075.png")) << "nor frames from --to on";
}

TEST(CaptureVideo, ALargerSizeIsDrawnAtThatResolution) {
    std::string folder = NewFolder("size");
    for (const char* size : {"640x480", "1280x960"}) {
        CAPTURERUN run = RunProgram(PatternCapture(), folder,
                                    std::string("-q --to 0.5 --size ") + size + " --shot 0.4:" + size + ".png -o out.mp4");
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    // Both shots are taken at 0.4 s, one from each size.
    PICTURE small = ReadPng(folder + "/640x480.png"), large = ReadPng(folder + "/1280x960.png");
    ASSERT_EQ(large.width, 1280);
    ASSERT_EQ(large.height, 960);
    // The picture placed at window pixel (192, 400) of the 640 x 480 frame, 64
    // pixels wide, covers the same part of the larger frame, in its pixels.
    struct Case {
        // The white square covers pixels 192 to 255 across and 400 to 463 down in the small frame.
        // Each case tests a pixel just inside or just outside one edge. In the large frame a small
        // pixel becomes a 2 × 2 block, and both opposite corners of that block are checked.
        int x, y;
        bool white;
    } corners[] = {{192, 400, true}, {255, 463, true}, {191, 430, false}, {256, 430, false},
                   {220, 399, false}, {220, 464, false}};
    for (const Case& c : corners) {
        EXPECT_EQ(small.White(c.x, c.y), c.white) << c.x << "," << c.y;
        EXPECT_EQ(large.White(2 * c.x, 2 * c.y), c.white) << 2 * c.x << "," << 2 * c.y;
        EXPECT_EQ(large.White(2 * c.x + 1, 2 * c.y + 1), c.white) << 2 * c.x + 1 << "," << 2 * c.y + 1;
    }
    // The size changes only the resolution, not the frame time or the pattern's position.
    PATTERN a = ReadPattern(small), b = ReadPattern(large);
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.position, b.position);
    if (FfprobeAvailable()) {
        EXPECT_EQ(ProbeStream(folder + "/out.mp4", "v:0")["width"], "1280");
    }
}

TEST(CaptureVideo, ProgressIsPlainLinesInALogAndNothingWithQ) {
    std::string folder = NewFolder("progress");
    // Without -q, progress goes to stderr, ending at 30/30 frames for 1 s at 30 fps. The output is
    // captured rather than shown on a terminal, so the lines are written out plainly and never
    // rewritten with '\r'.
    CAPTURERUN run = RunProgram(PatternCapture(), folder, "--to 1 -o out.mp4");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("30/30 frames  1.0 s"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\r'), std::string::npos) << "no rewriting outside a terminal";
    run = RunProgram(PatternCapture(), folder, "-q --to 1 -o out.mp4");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("frames"), std::string::npos) << run.err;
}

TEST(CaptureVideo, WithoutTheMusicTheVideoIsSilentAndSaysSo) {
    std::string folder = NewFolder("no-music");
    // The new folder holds no QX.mp3, so the run goes on without music and warns about it.
    CAPTURERUN run = RunProgram(PatternCapture(), folder, "-q --to 1 -o out.mp4");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("warning: QX.mp3 is not there: the video has no sound"), std::string::npos)
        << run.err;
    if (!FfprobeAvailable()) return;
    EXPECT_TRUE(ProbeStream(folder + "/out.mp4", "a:0").empty()) << "no audio stream";
    // The silent video still holds every frame of the interval: 1 s × 30 fps.
    EXPECT_EQ(Number(ProbeStream(folder + "/out.mp4", "v:0"), "nb_read_frames"), 30);
}

// Exit status 1 is for failures while capturing and 2 for refused arguments or intervals. noFile
// names a path that must not exist afterwards; it is empty where no path can be checked. In the
// last case 1.01 × 30 = 30.3 and 1.02 × 30 = 30.6, so no whole frame falls in the interval.
TEST(CaptureVideo, FailuresEndWithAReasonAStatusAndNoVideo) {
    std::string folder = NewFolder("failures");
    struct Case {
        const char* arguments;
        const char* environment;
        int exitCode;
        const char* saying;
        const char* noFile;
    } cases[] = {
        {"-q --to 1 -o missing/out.mp4", "", 1, "cannot write 'missing/out.mp4'", "missing"},
        {"-q --to 1 -o /dev/null/out.mp4", "", 1, "cannot write '/dev/null/out.mp4'", ""},
        {"-q --to 1 -o out.mp4 --png /dev/null/frames", "", 1, "cannot make the folder", "out.mp4"},
        {"-q --to 1 -o out.mp4 --shot 0.5:/dev/null/x.png", "", 1, "cannot write '/dev/null/x.png'",
         "out.mp4"},
        {"-q --to 1 -o out.mp4", "QUILLON_PATTERN_CONTENT=absent.ork", 1, "Can't open file", "out.mp4"},
        {"-q --fps 0 -o out.mp4", "", 2, "--fps wants", "out.mp4"},
        {"-q --size 1280x720 -o out.mp4", "", 2, "4:3", "out.mp4"},
        {"-q --from 300 -o out.mp4", "", 2, "--from 300 is past the end of the music", "out.mp4"},
        {"-q --from 1.01 --to 1.02 -o out.mp4", "", 2, "no frame at 30 fps", "out.mp4"},
    };
    for (const Case& c : cases) {
        CAPTURERUN run = RunProgram(PatternCapture(), folder, c.arguments, c.environment);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.saying), std::string::npos) << c.arguments << "\n" << run.err;
        if (*c.noFile) {
            EXPECT_FALSE(FileExists(folder + "/" + c.noFile)) << c.arguments;
        }
        // No failure leaves the working ".part" file behind.
        EXPECT_FALSE(FileExists(folder + "/out.mp4.part")) << c.arguments;
    }
}

TEST(CaptureVideo, TheRealDemoCapturesFromTheFolderItRunsIn) {
    // QUILLON_BIN_DIR comes from the build. The demo is run in that folder so it finds its content
    // there, and the test is skipped when vexdata.ork is absent.
    std::string bin = QUILLON_BIN_DIR;
    if (!FileExists(bin + "/vexdata.ork")) GTEST_SKIP() << "no content beside the demo in " << bin;
    std::string out = NewFolder("real-demo") + "/demo.mp4";
    // The output path is absolute, into the scratch folder, and is quoted. The interval 1 s to 2 s
    // at 30 fps gives the 30 frames checked below.
    CAPTURERUN run = RunProgram(DemoCapture(), bin, "-q --from 1 --to 2 -o '" + out + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    if (FfprobeAvailable()) {
        EXPECT_EQ(Number(ProbeStream(out, "v:0"), "nb_read_frames"), 30);
    }
}

}  // namespace
