// IMAGE and IMAGELOADER: the picture record and the front door that picks a
// decoder by the file's signature.
#include "image/image.h"

#include <cstdlib>
#include <cstring>

#include "data/filebuffer.h"
#include "engine/sysmain.h"

IMAGELOADER g_ImageLoader;

IMAGE::IMAGE(int32_t width, int32_t height, int32_t bytesPerPixel, uint8_t* pixels)
    : m_Width(width), m_Height(height), m_BytesPerPixel(bytesPerPixel), m_Pixels(pixels) {}

IMAGE::~IMAGE() { free(m_Pixels); }

size_t PixelBufferBytes(int64_t width, int64_t height, int64_t bytesPerPixel) {
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0) return 0;
    // Each factor is below 2^31 here; dividing keeps the test free of overflow.
    if (width > (int64_t)IMAGE_MAX_BYTES || height > (int64_t)IMAGE_MAX_BYTES) return 0;
    if (bytesPerPixel > (int64_t)IMAGE_MAX_BYTES / width) return 0;
    if (height > (int64_t)IMAGE_MAX_BYTES / (width * bytesPerPixel)) return 0;
    return (size_t)(width * height * bytesPerPixel);
}

namespace {
// The signatures DetectFormat knows, bytes 0 to 7 of the file.
struct SIGNATURE {
    uint8_t bytes[8];
    int32_t format;
};

const SIGNATURE kSignatures[] = {
    // SOI, then an APP0 segment of length 16 starting "JF": a JFIF file.
    {{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46}, IMAGE_FORMAT_JPEG},
    // No image-ID field, no colour map, uncompressed / run-length true-colour.
    {{0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00}, IMAGE_FORMAT_TGA},
    {{0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00}, IMAGE_FORMAT_TGA},
    // Colour-mapped with 256 entries of 24 bits: recognised so that LoadTGA can
    // refuse them with its own error.
    {{0x00, 0x01, 0x09, 0x00, 0x00, 0x00, 0x01, 0x18}, IMAGE_FORMAT_TGA},
    {{0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x18}, IMAGE_FORMAT_TGA},
};

// Releases the loaded file however the decoding ends (tests turn fatal errors
// into exceptions, so this matters there too).
struct FILEBUFFEROWNER {
    FILEBUFFER* file;
    ~FILEBUFFEROWNER() { FreeFileBuffer(file); }
};
}  // namespace

int32_t IMAGELOADER::DetectFormat(const FILEBUFFER* file) {
    if (!file || !file->data || file->size < 8) return IMAGE_FORMAT_UNKNOWN;
    for (const SIGNATURE& signature : kSignatures)
        if (memcmp(file->data, signature.bytes, 8) == 0) return signature.format;
    return IMAGE_FORMAT_UNKNOWN;
}

IMAGE* IMAGELOADER::Load(const char* name, const char* archive) {
    FILEBUFFEROWNER loaded{g_Engine->LoadFile(name, archive)};
    switch (DetectFormat(loaded.file)) {
        case IMAGE_FORMAT_JPEG:
            return IMAGE::LoadJPG(loaded.file, name);
        case IMAGE_FORMAT_TGA:
            return IMAGE::LoadTGA(loaded.file, name);
        default:
            return nullptr;
    }
}
