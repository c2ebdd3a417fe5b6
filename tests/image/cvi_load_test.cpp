// LoadAnim on good and malformed CVI files (decoding frame 0 needs no GL).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sysmain.h"
#include "image/cvianim.h"
#include "tests/image/image_fixtures.h"
#include "tests/support/fatal_catcher.h"

namespace {
typedef std::vector<uint8_t> BYTES;

// The null device is created only while g_Engine is unset, so later tests in the process reuse it.
// CatchFatalErrors is armed before any fatal-text check below.
void UseNullEngine() {
    if (!g_Engine) CreateDevice(DEVICE_NULL);
    CatchFatalErrors();
}

// Stores the value little-endian, so 0x80000001 becomes 01 00 00 80 at offset..offset+3. A failed
// ASSERT_LE returns from this helper only, and the calling test carries on.
void PutWord(BYTES* file, size_t offset, uint32_t value) {
    ASSERT_LE(offset + 4, file->size());
    for (int i = 0; i < 4; ++i) (*file)[offset + i] = (uint8_t)(value >> (8 * i));
}

TEST(LoadAnim, TakesSizeAndFrameCountFromTheFile) {
    REQUIRE_TOOL("cjpeg");
    UseNullEngine();
    PIXEL grey = {128, 128, 128, 255};
    std::string path = ScratchPath("three.cvi");
    WriteBytes(path, BuildCvi({SolidJpeg(40, 24, grey), SolidJpeg(40, 24, grey),
                               SolidJpeg(40, 24, grey)}));
    std::unique_ptr<CVIANIM> anim(g_Engine->LoadAnim(path.c_str(), nullptr));
    EXPECT_EQ(anim->m_Width, 40);
    EXPECT_EQ(anim->m_Height, 24);
    // m_LastFrame is the frame count minus one: three frames give 2.
    EXPECT_EQ(anim->m_LastFrame, 2);
    EXPECT_STREQ(anim->m_Name, path.c_str());
}

// The frame header of a baseline frame with its height and width replaced.
BYTES ClaimSize(BYTES jpeg, int width, int height) {
    // Stops at the first 0xFF 0xC0 pair. The bound i + 9 < size keeps i + 8 inside the buffer. The
    // height sits big-endian at +5/+6 and the width at +7/+8: for example 26000 (0x6590) is
    // written as 0x65, 0x90. The frame is taken by value, so the caller's copy is unchanged.
    for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = (uint8_t)(height >> 8);
            jpeg[i + 6] = (uint8_t)height;
            jpeg[i + 7] = (uint8_t)(width >> 8);
            jpeg[i + 8] = (uint8_t)width;
            return jpeg;
        }
    }
    ADD_FAILURE() << "no SOF0 marker";
    return jpeg;
}

struct BadCase {
    const char* what;
    BYTES file;
};

TEST(LoadAnim, RefusesLayoutsThatRunPastTheFileWith4100) {
    REQUIRE_TOOL("cjpeg");
    UseNullEngine();
    BYTES frame = SolidJpeg(16, 16, {255, 0, 0, 255});
    BYTES good = BuildCvi({frame, frame});

    // BuildCvi lays out 28 zero bytes, the count at offset 28, frame 0's size at 32 and frame 1's
    // size at 36. The PutWord offsets below rely on this.
    BYTES noFrames = BuildCvi({});
    BYTES countTooLarge = good;
    // A count of 0xFFFFFFFF implies a size table far longer than the file.
    PutWord(&countTooLarge, 28, 0xFFFFFFFFu);
    BYTES sizeTooLarge = good;
    // Frame 1 claims one byte more than is stored.
    PutWord(&sizeTooLarge, 36, (uint32_t)frame.size() + 1);
    BYTES sizesWrapAround = good;  // 2 x 0x80000001 is 2 past 2^32
    PutWord(&sizesWrapAround, 32, 0x80000001u);
    PutWord(&sizesWrapAround, 36, 0x80000001u);
    // 300 is wider than the 256 limit named in the expected text.
    BYTES oversized = BuildCvi({SolidJpeg(300, 16, {255, 0, 0, 255})});
    // The bomb: a frame of a few hundred bytes whose header claims 26000 x
    // 26000 pixels. It is refused by its header, before it is decoded (which
    // took seconds and gigabytes).
    BYTES bomb = BuildCvi({ClaimSize(frame, 26000, 26000)});

    // Cutting to 30 bytes ends inside the count word (bytes 28 to 31). The last two cases keep a
    // valid frame 0, so the size limit must be checked on each frame, not just the first.
    const BadCase cases[] = {
        {"header cut short", BYTES(good.begin(), good.begin() + 30)},
        {"no frames", noFrames},
        {"frame table runs past the end of the file", countTooLarge},
        {"frames run past the end of the file", sizeTooLarge},
        {"frames run past the end of the file", sizesWrapAround},
        {"frames larger than 256 x 256", oversized},
        {"frames larger than 256 x 256", bomb},
        {"frame 1 larger than 256 x 256", BuildCvi({frame, ClaimSize(frame, 26000, 26000)})},
        {"frame 1 larger than 256 x 256", BuildCvi({frame, ClaimSize(frame, 257, 16)})},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case reuses one path, overwriting the previous file.
        std::string path = ScratchPath("bad.cvi");
        WriteBytes(path, c.file);
        std::string text;
        EXPECT_FATAL_TEXT(g_Engine->LoadAnim(path.c_str(), nullptr), 4100, text);
        // The fatal text must hold the path followed by the reason in parentheses, e.g.
        // ".../bad.cvi (no frames)".
        EXPECT_NE(text.find(path + " (" + c.what + ")"), std::string::npos) << text;
    }
}
}  // namespace
