// TGA decoding and format detection, from files built byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sysmain.h"
#include "image/image.h"
#include "tests/image/image_fixtures.h"
#include "tests/support/fatal_catcher.h"

namespace {
typedef std::vector<uint8_t> BYTES;

void UseNullEngine() {
    if (!g_Engine) CreateDevice(DEVICE_NULL);
    CatchFatalErrors();
}

BYTES Join(std::initializer_list<BYTES> parts) {
    BYTES joined;
    for (const BYTES& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

BYTES Prefix(const BYTES& bytes, size_t length) {
    return BYTES(bytes.begin(), bytes.begin() + length);
}

// ---- DetectFormat ---------------------------------------------------------------

struct DetectCase {
    const char* what;
    BYTES start;
    int32_t format;
};

const DetectCase kDetectCases[] = {
    {"JFIF", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46}, IMAGE_FORMAT_JPEG},
    {"JPEG starting with EXIF", {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x10, 0x45, 0x78, 0x69, 0x66},
     IMAGE_FORMAT_UNKNOWN},
    {"TGA type 2", {0, 0, 2, 0, 0, 0, 0, 0}, IMAGE_FORMAT_TGA},
    {"TGA type 10", {0, 0, 10, 0, 0, 0, 0, 0}, IMAGE_FORMAT_TGA},
    {"TGA type 9, 256 x 24-bit map", {0, 1, 9, 0, 0, 0, 1, 0x18}, IMAGE_FORMAT_TGA},
    {"TGA type 1, 256 x 24-bit map", {0, 1, 1, 0, 0, 0, 1, 0x18}, IMAGE_FORMAT_TGA},
    {"TGA with an image-ID field", {5, 0, 2, 0, 0, 0, 0, 0}, IMAGE_FORMAT_UNKNOWN},
    {"TGA type 3 (greyscale)", {0, 0, 3, 0, 0, 0, 0, 0}, IMAGE_FORMAT_UNKNOWN},
    {"TGA type 1, 16-bit map", {0, 1, 1, 0, 0, 0, 1, 0x10}, IMAGE_FORMAT_UNKNOWN},
    {"seven bytes of a JFIF", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A}, IMAGE_FORMAT_UNKNOWN},
    {"empty file", {}, IMAGE_FORMAT_UNKNOWN},
};

TEST(DetectFormat, RecognisesOnlyTheKnownSignatures) {
    for (const DetectCase& c : kDetectCases) {
        SCOPED_TRACE(c.what);
        BYTES bytes = c.start;
        FILEBUFFER file = ViewOf(bytes);
        EXPECT_EQ(g_ImageLoader.DetectFormat(&file), c.format);
    }
}

// ---- LoadTGA: pictures it decodes -------------------------------------------------

struct TgaCase {
    const char* what;
    BYTES file;
    int width, height, bytesPerPixel;
    BYTES expected;  // R, G, B(, A), top row first
};

// Stored pixels are B, G, R(, A); the file's first row is the picture's last.
const TgaCase kTgaCases[] = {
    {"type 2, 24 bits, bottom row stored first",
     Join({TgaHeader(2, 24, 2, 2), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}), 2, 2, 3,
     {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}},
    {"top-left origin in the descriptor is still taken as bottom-up",
     Join({TgaHeader(2, 24, 2, 2, 0x20), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}), 2, 2, 3,
     {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}},
    {"type 2, 32 bits, alpha unchanged",
     Join({TgaHeader(2, 32, 2, 1, 8), {1, 2, 3, 0, 4, 5, 6, 200}}), 2, 1, 4,
     {3, 2, 1, 0, 6, 5, 4, 200}},
    {"1 x 1 exchanges red and blue", Join({TgaHeader(2, 24, 1, 1), {10, 20, 30}}), 1, 1, 3,
     {30, 20, 10}},
    {"type 10, packets running on across a row end",
     // raw 2 (A, B), run 3 of C (ends the bottom row, starts the top one), raw 1 (D)
     Join({TgaHeader(10, 24, 3, 2), {0x01, 1, 2, 3, 4, 5, 6}, {0x82, 7, 8, 9}, {0x00, 10, 11, 12}}),
     3, 2, 3, {9, 8, 7, 9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4, 9, 8, 7}},
    {"type 10, 32 bits, run keeps alpha", Join({TgaHeader(10, 32, 2, 1), {0x81, 1, 2, 3, 77}}),
     2, 1, 4, {3, 2, 1, 77, 3, 2, 1, 77}},
    {"type 10, run longer than the picture, trailing bytes ignored",
     Join({TgaHeader(10, 24, 2, 1), {0xFF, 1, 2, 3}, {0xEE, 0xEE}}), 2, 1, 3,
     {3, 2, 1, 3, 2, 1}},
    {"type 10, raw packet longer than the file but not than the picture needs",
     Join({TgaHeader(10, 24, 1, 1), {0x05, 1, 2, 3}}), 1, 1, 3, {3, 2, 1}},
};

TEST(LoadTGA, DecodesEveryAcceptedKind) {
    UseNullEngine();
    for (const TgaCase& c : kTgaCases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<IMAGE> image = DecodeTga(c.file);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->m_Width, c.width);
        EXPECT_EQ(image->m_Height, c.height);
        EXPECT_EQ(image->m_BytesPerPixel, c.bytesPerPixel);
        BYTES pixels(image->m_Pixels, image->m_Pixels + c.expected.size());
        EXPECT_EQ(pixels, c.expected);
    }
}

