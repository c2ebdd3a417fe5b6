// GLTEXTUREMANAGER::CreateTexture: one picture becomes one OpenGL texture,
// optionally with its whole mipmap chain.
#include <GL/gl.h>

#include <cstdlib>

#include "image/image.h"
#include "image/mipmap.h"
#include "image/texture_manager.h"
#include "platform/win32.h"

namespace {
// The pixel format GL reads for a bytes-per-pixel count, or 0 for none we use.
GLenum PixelFormat(int32_t bytesPerPixel) {
    switch (bytesPerPixel) {
        case 1:
            return GL_LUMINANCE;
        case 3:
            return GL_RGB;
        case 4:
            return GL_RGBA;
        default:
            return 0;
    }
}

// The texture cannot be made: the program ends at once, with a box of its own
// and without going through FatalError.
[[noreturn]] void GiveUpTexture() {
    MessageBox(nullptr, "Can't create compatible bitmap texture!!!", nullptr, MB_OK);
    exit(0);
}

void UploadLevel(int32_t level, const uint8_t* pixels, int32_t width, int32_t height,
                 int32_t bytesPerPixel) {
    glTexImage2D(GL_TEXTURE_2D, level, bytesPerPixel, width, height, 0,
                 PixelFormat(bytesPerPixel), GL_UNSIGNED_BYTE, pixels);
}

// Levels 1 and on, each box-filtered from the one above, down to 1 x 1.
void UploadMipmapChain(const uint8_t* pixels, int32_t width, int32_t height,
                       int32_t bytesPerPixel) {
    const uint8_t* source = pixels;  // the caller's, never released here
    uint8_t* generated = nullptr;
    int32_t sourceWidth = width, sourceHeight = height;
    for (int32_t level = 1; NextMipmapSize(&width, &height); ++level) {
        uint8_t* next = (uint8_t*)malloc(PixelBufferBytes(width, height, bytesPerPixel));
        if (!next) GiveUpTexture();
        BoxFilterLevel(source, sourceWidth, sourceHeight, bytesPerPixel, next, width, height);
        UploadLevel(level, next, width, height, bytesPerPixel);
        free(generated);
        source = generated = next;
        sourceWidth = width;
        sourceHeight = height;
    }
    free(generated);
}
}  // namespace

int32_t GLTEXTUREMANAGER::CreateTexture(const uint8_t* pixels, int32_t width, int32_t height,
                                        int32_t bytesPerPixel, int32_t mipmaps,
                                        TEXTUREINFO* info, IMAGE* picture) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!PixelFormat(bytesPerPixel)) GiveUpTexture();
    UploadLevel(0, pixels, width, height, bytesPerPixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (mipmaps) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        UploadMipmapChain(pixels, width, height, bytesPerPixel);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    if (info) {
        // The picture's size, not the arguments': a tile reports its whole picture.
        info->width = picture ? picture->m_Width : width;
        info->height = picture ? picture->m_Height : height;
        info->bytesPerPixel = picture ? picture->m_BytesPerPixel : bytesPerPixel;
        info->texture = (int32_t)texture;
    }
    return (int32_t)texture;
}
