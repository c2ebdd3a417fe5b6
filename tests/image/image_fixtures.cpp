/*
 * Builds the inputs for the picture tests and reads results back. PICTURE holds pixels rows top
 * first; EncodeTga writes them bottom-up as B, G, R (and A), and CjpegEncode writes them as a PPM
 * for the external cjpeg tool. Every file goes to one scratch folder that ScratchPath makes on
 * first use, so all helpers that write files share it. ViewOf wraps a byte vector as a FILEBUFFER
 * without copying. DecodeTga and DecodeJpeg keep that vector alive for the length of the load
 * call.
 */
#include "tests/image/image_fixtures.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Pixels start zeroed; the size is computed in size_t so w * h * bpp does not overflow int.
PICTURE::PICTURE(int w, int h, int bpp)
    : width(w), height(h), bytesPerPixel(bpp), pixels((size_t)w * h * bpp, 0) {}

void PICTURE::Set(int x, int y, PIXEL colour) {
    // The byte offset is (y * width + x) * bytesPerPixel: at width 4 and 3 bytes per pixel, (1, 2)
    // starts at 27. Coordinates must lie inside the picture. One byte per pixel keeps only red,
    // and alpha is stored only at 4.
    uint8_t* p = &pixels[((size_t)y * width + x) * bytesPerPixel];
    p[0] = (uint8_t)colour.r;
    if (bytesPerPixel == 1) return;
    p[1] = (uint8_t)colour.g;
    p[2] = (uint8_t)colour.b;
    if (bytesPerPixel == 4) p[3] = (uint8_t)colour.a;
}

void PICTURE::Fill(PIXEL colour) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) Set(x, y, colour);
}

PIXEL PICTURE::At(int x, int y) const {
    const uint8_t* p = &pixels[((size_t)y * width + x) * bytesPerPixel];
    // A 1-byte picture reads back as grey; 3 bytes give alpha 255.
    if (bytesPerPixel == 1) return {p[0], p[0], p[0], 255};
    return {p[0], p[1], p[2], bytesPerPixel == 4 ? p[3] : 255};
}

PIXEL PixelOf(const IMAGE& image, int x, int y) {
    // Reads three channels directly, so the image must have at least 3 bytes per pixel.
    const uint8_t* p = image.m_Pixels + ((size_t)y * image.m_Width + x) * image.m_BytesPerPixel;
    return {p[0], p[1], p[2], image.m_BytesPerPixel == 4 ? p[3] : 255};
}

std::string ScratchPath(const std::string& name) {
    // The folder is made once per process with mkdtemp under gtest's TempDir. Failing to make it
    // aborts the run, and later calls reuse the stored name.
    static std::string folder;
    if (folder.empty()) {
        std::string pattern = ::testing::TempDir() + "quillon_image_XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) abort();
        folder = buffer.data();
    }
    return folder + "/" + name;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    // A failed ASSERT_NE returns from this helper only; the caller continues.
    ASSERT_NE(file, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* file = fopen(path.c_str(), "rb");
    // A missing file gives an empty vector, the same result as an empty file.
    if (!file) return bytes;
    int c;
    while ((c = fgetc(file)) != EOF) bytes.push_back((uint8_t)c);
    fclose(file);
    return bytes;
}

std::vector<uint8_t> TgaHeader(int imageType, int depth, int width, int height, int descriptor,
                               int idLength, int colourMapType) {
    // Bytes 3 to 11 stay zero. Width and height are little-endian pairs, so a width of 300 becomes
    // 0x2C, 0x01 at bytes 12 and 13.
    std::vector<uint8_t> header(18, 0);
    header[0] = (uint8_t)idLength;
    header[1] = (uint8_t)colourMapType;
    header[2] = (uint8_t)imageType;
    header[12] = (uint8_t)(width & 255);
    header[13] = (uint8_t)(width >> 8);
    header[14] = (uint8_t)(height & 255);
    header[15] = (uint8_t)(height >> 8);
    header[16] = (uint8_t)depth;
    header[17] = (uint8_t)descriptor;
    return header;
}

std::vector<uint8_t> EncodeTga(const PICTURE& picture) {
    // Type 2 is uncompressed true-colour with descriptor 0, which orders rows bottom-up, hence the
    // loop from the last row.
    std::vector<uint8_t> file =
        TgaHeader(2, picture.bytesPerPixel * 8, picture.width, picture.height);
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            PIXEL p = picture.At(x, y);
            file.insert(file.end(), {(uint8_t)p.b, (uint8_t)p.g, (uint8_t)p.r});
            if (picture.bytesPerPixel == 4) file.push_back((uint8_t)p.a);
        }
    }
    return file;
}

