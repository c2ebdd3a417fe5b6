// demo_capture's command line: what it accepts, what it refuses and why, and
// the progress line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/capture/capture.h"
#include "tools/capture/progress.h"

namespace {

// Prepends "demo_capture" as argv[0] and passes pointers into the strings of the by-value copy, so
// the pointers stay valid for the whole call and point at writable characters.
CAPTUREPARSE Parse(std::vector<std::string> words, CAPTUREOPTIONS* options, std::string* problem) {
    words.insert(words.begin(), "demo_capture");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(&word[0]);
    return ParseCaptureArguments((int)argv.size(), argv.data(), options, problem);
}

TEST(CaptureOptions, DefaultsWriteTheWholeDemoAt30Fps) {
    CAPTUREOPTIONS options;
    std::string problem;
    // No arguments at all must still parse, giving the defaults checked below.
    ASSERT_EQ(Parse({}, &options, &problem), CAPTURE_PARSE_OK);
    EXPECT_EQ(options.output, "demo.mp4");
    EXPECT_EQ(options.fps, 30);
    EXPECT_EQ(options.from, 0);
    EXPECT_LT(options.to, 0);  // the end of the music
    EXPECT_EQ(options.width, 640);
    EXPECT_EQ(options.height, 480);
    EXPECT_FALSE(options.quiet);
}

TEST(CaptureOptions, EveryOptionIsTaken) {
    CAPTUREOPTIONS options;
    std::string problem;
    // Each option appears once, with "--shot" twice; "out/x.MP4" is accepted although "demo.avi"
    // is refused below, so the .mp4 ending is matched without regard to case here.
    ASSERT_EQ(Parse({"-o", "out/x.MP4", "--fps", "60", "--from", "12.5", "--to", "20", "--crf", "0",
                     "--shot", "13:a.png", "--shot", "0.5:dir/b:c.png", "--png", "frames",
                     "--size", "1280x960", "-q", "--stats"},
                    &options, &problem),
              CAPTURE_PARSE_OK)
        << problem;
    EXPECT_EQ(options.output, "out/x.MP4");
    EXPECT_EQ(options.fps, 60);
    EXPECT_DOUBLE_EQ(options.from, 12.5);
    EXPECT_DOUBLE_EQ(options.to, 20);
    EXPECT_EQ(options.crf, 0);
    ASSERT_EQ(options.shots.size(), 2u);
    EXPECT_DOUBLE_EQ(options.shots[0].seconds, 13);
    EXPECT_EQ(options.shots[0].path, "a.png");
    EXPECT_EQ(options.shots[1].path, "dir/b:c.png");  // split at the first colon
    EXPECT_EQ(options.pngFolder, "frames");
    EXPECT_EQ(options.width, 1280);
    EXPECT_EQ(options.height, 960);
    EXPECT_TRUE(options.quiet);
    EXPECT_TRUE(options.stats);
}

TEST(CaptureOptions, HelpStopsTheParsingWhereItStands) {
    CAPTUREOPTIONS options;
    std::string problem;
    // Options are read in order: "--fps 0" fails before "--help" is reached, while after "--help"
    // nothing more is read, so the unknown "--bogus" that follows causes no error.
    EXPECT_EQ(Parse({"--fps", "0", "--help"}, &options, &problem), CAPTURE_PARSE_ERROR);
    EXPECT_EQ(Parse({"--fps", "30", "--help", "--bogus"}, &options, &problem), CAPTURE_PARSE_HELP);
    EXPECT_NE(std::string(CAPTURE_USAGE).find("Timing:"), std::string::npos);
}

// Each case pairs the arguments with a piece of the reason expected in the problem text. "29.97"
// shows the rate must be a whole number, and "--to" equal to "--from" is refused like an earlier
// one. "642x482" is refused because 642 × 3 = 1926 while 482 × 4 = 1928. "10240x7680" is exactly
// 4:3 but still gets the "4:3" message.
TEST(CaptureOptions, BadValuesAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> words;
        const char* saying;
    } cases[] = {
        {{"--fps", "0"}, "--fps wants"},
        {{"--fps", "241"}, "--fps wants"},
        {{"--fps", "29.97"}, "--fps wants"},
        {{"--from", "-1"}, "--from wants"},
        {{"--to", "abc"}, "--to wants"},
        {{"--to", "inf"}, "--to wants"},
        {{"--from", "5", "--to", "3"}, "--to must come after --from"},
        {{"--from", "5", "--to", "5"}, "--to must come after --from"},
        {{"--crf", "52"}, "--crf wants"},
        {{"-o", "demo.avi"}, "ending in .mp4"},
        {{"-o", ".mp4"}, "ending in .mp4"},
        {{"--shot", "12"}, "SECONDS:FILE.png"},
        {{"--shot", "x:a.png"}, "SECONDS:FILE.png"},
        {{"--shot", "3:"}, "SECONDS:FILE.png"},
        {{"--size", "1280x720"}, "4:3"},
        {{"--size", "642x482"}, "4:3"},
        {{"--size", "10240x7680"}, "4:3"},
        {{"--size", "1280x960x2"}, "4:3"},
        {{"--png", ""}, "--png wants"},
        {{"--to"}, "--to needs a value"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"film.mp4"}, "unexpected argument film.mp4"},
    };
    for (const Case& c : cases) {
        CAPTUREOPTIONS options;
        std::string problem;
        // c.words[0] names the failing case in the test output.
        EXPECT_EQ(Parse(c.words, &options, &problem), CAPTURE_PARSE_ERROR) << c.words[0];
        EXPECT_NE(problem.find(c.saying), std::string::npos) << c.words[0] << ": " << problem;
    }
}

TEST(CaptureProgress, TheLineTellsFramesTimeSpeedAndTimeLeft) {
    PROGRESSFIGURES figures;
    figures.framesDone = 1500;
    figures.framesTotal = 7500;
    figures.timeline = 50;
    figures.timelineEnd = 250;
    figures.wallSeconds = 20;  // 2.5 times real time: 200 s of timeline take 80 s
    // The bar has 24 cells and 1500/7500 of 24 is 4.8, shown as 4 filled cells. Speed is timeline
    // over wall time, 50/20 = 2.50x.
    EXPECT_EQ(ProgressLine(figures), "[####--------------------] 1500/7500 frames  50.0 s  2.50x  1:20 left");
    // With no wall time yet there is no speed, so the time left is shown as "-:--".
    figures.wallSeconds = 0;
    EXPECT_NE(ProgressLine(figures).find("-:-- left"), std::string::npos);
    figures.framesDone = 7500;
    figures.timeline = 250;
    figures.wallSeconds = 500;
    // Finished: the bar is full, 250/500 gives 0.50x, and nothing is left.
    EXPECT_EQ(ProgressLine(figures), "[########################] 7500/7500 frames  250.0 s  0.50x  0:00 left");
}

}  // namespace
