// PNG files through stb_image_write (Debian's libstb-dev), compiled here once.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "tools/capture/png_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

bool WritePicturePng(const std::string& path, int32_t width, int32_t height,
                     const uint8_t* rgbaBottomUp, std::string* problem) {
    // PNG rows go top first and carry no alpha: the frame buffer's alpha is not
    // part of the picture.
    std::vector<uint8_t> rgb((size_t)width * height * 3);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = rgbaBottomUp + (size_t)(height - 1 - y) * width * 4;
        uint8_t* out = &rgb[(size_t)y * width * 3];
        for (int32_t x = 0; x < width; ++x, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
    errno = 0;
    if (stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) return true;
    *problem = "cannot write '" + path + "': " + (errno ? strerror(errno) : "PNG writer failed");
    return false;
}

std::string FramePngPath(const std::string& folder, int64_t frame) {
    char name[40];
    snprintf(name, sizeof name, "/frame-%06lld.png", (long long)frame);
    return folder + name;
}
