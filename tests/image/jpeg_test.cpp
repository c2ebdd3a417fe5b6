// JPEG decoding through libjpeg and our FILEBUFFER data source, on files made
// by Debian's cjpeg (and ImageMagick for CMYK).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

const PIXEL kRed = {255, 0, 0, 255}, kGreen = {0, 255, 0, 255}, kBlue = {0, 0, 255, 255},
            kWhite = {255, 255, 255, 255};

// 16 x 16 in four 8 x 8 blocks (one JPEG block each): red, green / blue, white.
PICTURE FourBlocks() {
    PICTURE picture(16, 16, 3);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            picture.Set(x, y, y < 8 ? (x < 8 ? kRed : kGreen) : (x < 8 ? kBlue : kWhite));
    return picture;
}

// Something with detail in every block, so that truncation shows.
PICTURE Textured(int width, int height) {
    PICTURE picture(width, height, 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.Set(x, y, {(x * 7 + y * 3) & 255, (x * y) & 255, (x ^ y) * 4 & 255, 255});
    return picture;
}

TEST(LoadJPG, DecodesColourAsRgbTriples) {
    REQUIRE_TOOL("cjpeg");
    UseNullEngine();
    std::unique_ptr<IMAGE> image = DecodeJpeg(CjpegEncode(FourBlocks(), "-quality 100 -sample 1x1"));
    ASSERT_EQ(image->m_Width, 16);
    ASSERT_EQ(image->m_Height, 16);
    ASSERT_EQ(image->m_BytesPerPixel, 3);
    EXPECT_TRUE(Near(PixelOf(*image, 4, 4), kRed, kJpegTolerance));
    EXPECT_TRUE(Near(PixelOf(*image, 12, 4), kGreen, kJpegTolerance));
    EXPECT_TRUE(Near(PixelOf(*image, 4, 12), kBlue, kJpegTolerance));
    EXPECT_TRUE(Near(PixelOf(*image, 12, 12), kWhite, kJpegTolerance));
}

// Greyscale files come out as RGB with equal channels, 3 bytes per pixel.
TEST(LoadJPG, WidensGreyscaleToRgb) {
    REQUIRE_TOOL("cjpeg");
    UseNullEngine();
    BYTES file = CjpegEncode(FourBlocks(), "-quality 100 -grayscale");
    std::unique_ptr<IMAGE> image = DecodeJpeg(file);
    ASSERT_EQ(image->m_BytesPerPixel, 3);
    ASSERT_EQ(image->m_Width, 16);
    for (int x : {4, 12}) {
        for (int y : {4, 12}) {
            PIXEL p = PixelOf(*image, x, y);
            EXPECT_EQ(p.r, p.g);
            EXPECT_EQ(p.g, p.b);
        }
    }
    // Red's luma is 0.299 * 255; white stays white.
    EXPECT_TRUE(Near(PixelOf(*image, 4, 4), {76, 76, 76, 255}, kJpegTolerance));
    EXPECT_TRUE(Near(PixelOf(*image, 12, 12), kWhite, kJpegTolerance));
    EXPECT_TRUE(Near(PixelOf(*image, 15, 15), kWhite, kJpegTolerance));
}

// The stream starts at the buffer's read position, which decoding advances.
TEST(LoadJPG, ReadsFromTheBufferPosition) {
    REQUIRE_TOOL("cjpeg");
    UseNullEngine();
    BYTES jpeg = CjpegEncode(FourBlocks(), "-quality 100 -sample 1x1");
    BYTES bytes(10 + jpeg.size(), 0x55);
    std::copy(jpeg.begin(), jpeg.end(), bytes.begin() + 10);
    FILEBUFFER file = ViewOf(bytes);
    file.position = 10;
    std::unique_ptr<IMAGE> image(IMAGE::LoadJPG(&file, "offset.jpg"));
    EXPECT_EQ(file.position, file.size);
    ASSERT_EQ(image->m_Width, 16);
    EXPECT_TRUE(Near(PixelOf(*image, 4, 4), kRed, kJpegTolerance));
}

// A file cut in half still gives the whole picture: the data source supplies an
// end-of-image marker, and the rows before the cut are those of the whole file.
TEST(LoadJPG, TruncatedFileEndsWithSuppliedEndOfImage) {
    REQUIRE_TOOL("cjpeg");
    UseNullEngine();
    BYTES whole = CjpegEncode(Textured(64, 64), "-quality 90");
    std::unique_ptr<IMAGE> reference = DecodeJpeg(whole);
    BYTES half(whole.begin(), whole.begin() + whole.size() / 2);
    std::unique_ptr<IMAGE> cut = DecodeJpeg(half);
    ASSERT_EQ(cut->m_Width, 64);
    ASSERT_EQ(cut->m_Height, 64);
    size_t firstRows = 64 * 3 * 8;  // the first row of 8 x 8 blocks lies before the cut
    EXPECT_EQ(BYTES(cut->m_Pixels, cut->m_Pixels + firstRows),
              BYTES(reference->m_Pixels, reference->m_Pixels + firstRows));
}

TEST(ImageLoader, LoadsAJfifFileAndRefusesAnExifFirstOne) {
    REQUIRE_TOOL("cjpeg");
    UseNullEngine();
    BYTES jfif = CjpegEncode(FourBlocks(), "-quality 100 -sample 1x1");
    ASSERT_EQ(jfif[3], 0xE0);  // cjpeg writes SOI, then the 16-byte JFIF APP0
    std::string jfifPath = ScratchPath("blocks.jpg");
    WriteBytes(jfifPath, jfif);
    std::unique_ptr<IMAGE> image(g_ImageLoader.Load(jfifPath.c_str(), nullptr));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->m_Width, 16);

    // The same picture with an EXIF APP1 segment in place of the APP0 one.
    const BYTES app1 = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x08, 'E', 'x', 'i', 'f', 0, 0};
    BYTES exif(app1.size() + jfif.size() - 20);
    std::copy(app1.begin(), app1.end(), exif.begin());
    std::copy(jfif.begin() + 20, jfif.end(), exif.begin() + app1.size());
    std::string exifPath = ScratchPath("blocks_exif.jpg");
    WriteBytes(exifPath, exif);
    EXPECT_EQ(g_ImageLoader.Load(exifPath.c_str(), nullptr), nullptr);
}

