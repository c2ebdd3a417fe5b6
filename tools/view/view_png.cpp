// PNG output through stb_image_write (Debian's libstb-dev), compiled here once.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdio>

#include "tools/view/view.h"

namespace {
// stb_image_write may call this several times for one picture; each call appends its bytes to the
// vector passed as context.
void Append(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    const uint8_t* start = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), start, start + size);
}
}  // namespace

// An empty result means failure: the buffer is not width*height*3 bytes, or encoding failed.
std::vector<uint8_t> EncodePng(int32_t width, int32_t height, const std::vector<uint8_t>& rgbBottomUp) {
    std::vector<uint8_t> png;
    if ((size_t)width * height * 3 != rgbBottomUp.size()) return png;
    // GL reads the bottom row first; PNG rows go top first.
    stbi_flip_vertically_on_write(1);
    // The stride is width*3 with no row padding, matching a read-back with pack alignment 1.
    if (!stbi_write_png_to_func(Append, &png, width, height, 3, rgbBottomUp.data(), width * 3)) png.clear();
    return png;
}

bool WritePng(const std::string& path, int32_t width, int32_t height,
              const std::vector<uint8_t>& rgbBottomUp) {
    std::vector<uint8_t> png = EncodePng(width, height, rgbBottomUp);
    if (png.empty()) return false;
    bool toOutput = path == "-";
    // "-" writes to standard output, which is flushed but not closed.
    FILE* file = toOutput ? stdout : fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = fwrite(png.data(), 1, png.size(), file) == png.size();
    if (toOutput) return fflush(file) == 0 && written;
    return fclose(file) == 0 && written;
}
