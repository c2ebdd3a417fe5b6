// IMAGE::LoadTGA: uncompressed (type 2) and run-length (type 10) true-colour TGA
// files of 24 or 32 bits. Every file is taken as stored bottom row first,
// whatever its descriptor says, and its B, G, R(, A) pixels become R, G, B(, A).
//
// Untrusted input: every read is checked against the end of the file. Besides
// the kinds we do not support (error 6912 with nothing appended), we refuse with
// the same error, and the file's name appended, a file that ends inside its
// header or before the last pixel, and a picture with no pixels, wider or taller
// than IMAGE_MAX_SIDE or of more bytes than IMAGE_MAX_BYTES. Nothing is
// allocated before the size has been checked against the header's limits and
// against the least data that could fill the picture.
#include <cstdlib>
#include <cstring>

#include "data/filebuffer.h"
#include "engine/sysmain.h"
#include "image/image.h"

namespace {
const int32_t kHeaderBytes = 18;
const int32_t kUnsupportedTga = 6912;

struct TGAHEADER {
    int32_t colourMapType;
    int32_t imageType;
    int32_t width;
    int32_t height;
    int32_t depth;
};

// Reads the fields LoadTGA uses; the caller has checked the 18 bytes exist.
TGAHEADER ReadHeader(const uint8_t* data) {
    TGAHEADER header;
    header.colourMapType = data[1];
    header.imageType = data[2];
    header.width = data[12] | (data[13] << 8);
    header.height = data[14] | (data[15] << 8);
    header.depth = data[16];
    return header;
}

bool IsSupported(const TGAHEADER& header) {
    return header.colourMapType == 0 && (header.imageType == 2 || header.imageType == 10) &&
           (header.depth == 24 || header.depth == 32);
}

[[noreturn]] void RefuseData(const char* name, const char* reason) {
    g_Engine->FatalError(kUnsupportedTga, ":  %s (%s)", name ? name : "TGA data", reason);
}

// A bounded cursor over the pixel data that follows the header.
struct TGAREADER {
    const uint8_t* data;
    int64_t size;
    int64_t position;

    // Points *bytes at the next count bytes, or returns false if the file ends first.
    bool Take(int64_t count, const uint8_t** bytes) {
        if (count > size - position) return false;
        *bytes = data + position;
        position += count;
        return true;
    }
};

// Places stored pixels in file order: the first stored row is the picture's
// last row, each row left to right.
struct TGAWRITER {
    uint8_t* pixels;
    int32_t width;
    int32_t bytesPerPixel;
    int32_t row;     // picture row being filled; -1 once the picture is full
    int32_t column;  // next pixel in that row

    bool Full() const { return row < 0; }

    void Put(const uint8_t* stored) {
        uint8_t* out = pixels + ((size_t)row * width + column) * bytesPerPixel;
        out[0] = stored[2];
        out[1] = stored[1];
        out[2] = stored[0];
        if (bytesPerPixel == 4) out[3] = stored[3];
        if (++column == width) {
            column = 0;
            --row;
        }
    }
};

// The fewest bytes of pixel data that can fill width x height pixels: all of
// them stored (type 2), or runs of 128 pixels of one header byte and one stored
// pixel each (type 10).
int64_t LeastPixelData(const TGAHEADER& header, int32_t bytesPerPixel) {
    int64_t pixels = (int64_t)header.width * header.height;
    if (header.imageType == 2) return pixels * bytesPerPixel;
    return (pixels + 127) / 128 * (1 + bytesPerPixel);
}

// Releases the pixel buffer unless the picture took it.
struct PIXELOWNER {
    uint8_t* pixels;
    ~PIXELOWNER() { free(pixels); }
    uint8_t* Release() {
        uint8_t* taken = pixels;
        pixels = nullptr;
        return taken;
    }
};

// Type 2: rows of stored pixels, one after the other. False if the data ends early.
bool DecodeUncompressed(TGAREADER* reader, TGAWRITER* writer) {
    const uint8_t* stored;
    while (!writer->Full()) {
        if (!reader->Take(writer->bytesPerPixel, &stored)) return false;
        writer->Put(stored);
    }
    return true;
}

// Type 10: packets of up to 128 pixels, which may run on into the next row.
// Whatever follows the last pixel (of the packet or of the file) is ignored.
bool DecodeRunLength(TGAREADER* reader, TGAWRITER* writer) {
    const uint8_t* packetHeader;
    const uint8_t* stored;
    while (!writer->Full()) {
        if (!reader->Take(1, &packetHeader)) return false;
        int32_t count = (*packetHeader & 127) + 1;
        bool run = (*packetHeader & 128) != 0;
        if (run && !reader->Take(writer->bytesPerPixel, &stored)) return false;
        for (int32_t i = 0; i < count && !writer->Full(); ++i) {
            if (!run && !reader->Take(writer->bytesPerPixel, &stored)) return false;
            writer->Put(stored);
        }
    }
    return true;
}
}  // namespace

IMAGE* IMAGE::LoadTGA(FILEBUFFER* file, const char* name) {
    if (!file->data || file->size < kHeaderBytes) RefuseData(name, "header cut short");
    TGAHEADER header = ReadHeader(file->data);
    if (!IsSupported(header)) g_Engine->FatalError(kUnsupportedTga);

    int32_t bytesPerPixel = header.depth == 32 ? 4 : 3;
    size_t bytes = PixelBufferBytes(header.width, header.height, bytesPerPixel);
    if (bytes == 0 || header.width > IMAGE_MAX_SIDE || header.height > IMAGE_MAX_SIDE)
        RefuseData(name, "no pixels, or too many");
    if (LeastPixelData(header, bytesPerPixel) > file->size - kHeaderBytes)
        RefuseData(name, "pixel data ends early");
    PIXELOWNER owner{(uint8_t*)malloc(bytes)};
    if (!owner.pixels) RefuseData(name, "no memory for the pixels");

    TGAREADER reader{file->data, file->size, kHeaderBytes};
    TGAWRITER writer{owner.pixels, header.width, bytesPerPixel, header.height - 1, 0};
    bool complete = header.imageType == 2 ? DecodeUncompressed(&reader, &writer)
                                          : DecodeRunLength(&reader, &writer);
    if (!complete) RefuseData(name, "pixel data ends early");
    return new IMAGE(header.width, header.height, bytesPerPixel, owner.Release());
}