// ---- libjpeg's fatal path ---------------------------------------------------------

// Stands in for the display device: says when Shutdown runs.
class SHUTDOWNWITNESS : public SYSMAIN {
public:
    void Shutdown() override {
        fputs("[witness] engine shut down\n", stderr);
        fflush(stderr);
    }
};

// Decodes bytes with the witness as the engine; never returns when libjpeg
// gives up.
void DecodeWithWitness(BYTES bytes) {
    g_Engine = new SHUTDOWNWITNESS();
    DecodeJpeg(bytes, "broken.jpg");
}

// The frame header (SOF0, or SOF2 of a progressive file) with its height and
// width replaced.
BYTES WithSize(BYTES jpeg, int width, int height) {
    for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = (uint8_t)(height >> 8);
            jpeg[i + 6] = (uint8_t)height;
            jpeg[i + 7] = (uint8_t)(width >> 8);
            jpeg[i + 8] = (uint8_t)width;
            return jpeg;
        }
    }
    ADD_FAILURE() << "no SOF0 or SOF2 marker";
    return jpeg;
}

struct FatalCase {
    const char* what;
    BYTES file;
    const char* message;  // libjpeg's, or ours for pictures we refuse
};

// Each ends with the message naming the file, the engine's Shutdown, and exit 1.
TEST(LoadJPGDeathTest, FatalErrorsShutTheEngineDownBeforeExit) {
    REQUIRE_TOOL("cjpeg");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    BYTES small = CjpegEncode(FourBlocks(), "-quality 90");
    const FatalCase cases[] = {
        {"not a JPEG", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "Not a JPEG file"},
        {"empty input", {}, "Empty input file"},
        {"65500 x 65500 pixels", WithSize(small, 65500, 65500), "Picture of 65500 x 65500 pixels is too large to decode"},
    };
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(DecodeWithWitness(c.file), ::testing::ExitedWithCode(1),
                    std::string("broken\\.jpg: ") + c.message + "(.|\n)*engine shut down");
    }
}

