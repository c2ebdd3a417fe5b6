// The CVI library the generator writes its animations with: a file it builds
// reads back frame by frame, and frames the engine could not play are refused
// with the frame's number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/cvianim.h"
#include "tools/content/raster.h"
#include "tools/cvi/cvi_bytes.h"
#include "tools/cvi/cvi_reader.h"
#include "tools/cvi/cvi_writer.h"

namespace {
typedef std::vector<uint8_t> BYTES;

// Every pixel of the raster gets the one shade, and the result is encoded at JPEG quality 90, so
// frames of different shades have different bytes and a frame that comes back in the wrong slot
// shows up.
BYTES Frame(int width, int height, uint8_t shade) {
    RASTER raster(width, height, 3);
    std::fill(raster.pixels.begin(), raster.pixels.end(), shade);
    return EncodeJpeg(raster, 90);
}

TEST(CviLibrary, BuildsAFileThatReadsBackFrameByFrame) {
    std::vector<BYTES> frames = {Frame(24, 16, 10), Frame(24, 16, 120), Frame(24, 16, 250)};
    BYTES file;
    std::string problem;
    // The file begins with the four magic bytes. The words at offsets 8 and 12 must read 24 and
    // 16, the first frame's width and height, and the word at offset 16 must read 16.
    ASSERT_TRUE(BuildCviFile(frames, CVIRATE{16, 1}, &file, &problem)) << problem;
    EXPECT_EQ(memcmp(file.data(), CVI_MAGIC, 4), 0);
    EXPECT_EQ(GetWord(file.data() + 8), 24u);
    EXPECT_EQ(GetWord(file.data() + 12), 16u);
    EXPECT_EQ(GetWord(file.data() + 16), 16u);
    EXPECT_EQ(CviLayoutProblem(file), nullptr);
    ASSERT_EQ(CviFrameCount(file), 3u);
    // Each frame's span must hold exactly the JPEG bytes passed in: same length and same content.
    for (uint32_t i = 0; i < 3; ++i) {
        CVIFRAMESPAN span = CviFrameSpan(file, i);
        ASSERT_EQ(span.size, frames[i].size());
        EXPECT_TRUE(std::equal(frames[i].begin(), frames[i].end(), file.begin() + span.offset)) << i;
    }
    // The last frame ends on the file's last byte, so nothing trails the frames.
    EXPECT_EQ(CviFrameSpan(file, 2).offset + CviFrameSpan(file, 2).size, file.size());
}

TEST(CviLibrary, RefusesFramesTheEngineCouldNotPlay) {
    BYTES good = Frame(16, 16, 90);
    // Dropping the last 30 bytes keeps the JPEG's opening but not its end, which gives a different
    // refusal from the "not a JPEG" case.
    BYTES cut(good.begin(), good.end() - 30);
    const struct {
        const char* what;
        std::vector<BYTES> frames;
        const char* says;
    } cases[] = {
        {"no frames", {}, "no frames"},
        {"a later frame of another size", {good, good, Frame(8, 16, 90)}, "frame 2: 8 x 16 pixels, but the first frame is 16 x 16"},
        {"a frame wider than 256", {Frame(257, 8, 0)}, "frame 0: 257 x 8 pixels; frames must be at most 256 x 256"},
        {"a frame cut short", {good, cut}, "frame 1: not a JPEG that decodes cleanly"},
        {"not a JPEG at all", {BYTES{1, 2, 3, 4}}, "frame 0: not a JPEG"},
    };
    // Each refusal returns false, leaves the output empty, and names the frame by its zero-based
    // index. Only a substring of the message is checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BYTES file;
        std::string problem;
        EXPECT_FALSE(BuildCviFile(c.frames, CVIRATE{}, &file, &problem));
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
        EXPECT_TRUE(file.empty());
    }
}

TEST(CviLibrary, LayoutProblemsOfDamagedFiles) {
    BYTES file;
    std::string problem;
    ASSERT_TRUE(BuildCviFile({Frame(16, 16, 1), Frame(16, 16, 2)}, CVIRATE{}, &file, &problem));
    BYTES countTooLarge = file;
    // Setting byte 28 to 0xFF must make the frame table run past the end of the file. Setting it
    // to 0 must read as no frames.
    countTooLarge[28] = 0xFF;
    BYTES noFrames = file;
    noFrames[28] = 0;
    const struct {
        const char* what;
        BYTES bytes;
        const char* says;
    } cases[] = {
        {"header cut short", BYTES(file.begin(), file.begin() + 31), "header cut short"},
        {"no frames", noFrames, "no frames"},
        {"frame table past the end", countTooLarge, "frame table runs past the end of the file"},
        {"last frame cut", BYTES(file.begin(), file.end() - 1), "frames run past the end of the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The layout check's messages are compared whole, not by substring.
        const char* found = CviLayoutProblem(c.bytes);
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found, c.says);
    }
}
}  // namespace
