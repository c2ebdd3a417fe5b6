// The 2 x 2 box filter behind every mipmap chain.
#include "image/mipmap.h"

#include <cstddef>

bool NextMipmapSize(int32_t* width, int32_t* height) {
    if (*width <= 1 && *height <= 1) return false;
    *width = *width > 1 ? *width / 2 : 1;
    *height = *height > 1 ? *height / 2 : 1;
    return true;
}

namespace {
// The second column (or row) of a 2 x 2 block, or the first again at the edge
// of a source that is only one pixel across.
int32_t Neighbour(int32_t first, int32_t sourceExtent) {
    return first + 1 < sourceExtent ? first + 1 : first;
}
}  // namespace

void BoxFilterLevel(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight,
                    int32_t bytesPerPixel, uint8_t* level, int32_t width, int32_t height) {
    size_t sourceStride = (size_t)sourceWidth * bytesPerPixel;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* top = source + (size_t)(2 * y) * sourceStride;
        const uint8_t* bottom = source + (size_t)Neighbour(2 * y, sourceHeight) * sourceStride;
        for (int32_t x = 0; x < width; ++x) {
            size_t left = (size_t)(2 * x) * bytesPerPixel;
            size_t right = (size_t)Neighbour(2 * x, sourceWidth) * bytesPerPixel;
            for (int32_t c = 0; c < bytesPerPixel; ++c) {
                int32_t sum = top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c];
                *level++ = (uint8_t)(sum / 4);
            }
        }
    }
}
