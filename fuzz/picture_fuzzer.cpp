// Pictures as the picture loader takes them: a TGA when the first eight bytes
// say so, anything else through the JPEG data source (frames of an animation
// reach it without the JFIF signature check).
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "data/filebuffer.h"
#include "fuzz/fuzz_support.h"
#include "image/image.h"

namespace {
// Pictures the decoders accept up to their limits take seconds at those sizes;
// the fuzzer keeps to smaller ones, which run the same code (and to every one
// past the limits, which must be refused at once).
constexpr int64_t kMostPixels = 1 << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFuzzEngine();
    if (size > (size_t)INT32_MAX) return 0;
    // The decoders get a block of exactly the input's size, as LoadFile gives.
    std::vector<uint8_t> bytes(data, data + size);
    FILEBUFFER file;
    file.data = bytes.empty() ? nullptr : bytes.data();
    file.size = (int32_t)size;
    UntilFatal([&] {
        std::unique_ptr<IMAGE> picture;
        if (g_ImageLoader.DetectFormat(&file) == IMAGE_FORMAT_TGA) {
            picture.reset(IMAGE::LoadTGA(&file, "fuzz.tga"));
        } else {
            int32_t width = 0, height = 0;
            ReadJPGSize(&file, "fuzz.jpg", &width, &height);
            bool withinLimits = width <= IMAGE_MAX_SIDE && height <= IMAGE_MAX_SIDE;
            if (withinLimits && (int64_t)width * height > kMostPixels) return;
            picture.reset(IMAGE::LoadJPG(&file, "fuzz.jpg"));
        }
        size_t last = (size_t)picture->m_Width * picture->m_Height * picture->m_BytesPerPixel - 1;
        volatile uint8_t touch = picture->m_Pixels[0] ^ picture->m_Pixels[last];
        (void)touch;
    });
    return 0;
}