// CMYK pictures would give 4 bytes per pixel: refused as a colour conversion
// libjpeg cannot make to RGB.
TEST(LoadJPGDeathTest, RefusesCmyk) {
    REQUIRE_TOOL("convert");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string path = ScratchPath("cmyk.jpg");
    ASSERT_EQ(system(("convert -size 16x16 xc:red -colorspace CMYK '" + path + "'").c_str()), 0);
    BYTES cmyk = ReadBytes(path);
    EXPECT_EXIT(DecodeWithWitness(cmyk), ::testing::ExitedWithCode(1),
                "broken\\.jpg: Unsupported color conversion request(.|\n)*engine shut down");
}
// ---- picture bombs -------------------------------------------------------------

// A libjpeg error, brought back to the test by the picture error hook.
struct PICTUREREFUSED {
    std::string text;
};
void ThrowPictureError(const char* text) { throw PICTUREREFUSED{text}; }

struct PICTUREHOOK {
    PICTUREHOOK() { SetPictureErrorHook(ThrowPictureError); }
    ~PICTUREHOOK() { SetPictureErrorHook(nullptr); }
};

// The text of the error the bytes end in, or "" when they decode.
std::string RefusalOf(const BYTES& bytes) {
    PICTUREHOOK hook;
    try {
        DecodeJpeg(bytes, "bomb.jpg");
    } catch (const PICTUREREFUSED& refused) {
        return refused.text;
    }
    return "";
}

// A few hundred bytes whose frame header claims a picture far larger than the
// engine can use are refused by that header, before libjpeg sets up anything
// for the picture: decoding such a file used to take gigabytes and tens of
// seconds (a progressive one keeps every coefficient of the whole picture).
TEST(LoadJPG, RefusesPictureBombsByTheirHeader) {
    REQUIRE_TOOL("cjpeg");
    UseNullEngine();
    BYTES baseline = CjpegEncode(FourBlocks(), "-quality 90");
    BYTES progressive = CjpegEncode(FourBlocks(), "-quality 90 -progressive");
    struct BOMB {
        const char* what;
        BYTES file;
        const char* size;
    };
    const BOMB bombs[] = {
        {"baseline", WithSize(baseline, 26000, 26000), "26000 x 26000"},
        {"progressive", WithSize(progressive, 26000, 26000), "26000 x 26000"},
        {"one side too wide", WithSize(baseline, IMAGE_MAX_SIDE + 1, 16), "8193 x 16"},
        {"one side too tall", WithSize(progressive, 16, IMAGE_MAX_SIDE + 1), "16 x 8193"},
    };
    for (const BOMB& bomb : bombs) {
        SCOPED_TRACE(bomb.what);
        EXPECT_LT(bomb.file.size(), 1000u);
        EXPECT_EQ(RefusalOf(bomb.file),
                  std::string("Picture of ") + bomb.size + " pixels is too large to decode");
    }
}

// Up to the limit, a header's size is taken: a cut stream decodes to a picture
// of that size.
TEST(LoadJPG, TakesPicturesAsLargeAsTheLimit) {
    REQUIRE_TOOL("cjpeg");
    UseNullEngine();
    BYTES wide = WithSize(CjpegEncode(FourBlocks(), "-quality 90"), IMAGE_MAX_SIDE, 16);
    PICTUREHOOK hook;
    std::unique_ptr<IMAGE> image = DecodeJpeg(wide);
    EXPECT_EQ(image->m_Width, IMAGE_MAX_SIDE);
    EXPECT_EQ(image->m_Height, 16);
}

// The header alone gives the size a picture decodes to, and leaves the read
// position where it was.
TEST(ReadJPGSize, GivesTheSizeFromTheHeaderAlone) {
    REQUIRE_TOOL("cjpeg");
    UseNullEngine();
    BYTES bytes = WithSize(CjpegEncode(FourBlocks(), "-quality 90 -progressive"), 26000, 20000);
    FILEBUFFER file = ViewOf(bytes);
    int32_t width = 0, height = 0;
    ReadJPGSize(&file, "bomb.jpg", &width, &height);
    EXPECT_EQ(width, 26000);
    EXPECT_EQ(height, 20000);
    EXPECT_EQ(file.position, 0);
}

// Errors of libjpeg while reading a header take the same path as decoding.
TEST(ReadJPGSize, TakesLibjpegsErrorPath) {
    UseNullEngine();
    BYTES text = {'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G'};
    FILEBUFFER file = ViewOf(text);
    PICTUREHOOK hook;
    int32_t width = 0, height = 0;
    EXPECT_THROW(ReadJPGSize(&file, "text.jpg", &width, &height), PICTUREREFUSED);
}
}  // namespace
