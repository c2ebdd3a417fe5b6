// JPEG and TGA encoders for the generator's rasters.
#include "tools/content/raster.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

// Compresses into a memory buffer that libjpeg allocates and grows itself; the raster must hold
// three bytes a pixel, since each row is handed over as packed RGB.
std::vector<uint8_t> EncodeJpeg(const RASTER& raster, int quality) {
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = (JDIMENSION)raster.width;
    compressor.image_height = (JDIMENSION)raster.height;
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    // in_color_space is set before this call because jpeg_set_defaults picks its defaults from it.
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
    compressor.optimize_coding = TRUE;
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height) {
        // Rows go in top first, one at a time; At(0, y) is the start of a row because pixels are
        // stored row after row.
        JSAMPROW row = (JSAMPROW)raster.At(0, (int)compressor.next_scanline);
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    // The encoded bytes are copied out before the library's buffer is released with free.
    free(buffer);
    return bytes;
}

namespace {
// TGA stores each pixel as blue, green, red, then alpha if there is one, so the raster's bytes are
// swapped on the way out.
void PutPixel(const uint8_t* rgba, int channels, std::vector<uint8_t>* out) {
    out->push_back(rgba[2]);
    out->push_back(rgba[1]);
    out->push_back(rgba[0]);
    if (channels == 4) out->push_back(rgba[3]);
}

bool SamePixel(const uint8_t* a, const uint8_t* b, int channels) {
    for (int c = 0; c < channels; ++c)
        if (a[c] != b[c]) return false;
    return true;
}

// One row as TGA run-length packets: runs of equal pixels, else raw stretches,
// at most 128 pixels a packet.
void PutRunLengthRow(const RASTER& raster, int y, std::vector<uint8_t>* out) {
    int x = 0;
    while (x < raster.width) {
        int run = 1;
        while (x + run < raster.width && run < 128 &&
               SamePixel(raster.At(x, y), raster.At(x + run, y), raster.channels))
            ++run;
        if (run > 1) {
            out->push_back((uint8_t)(0x80 | (run - 1)));
            PutPixel(raster.At(x, y), raster.channels, out);
            x += run;
            continue;
        }
        // A raw stretch stops before any pair of equal pixels so that the pair can start a run
        // packet: for A B C C C it writes a raw packet of A and B (header 1), then a run of three
        // C (header 0x82).
        int raw = 1;
        while (x + raw < raster.width && raw < 128 &&
               !(x + raw + 1 < raster.width &&
                 SamePixel(raster.At(x + raw, y), raster.At(x + raw + 1, y), raster.channels)))
            ++raw;
        out->push_back((uint8_t)(raw - 1));
        for (int i = 0; i < raw; ++i) PutPixel(raster.At(x + i, y), raster.channels, out);
        x += raw;
    }
}
}  // namespace

std::vector<uint8_t> EncodeTga(const RASTER& raster, bool runLength) {
    std::vector<uint8_t> out(18, 0);
    out[2] = runLength ? 10 : 2;
    // Width and height are little-endian 16-bit fields; the next byte is bits per pixel, 24 or 32.
    out[12] = (uint8_t)(raster.width & 0xFF);
    out[13] = (uint8_t)(raster.width >> 8);
    out[14] = (uint8_t)(raster.height & 0xFF);
    out[15] = (uint8_t)(raster.height >> 8);
    out[16] = (uint8_t)(raster.channels * 8);
    out[17] = raster.channels == 4 ? 8 : 0;  // alpha bits; origin bottom left
    for (int y = raster.height - 1; y >= 0; --y) {
        if (runLength) {
            PutRunLengthRow(raster, y, &out);
        } else {
            for (int x = 0; x < raster.width; ++x) PutPixel(raster.At(x, y), raster.channels, &out);
        }
    }
    return out;
}