// ---- LoadTGA: files it refuses ----------------------------------------------------

struct RefusedCase {
    const char* what;
    BYTES file;
    bool namesFile;  // refusals of bad data name the file; unsupported kinds do not
};

const RefusedCase kRefusedCases[] = {
    {"colour-mapped, type 1", Join({TgaHeader(1, 8, 1, 1, 0, 0, 1), BYTES(768 + 1, 0)}), false},
    {"colour-mapped, type 9", Join({TgaHeader(9, 8, 1, 1, 0, 0, 1), BYTES(768 + 2, 0)}), false},
    {"true-colour type with a colour map", Join({TgaHeader(2, 24, 1, 1, 0, 0, 1), BYTES(3, 0)}),
     false},
    {"greyscale, type 3", Join({TgaHeader(3, 8, 1, 1), BYTES(1, 0)}), false},
    {"16 bits per pixel", Join({TgaHeader(2, 16, 1, 1), BYTES(2, 0)}), false},
    {"header cut short", Prefix(TgaHeader(2, 24, 1, 1), 12), true},
    {"type 2, pixel data one byte short", Join({TgaHeader(2, 24, 2, 2), BYTES(11, 0)}), true},
    {"type 10, packets end before the picture", Join({TgaHeader(10, 24, 2, 2), {0x81, 1, 2, 3}}),
     true},
    {"type 10, run pixel cut off", Join({TgaHeader(10, 24, 2, 1), {0x81, 1, 2}}), true},
    {"type 10, no packet at all", TgaHeader(10, 32, 1, 1), true},
    {"zero width", Join({TgaHeader(2, 24, 0, 5), BYTES(16, 0)}), true},
    {"zero height", Join({TgaHeader(10, 24, 5, 0), BYTES(16, 0)}), true},
};

TEST(LoadTGA, RefusesUnsupportedKindsAndShortDataWith6912) {
    UseNullEngine();
    for (const RefusedCase& c : kRefusedCases) {
        SCOPED_TRACE(c.what);
        std::string text;
        EXPECT_FATAL_TEXT(DecodeTga(c.file, "broken.tga"), 6912, text);
        if (c.namesFile)
            EXPECT_NE(text.find("broken.tga"), std::string::npos) << text;
        else
            EXPECT_EQ(text, "[IMAGE::LoadTGA] Current TGA format is not supported");
    }
}

// A 65535 x 65535 x 32-bit header asks for 16 GiB: refused before any allocation.
TEST(LoadTGA, RefusesAPictureTooLargeToAddressBeforeAllocating) {
    UseNullEngine();
    std::string text;
    EXPECT_FATAL_TEXT(DecodeTga(Join({TgaHeader(2, 32, 65535, 65535), BYTES(4, 0)}), "huge.tga"),
                      6912, text);
    EXPECT_NE(text.find("huge.tga"), std::string::npos) << text;
}

