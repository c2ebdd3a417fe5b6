// Decoded pictures. An IMAGE is an uncompressed pixel buffer of 3 bytes per
// pixel (R, G, B) or 4 (R, G, B, A), rows top first, no row padding. The two
// decoders (JPEG through libjpeg, TGA of our own) make them from a FILEBUFFER;
// IMAGELOADER picks the decoder by the file's first eight bytes, never its name.
//
// Failure contract: decoders never return a partial picture. A TGA they refuse
// ends in fatal error 6912; a JPEG that libjpeg cannot decode ends the program
// through libjpeg's standard error path (message on standard error, exit code
// 1), after the engine's Shutdown has restored the display.
#pragma once

#include <cstddef>
#include <cstdint>

struct FILEBUFFER;

// Results of IMAGELOADER::DetectFormat.
enum {
    IMAGE_FORMAT_UNKNOWN = -1,
    IMAGE_FORMAT_JPEG = 0,
    IMAGE_FORMAT_TGA = 2,
};

class IMAGE {
public:
    // Takes ownership of pixels, a malloc block of width * height * bytesPerPixel.
    IMAGE(int32_t width, int32_t height, int32_t bytesPerPixel, uint8_t* pixels);
    virtual ~IMAGE();

    // Decodes the JPEG stream at file->data + file->position, advancing the
    // position; always 3 bytes per pixel (greyscale pictures come out as RGB).
    // name only labels error messages; the FILEBUFFER stays the caller's.
    static IMAGE* LoadJPG(FILEBUFFER* file, const char* name = nullptr);
    // Decodes a TGA (types 2 and 10, 24 or 32 bits) from the start of the data.
    static IMAGE* LoadTGA(FILEBUFFER* file, const char* name = nullptr);

    int32_t m_Width;
    int32_t m_Height;
    int32_t m_BytesPerPixel;
    uint8_t* m_Pixels;  // owned, released with free

private:
    IMAGE(const IMAGE&) = delete;
    IMAGE& operator=(const IMAGE&) = delete;
};

class IMAGELOADER {
public:
    virtual ~IMAGELOADER() {}
    // Loads and decodes a picture file; null when its format is not recognised.
    // The loaded file is released whatever the outcome.
    IMAGE* Load(const char* name, const char* archive);
    // IMAGE_FORMAT_JPEG for a JFIF file, IMAGE_FORMAT_TGA for the TGA kinds we
    // know (colour-mapped ones only to refuse them later), else -1.
    int32_t DetectFormat(const FILEBUFFER* file);
};

// The one picture loader of the run; it keeps no state.
extern IMAGELOADER g_ImageLoader;

// Every pixel buffer is bounded by this so that any byte offset into it fits an
// int32, as sizes do everywhere else in the engine.
constexpr size_t IMAGE_MAX_BYTES = 0x7FFFFFFF;

// The widest and tallest picture the decoders accept: the largest texture side
// common GL devices take. Both decoders refuse a larger one by its header, before
// anything is allocated for its pixels.
constexpr int32_t IMAGE_MAX_SIDE = 8192;

// The most memory libjpeg may take for one picture besides our pixel buffer
// (a progressive picture keeps every coefficient: up to 6 bytes a pixel).
constexpr long IMAGE_JPEG_MEMORY = 512l << 20;

// Reads the header of the JPEG stream at file->data + file->position and gives
// the size LoadJPG would decode it to, without decoding it or moving the
// position. A stream libjpeg cannot read takes the same error path as LoadJPG.
void ReadJPGSize(const FILEBUFFER* file, const char* name, int32_t* width, int32_t* height);

// JPEG errors end the program (see above). Tests and fuzzers may watch them: the
// hook gets the message after libjpeg has released the decompressor; if it
// returns, the program ends as usual; a test hook throws instead. Null removes it.
typedef void (*PICTUREERRORHOOK)(const char* text);
void SetPictureErrorHook(PICTUREERRORHOOK hook);

// The byte count of a width x height x bytesPerPixel buffer, or 0 when a side
// is not positive or the count would exceed IMAGE_MAX_BYTES. Checked before any
// picture allocation, so no multiplication can overflow.
size_t PixelBufferBytes(int64_t width, int64_t height, int64_t bytesPerPixel);
