// FatalError shows its text, shuts the device down and ends with exit code 0.
// These run in a child process (death tests), since the real path ends it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/sysmain.h"

namespace {

// A device that reports its shutdown on standard error, after the message box
// text (which headless message boxes print there too).
class ShutdownReporter : public SYSMAIN {
public:
    void Shutdown() override {
        fprintf(stderr, "<shutdown>\n");
        fflush(stderr);
    }
};

TEST(FatalErrorDeathTest, ShowsTheBoxThenShutsDownAndExitsWithZero) {
    ShutdownReporter device;
    EXPECT_EXIT(device.FatalError(4097, "x.3ds"), testing::ExitedWithCode(0),
                "Quillon Engine error\\.\\.\\.: \\[SYSMAIN::LoadFile\\] Can't open file:  "
                "x\\.3ds\n<shutdown>");
}

TEST(FatalErrorDeathTest, ExpandsAFormatDetail) {
    ShutdownReporter device;
    EXPECT_EXIT(device.FatalError(0, "  Can't do morphing with '%s' and '%s'", "A", "B"),
                testing::ExitedWithCode(0),
                "\\[\\?\\?\\?::\\?\\?\\?\\] UNKNOWN INTERNAL ERROR  Can't do morphing with 'A' "
                "and 'B'\n<shutdown>");
}

TEST(FatalErrorDeathTest, WithoutDetailShowsTheMessageAlone) {
    ShutdownReporter device;
    EXPECT_EXIT(device.FatalError(1), testing::ExitedWithCode(0),
                ": \\[\\?\\?\\?::\\?\\?\\?\\] UNKNOWN INTERNAL ERROR\n<shutdown>");
}

}  // namespace
