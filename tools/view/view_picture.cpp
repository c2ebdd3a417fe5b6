// Stand-in pictures through stb_image (Debian's libstb-dev), compiled here once
// with its functions kept to this file, so that programs linking the viewer may
// compile their own copy.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "image/image.h"
#include "tools/view/view.h"

STBPICTURE DecodeWithStb(const std::string& path) {
    STBPICTURE picture;
    int width = 0, height = 0, channels = 0;
    if (!stbi_info(path.c_str(), &width, &height, &channels)) {
        const char* reason = stbi_failure_reason();
        picture.problem = std::string("not a picture stb_image decodes (") + (reason ? reason : "unknown") + ")";
        return picture;
    }
    // Alpha is kept; grey pictures come out as RGB, as the engine's decoders give them.
    int wanted = channels == 2 || channels == 4 ? 4 : 3;
    if (!PixelBufferBytes(width, height, wanted)) {
        picture.problem = "too large a picture";
        return picture;
    }
    uint8_t* pixels = stbi_load(path.c_str(), &width, &height, &channels, wanted);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        picture.problem = std::string("stb_image cannot decode it (") + (reason ? reason : "unknown") + ")";
        return picture;
    }
    picture.pixels = pixels;  // stb_image allocates with malloc, as IMAGE releases with free
    picture.width = width;
    picture.height = height;
    picture.bytesPerPixel = wanted;
    return picture;
}
