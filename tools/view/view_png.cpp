// PNG output through stb_image_write (Debian's libstb-dev), compiled here once.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "tools/view/view.h"

bool WritePng(const std::string& path, int32_t width, int32_t height,
              const std::vector<uint8_t>& rgbBottomUp) {
    if ((size_t)width * height * 3 != rgbBottomUp.size()) return false;
    // GL reads the bottom row first; PNG rows go top first.
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), width, height, 3, rgbBottomUp.data(), width * 3) != 0;
}