std::string WriteTga(const std::string& name, const PICTURE& picture) {
    std::string path = ScratchPath(name);
    WriteBytes(path, EncodeTga(picture));
    return path;
}

FILEBUFFER ViewOf(std::vector<uint8_t>& bytes) {
    FILEBUFFER file;
    file.data = bytes.data();
    // The view points into the caller's vector and is valid only while that vector is neither
    // freed nor resized. The size is narrowed to int32_t.
    file.size = (int32_t)bytes.size();
    file.position = 0;
    return file;
}

std::unique_ptr<IMAGE> DecodeTga(std::vector<uint8_t> bytes, const char* name) {
    // bytes is a by-value parameter, so the view over it stays valid for the whole LoadTGA call.
    FILEBUFFER view = ViewOf(bytes);
    return std::unique_ptr<IMAGE>(IMAGE::LoadTGA(&view, name));
}

std::unique_ptr<IMAGE> DecodeJpeg(std::vector<uint8_t> bytes, const char* name) {
    FILEBUFFER view = ViewOf(bytes);
    return std::unique_ptr<IMAGE>(IMAGE::LoadJPG(&view, name));
}

bool HaveTool(const char* tool) {
    // command -v succeeds only when the shell finds the tool.
    std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

std::vector<uint8_t> CjpegEncode(const PICTURE& picture, const std::string& options) {
    // serial gives each call its own stem, so successive encodings never overwrite each other's
    // .ppm or .jpg. Alpha is dropped because P6 holds only RGB.
    static int serial = 0;
    std::string stem = ScratchPath("cjpeg_" + std::to_string(serial++));
    std::vector<uint8_t> ppm;
    std::string header = "P6\n" + std::to_string(picture.width) + " " +
                         std::to_string(picture.height) + "\n255\n";
    ppm.insert(ppm.end(), header.begin(), header.end());
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            PIXEL p = picture.At(x, y);
            ppm.insert(ppm.end(), {(uint8_t)p.r, (uint8_t)p.g, (uint8_t)p.b});
        }
    WriteBytes(stem + ".ppm", ppm);
    std::string command =
        "cjpeg " + options + " -outfile '" + stem + ".jpg' '" + stem + ".ppm'";
    // If cjpeg fails, the failure is recorded and whatever .jpg exists, possibly none, is
    // returned.
    EXPECT_EQ(system(command.c_str()), 0) << command;
    return ReadBytes(stem + ".jpg");
}

std::vector<uint8_t> SolidJpeg(int width, int height, PIXEL colour) {
    PICTURE picture(width, height, 3);
    picture.Fill(colour);
    // -sample 1x1 keeps full-resolution colour.
    return CjpegEncode(picture, "-quality 95 -sample 1x1");
}

std::vector<uint8_t> BuildCvi(const std::vector<std::vector<uint8_t>>& frames) {
    // A 28-byte zero header, then the count and each size as little-endian words, then the frames
    // back to back. With frames of 500 and 600 bytes the table ends at 40, frame 0 starts at 40
    // and frame 1 at 540.
    std::vector<uint8_t> file(28, 0);
    auto put = [&file](uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) file.push_back((uint8_t)(value >> shift));
    };
    put((uint32_t)frames.size());
    for (const auto& frame : frames) put((uint32_t)frame.size());
    for (const auto& frame : frames) file.insert(file.end(), frame.begin(), frame.end());
    return file;
}

::testing::AssertionResult Near(PIXEL actual, PIXEL expected, int tolerance) {
    // Each of r, g and b must be within the tolerance; alpha is not compared.
    int channels[3][2] = {{actual.r, expected.r}, {actual.g, expected.g}, {actual.b, expected.b}};
    for (auto& channel : channels) {
        if (abs(channel[0] - channel[1]) > tolerance)
            return ::testing::AssertionFailure()
                   << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") is not within "
                   << tolerance << " of (" << expected.r << ", " << expected.g << ", "
                   << expected.b << ")";
    }
    return ::testing::AssertionSuccess();
}
