// Fixtures for the picture tests: pictures in memory, TGA and CVI files built
// byte by byte, JPEG files made by an independent encoder (cjpeg), and a
// scratch folder for files that LoadFile reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/filebuffer.h"
#include "image/image.h"

struct PIXEL {
    int r, g, b, a;
};

// A picture in memory, rows top first, as IMAGE holds it.
struct PICTURE {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 3;
    std::vector<uint8_t> pixels;

    PICTURE(int w, int h, int bpp);
    void Set(int x, int y, PIXEL colour);
    void Fill(PIXEL colour);
    PIXEL At(int x, int y) const;
};

PIXEL PixelOf(const IMAGE& image, int x, int y);

// A file in this test program's scratch folder (made on first use).
std::string ScratchPath(const std::string& name);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);

// The 18-byte TGA header.
std::vector<uint8_t> TgaHeader(int imageType, int depth, int width, int height,
                               int descriptor = 0, int idLength = 0, int colourMapType = 0);
// An uncompressed TGA of the picture (3 or 4 bytes per pixel), stored bottom-up.
std::vector<uint8_t> EncodeTga(const PICTURE& picture);
// Writes EncodeTga(picture) to the scratch folder and returns its path.
std::string WriteTga(const std::string& name, const PICTURE& picture);

// A FILEBUFFER over bytes the caller keeps (position 0); not for FreeFileBuffer.
FILEBUFFER ViewOf(std::vector<uint8_t>& bytes);
std::unique_ptr<IMAGE> DecodeTga(std::vector<uint8_t> bytes, const char* name = "case.tga");
std::unique_ptr<IMAGE> DecodeJpeg(std::vector<uint8_t> bytes, const char* name = "case.jpg");

// cjpeg, Debian's libjpeg-turbo encoder: an encoder independent of our decoder.
bool HaveTool(const char* tool);
#define REQUIRE_TOOL(tool) \
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed"
// Encodes an RGB picture with cjpeg and the given options (for example
// "-quality 100 -sample 1x1" or "-grayscale").
std::vector<uint8_t> CjpegEncode(const PICTURE& picture, const std::string& options);
// A solid-colour RGB JPEG of width x height.
std::vector<uint8_t> SolidJpeg(int width, int height, PIXEL colour);

// A CVI file: zero header, the frame count, the sizes and the frames.
std::vector<uint8_t> BuildCvi(const std::vector<std::vector<uint8_t>>& frames);

// Channel distance allowed for colours that went through a JPEG encoder.
const int kJpegTolerance = 8;
::testing::AssertionResult Near(PIXEL actual, PIXEL expected, int tolerance);
