// Start-up as the entry point runs it, in child processes (death tests): a
// member missing from the archive ends the program with the loader's fatal
// error, exit code 0 and the display mode restored; Escape pressed while the
// effects load ends the program as soon as the frame loop starts, before any
// frame of the timeline is drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo/setup.h"
#include "engine/glmain.h"
#include "platform/platform.h"
#include "tests/demo/demo_content.h"

namespace {

// The entry point's steps up to the content set-up, on the given display mode.
void OpenEngine(bool fullscreen) {
    CreateDevice(DEVICE_OPENGL);
    g_Engine->InitWindow("Quillon engine", 640, 480, 16, fullscreen);
    g_Engine->CreatContext();
    g_Engine->InitGL();
    g_Engine->Clear();
}

void ReportDisplayAtExit() {
    fprintf(stderr, "<exit: fullscreen mode %s>\n",
            platform::FullscreenModeActive() ? "still active" : "restored");
}

// Runs in the child: the demo's set-up on content without one member.
void StartWithout(const std::string& folder) {
    if (chdir(folder.c_str()) != 0) exit(3);
    OpenEngine(true);
    if (!platform::FullscreenModeActive()) exit(4);
    atexit(ReportDisplayAtExit);
    SetupDemo();
    exit(5);  // not reached: the set-up must fail
}

class MissingMember : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(MissingMember, EndsWithTheLoadersFatalErrorAndTheDisplayRestored) {
    std::string folder = DemoContentFolder({GetParam(), false});
    std::string expected = std::string("Quillon Engine error\\.\\.\\.: \\[SYSMAIN::LoadFile\\] ") +
                           "Can't extract from data file:  " + GetParam() +
                           "\n(.|\n)*<exit: fullscreen mode restored>";
    EXPECT_EXIT(StartWithout(folder), testing::ExitedWithCode(0), expected);
}

// The first member each loader reads, and one from the last effect.
INSTANTIATE_TEST_SUITE_P(Members, MissingMember,
                         testing::Values("fscreen.jpg", "city.3ds", "city01.tga", "explode.cvi",
                                         "target2.tga", "man_wat.jpg", "ribka.3ds", "qx.jpg"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!isalnum((unsigned char)c)) c = '_';
                             return name;
                         });

// The loading picture's present is the first frame: Escape typed right after it
// waits in the queue while every effect loads.
void EscapeWhileLoading(const std::string& folder) {
    if (chdir(folder.c_str()) != 0) exit(3);
    setenv("QUILLON_ESCAPE_AFTER_FRAMES", "1", 1);
    OpenEngine(false);
    SetupDemo();
    unsigned long presented = platform::SwapCount();
    fprintf(stderr, "<loaded: %d entries, %lu frame presented>\n", (int)g_Engine->m_EntryCount,
            presented);
    g_Engine->StartTimer();
    g_Engine->Run();
    fprintf(stderr, "<frame loop ended after %lu more frames>\n", platform::SwapCount() - presented);
    exit(0);
}

TEST(EscapeDuringLoading, TakesEffectWhenTheFrameLoopStarts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string folder = DemoContentFolder({"", false});
    EXPECT_EXIT(EscapeWhileLoading(folder), testing::ExitedWithCode(0),
                "<loaded: 11 entries, 1 frame presented>\n"
                "<frame loop ended after 0 more frames>\n");
}

}  // namespace
