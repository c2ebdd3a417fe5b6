// The cvi tool's refusals, its listing and the frames written back.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/image/image_fixtures.h"

namespace {
typedef std::vector<uint8_t> BYTES;

// exitCode stays -1 when popen fails or the tool ends without exiting normally, for example by a
// signal.
struct RUN {
    int exitCode;
    std::string output;
};

// Runs the tool with the arguments (already quoted), collecting standard output
// and standard error.
RUN RunCvi(const std::string& arguments) {
    // 2>&1 routes standard error into the pipe, so refusals land in output. pclose returns the
    // wait status, which WIFEXITED and WEXITSTATUS decode.
    std::string command = std::string(QUILLON_BIN_DIR) + "/cvi " + arguments + " 2>&1";
    RUN run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char block[4096];
    size_t got;
    while ((got = fread(block, 1, sizeof block, pipe)) > 0) run.output.append(block, got);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Writes the bytes to the scratch folder and returns the path already single-quoted for the shell
// command.
std::string Frame(const std::string& name, const BYTES& bytes) {
    std::string path = ScratchPath(name);
    WriteBytes(path, bytes);
    return "'" + path + "'";
}

bool Exists(const std::string& path) {
    // Existence is tested by opening for reading, so an unreadable file counts as absent.
    FILE* file = fopen(path.c_str(), "rb");
    if (file) fclose(file);
    return file != nullptr;
}

struct RefusalCase {
    const char* what;
    std::string arguments;  // after "make OUT"
    int exitCode;
    const char* says;
};

TEST(CviTool, MakeRefusesFramesTheEngineCouldNotPlay) {
    REQUIRE_TOOL("cjpeg");
    BYTES small = SolidJpeg(16, 16, {255, 0, 0, 255});
    std::string first = Frame("first.jpg", small);
    // Bad frames are expected to exit 1. A usage error, such as make with no frames, exits 2. Each
    // says-text need only appear somewhere in the combined output.
    const RefusalCase cases[] = {
        {"frames of different sizes", first + " " + Frame("eight.jpg", SolidJpeg(8, 8, {0, 0, 0, 255})),
         1, "but the first frame is 16 x 16"},
        {"a frame wider than 256", Frame("wide.jpg", SolidJpeg(257, 8, {0, 0, 0, 255})), 1,
         "at most 256 x 256"},
        {"a truncated frame", Frame("cut.jpg", BYTES(small.begin(), small.end() - 40)), 1,
         "Premature end of JPEG file"},
        {"not a JPEG", Frame("text.jpg", BYTES{'t', 'e', 'x', 't'}), 1, "Not a JPEG file"},
        {"a missing frame", "'" + ScratchPath("missing.jpg") + "'", 1, "No such file"},
        {"no frames", "", 2, "usage"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string output = ScratchPath("refused.cvi");
        // Removing the old output first lets Exists prove that this refusal wrote nothing.
        remove(output.c_str());
        RUN run = RunCvi("make '" + output + "' " + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_FALSE(Exists(output));
    }
    // A rate of 0 is refused like a usage error, with exit code 2.
    RUN badRate = RunCvi("make --rate 0 '" + ScratchPath("rate.cvi") + "' " + first);
    EXPECT_EQ(badRate.exitCode, 2) << badRate.output;
}

TEST(CviTool, InfoListsFramesAndRefusesWhatTheEngineWould) {
    REQUIRE_TOOL("cjpeg");
    BYTES frame = SolidJpeg(24, 16, {0, 0, 255, 255});
    std::string made = ScratchPath("listed.cvi");
    RUN make = RunCvi("make --rate 30000/1001 '" + made + "' " + Frame("a.jpg", frame) + " " +
                      Frame("b.jpg", frame));
    ASSERT_EQ(make.exitCode, 0) << make.output;
    RUN info = RunCvi("info '" + made + "'");
    EXPECT_EQ(info.exitCode, 0) << info.output;
    EXPECT_NE(info.output.find("QCVI version 1, 24 x 16 pixels, 30000/1001 frames per second"),
              std::string::npos)
        << info.output;
    EXPECT_NE(info.output.find("frames:  2"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("size:    24 x 16 pixels"), std::string::npos) << info.output;
    // 30000/1001 is 29.97 per second, and 2 frames last 2 / 29.97 = 0.0667 s, printed as 0.07.
    EXPECT_NE(info.output.find("rate:    29.97 frames per second (30000/1001), 2 frames last 0.07 s"),
              std::string::npos) << info.output;

    // A file from elsewhere: the header is not ours, which is fine.
    std::string foreign = Frame("foreign.cvi", BuildCvi({frame}));
    RUN foreignInfo = RunCvi("info " + foreign);
    EXPECT_EQ(foreignInfo.exitCode, 0) << foreignInfo.output;
    EXPECT_NE(foreignInfo.output.find("not written by cvi"), std::string::npos);
    EXPECT_NE(foreignInfo.output.find("rate:    not recorded"), std::string::npos);

    BYTES cut = BuildCvi({frame});
    // Dropping the last byte leaves the only frame one byte short of its recorded size, so info
    // exits 1.
    cut.resize(cut.size() - 1);
    RUN cutInfo = RunCvi("info " + Frame("cut.cvi", cut));
    EXPECT_EQ(cutInfo.exitCode, 1) << cutInfo.output;
    EXPECT_NE(cutInfo.output.find("frames run past the end of the file"), std::string::npos);
}
// cvi x gives back the very JPEG streams cvi make stored, and with --png the
// same pictures decoded; it overwrites nothing unless told to.
TEST(CviTool, ExtractWritesTheFramesBack) {
    REQUIRE_TOOL("cjpeg");
    std::vector<BYTES> frames = {SolidJpeg(32, 24, {255, 0, 0, 255}), SolidJpeg(32, 24, {0, 255, 0, 255}),
                                 SolidJpeg(32, 24, {0, 0, 255, 255})};
    std::string made = ScratchPath("roundtrip.cvi");
    std::string arguments = "make --rate 12 '" + made + "'";
    // Inputs are in0.jpg to in2.jpg, passed in order after the output.
    for (size_t i = 0; i < frames.size(); i++) arguments += " " + Frame("in" + std::to_string(i) + ".jpg", frames[i]);
    ASSERT_EQ(RunCvi(arguments).exitCode, 0);

    std::string folder = ScratchPath("frames");
    RUN extract = RunCvi("x '" + made + "' '" + folder + "'");
    ASSERT_EQ(extract.exitCode, 0) << extract.output;
    for (size_t i = 0; i < frames.size(); i++)
        EXPECT_EQ(ReadBytes(folder + "/frame-000" + std::to_string(i) + ".jpg"), frames[i]) << i;

    // The written frames make the same file again.
    std::string again = ScratchPath("again.cvi");
    // The shell expands frame-*.jpg in sorted order, so the frames are repacked as 0, 1, 2. With
    // the same rate the file must match byte for byte.
    ASSERT_EQ(RunCvi("make --rate 12 '" + again + "' '" + folder + "'/frame-*.jpg").exitCode, 0);
    EXPECT_EQ(ReadBytes(again), ReadBytes(made));

    // A second extraction into the same folder is refused as a whole because frame-0000.jpg
    // exists. -y then allows it.
    RUN refused = RunCvi("x '" + made + "' '" + folder + "'");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.output.find("frame-0000.jpg exists; nothing written (-y overwrites)"), std::string::npos)
        << refused.output;
    EXPECT_EQ(RunCvi("x -y '" + made + "' '" + folder + "'").exitCode, 0);

    // The PNG names differ from the .jpg ones, so this run needs no -y.
    RUN png = RunCvi("x --png '" + made + "' '" + folder + "'");
    ASSERT_EQ(png.exitCode, 0) << png.output;
    BYTES picture = ReadBytes(folder + "/frame-0002.png");
    ASSERT_GT(picture.size(), 24u);
    EXPECT_EQ(BYTES(picture.begin(), picture.begin() + 4), (BYTES{0x89, 'P', 'N', 'G'}));
    // After the 8-byte signature come the 4-byte chunk length and "IHDR", then width at bytes
    // 16..19 and height at 20..23. Bytes 19 and 23 are their low bytes, 32 and 24.
    EXPECT_EQ(picture[19], 32);  // IHDR width and height, big-endian
    EXPECT_EQ(picture[23], 24);

    // x without an output folder is a usage error (exit 2).
    RUN usage = RunCvi("x '" + made + "'");
    EXPECT_EQ(usage.exitCode, 2);
    RUN version = RunCvi("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.output.find("cvi (Quillon) "), std::string::npos);
}
}  // namespace
