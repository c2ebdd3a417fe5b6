// Decodes a JPEG held in memory the way the engine will, without ending the
// program on bad data: the cvi tool checks every frame with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct JPEGPROBE {
    bool ok = false;
    int32_t width = 0;
    int32_t height = 0;
    int32_t components = 0;  // of libjpeg's default output: 1 grey, 3 RGB
    std::string problem;     // libjpeg's error or first warning when not ok
};

// Reads the header only (fast) or decodes every scanline (fullDecode), in which
// case any warning, such as a premature end of data, also counts as a problem.
JPEGPROBE ProbeJpeg(const uint8_t* bytes, size_t size, bool fullDecode);

// A whole picture as RGB rows, top row first (greyscale comes out as RGB).
struct JPEGPIXELS {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;
    std::string problem;  // why it did not decode
};

// Decodes a JPEG no larger than maxSide on either side (checked from the
// header, before any pixel memory is taken).
bool DecodeJpegRgb(const uint8_t* bytes, size_t size, int32_t maxSide, JPEGPIXELS* pixels);
