// Pictures the generator paints: a plain RGB or RGBA raster, top row first, and
// its encodings as the engine reads them (JPEG through libjpeg's compressor, TGA
// through our own writer).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RASTER {
    RASTER() = default;
    RASTER(int width_, int height_, int channels_)
        : width(width_), height(height_), channels(channels_),
          pixels((size_t)width_ * height_ * channels_, 0) {}

    uint8_t* At(int x, int y) { return &pixels[((size_t)y * width + x) * channels]; }
    const uint8_t* At(int x, int y) const { return &pixels[((size_t)y * width + x) * channels]; }

    int width = 0;
    int height = 0;
    int channels = 3;  // 3: R, G, B; 4: R, G, B, A
    std::vector<uint8_t> pixels;
};

// A baseline JFIF stream (optimised Huffman tables); RGB rasters only.
std::vector<uint8_t> EncodeJpeg(const RASTER& raster, int quality);

// A true-colour TGA of 24 (RGB) or 32 (RGBA) bits, stored bottom row first;
// run-length coded (type 10) when runLength is true, else plain (type 2).
std::vector<uint8_t> EncodeTga(const RASTER& raster, bool runLength);