// Headers claiming far more than their data could fill are refused by the claim
// before the pixels are allocated: wider or taller than IMAGE_MAX_SIDE, or more
// pixels than the data holds even as runs of 128 (a 26000 x 26000 header on a
// few bytes took a 2 GB allocation).
TEST(LoadTGA, RefusesPictureBombsBeforeAllocating) {
    UseNullEngine();
    struct BOMB {
        const char* what;
        BYTES file;
        const char* reason;
    };
    const BOMB bombs[] = {
        {"26000 x 26000, run-length", Join({TgaHeader(10, 24, 26000, 26000), {0xFF, 1, 2, 3}}),
         "no pixels, or too many"},
        {"wider than the limit", Join({TgaHeader(2, 24, IMAGE_MAX_SIDE + 1, 1), BYTES(3 * 8193, 0)}),
         "no pixels, or too many"},
        {"8192 x 8192 from one run", Join({TgaHeader(10, 32, 8192, 8192), {0xFF, 1, 2, 3, 4}}),
         "pixel data ends early"},
        {"runs one short of the picture", Join({TgaHeader(10, 24, 257, 1), {0xFF, 1, 2, 3, 0xFF, 1, 2, 3}}),
         "pixel data ends early"},
    };
    for (const BOMB& bomb : bombs) {
        SCOPED_TRACE(bomb.what);
        std::string text;
        EXPECT_FATAL_TEXT(DecodeTga(bomb.file, "bomb.tga"), 6912, text);
        EXPECT_NE(text.find(std::string("bomb.tga (") + bomb.reason + ")"), std::string::npos) << text;
    }
}

// ---- through IMAGELOADER::Load -----------------------------------------------------

TEST(ImageLoader, ColourMappedTgaPassesDetectionThenEndsIn6912) {
    UseNullEngine();
    std::string path = ScratchPath("mapped.tga");
    BYTES file = TgaHeader(1, 8, 2, 2, 0, 0, 1);
    file[5] = 0;  // map of 256 entries of 24 bits from entry 0
    file[6] = 1;
    file[7] = 24;
    file.resize(18 + 768 + 4, 0);
    WriteBytes(path, file);
    EXPECT_FATAL(g_ImageLoader.Load(path.c_str(), nullptr), 6912);
}

TEST(ImageLoader, TgaWithImageIdIsNotRecognised) {
    UseNullEngine();
    std::string path = ScratchPath("with_id.tga");
    WriteBytes(path, Join({TgaHeader(2, 24, 1, 1, 0, 3), {'a', 'b', 'c'}, {1, 2, 3}}));
    EXPECT_EQ(g_ImageLoader.Load(path.c_str(), nullptr), nullptr);
}

TEST(ImageLoader, LoadsATgaFile) {
    UseNullEngine();
    PICTURE picture(3, 2, 4);
    picture.Set(0, 0, {255, 0, 0, 10});
    picture.Set(2, 1, {0, 0, 255, 20});
    std::string path = WriteTga("plain.tga", picture);
    std::unique_ptr<IMAGE> image(g_ImageLoader.Load(path.c_str(), nullptr));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(BYTES(image->m_Pixels, image->m_Pixels + picture.pixels.size()), picture.pixels);
}

// ImageMagick's own run-length TGA writer, checked against the picture it came
// from: packets and byte order as a third-party encoder makes them. Row order
// is pinned down by the byte-built cases above; the ImageMagick release on
// Debian 12 stores the top row first without marking it, so either order of
// whole rows is accepted here.
TEST(LoadTGA, MatchesImageMagickRunLengthFiles) {
    REQUIRE_TOOL("convert");
    UseNullEngine();
    std::string tga = ScratchPath("magick.tga"), ppm = ScratchPath("magick.ppm");
    std::string picture =
        "convert -size 300x40 gradient:red-blue -fill white -draw 'rectangle 40,5 170,30' "
        "-fill '#102030' -draw 'point 7,7' -type TrueColor -alpha off -depth 8 ";
    ASSERT_EQ(system((picture + "-compress RLE '" + tga + "'").c_str()), 0);
    ASSERT_EQ(system((picture + "'" + ppm + "'").c_str()), 0);
    BYTES tgaBytes = ReadBytes(tga);
    ASSERT_GE(tgaBytes.size(), 18u);
    ASSERT_EQ(tgaBytes[2], 10) << "expected a run-length file";
    BYTES ppmBytes = ReadBytes(ppm);
    BYTES expected(ppmBytes.end() - 300 * 40 * 3, ppmBytes.end());  // after the PPM header

    BYTES flipped;
    for (int row = 39; row >= 0; --row)
        flipped.insert(flipped.end(), expected.begin() + row * 900, expected.begin() + row * 900 + 900);

    std::unique_ptr<IMAGE> image = DecodeTga(tgaBytes);
    ASSERT_EQ(image->m_Width, 300);
    ASSERT_EQ(image->m_Height, 40);
    ASSERT_EQ(image->m_BytesPerPixel, 3);
    BYTES decoded(image->m_Pixels, image->m_Pixels + expected.size());
    EXPECT_TRUE(decoded == expected || decoded == flipped);
}
}  // namespace
