// The texture cache: pictures become OpenGL textures shared by file name (letter
// case ignored) with a reference count. TEXTUREMANAGER keeps the cache;
// GLTEXTUREMANAGER uploads with OpenGL, optionally with a box-filtered mipmap chain.
#pragma once

#include <cstdint>

class IMAGE;

// What CreateTexture reports of a texture it made.
struct TEXTUREINFO {
    int32_t width;
    int32_t height;
    int32_t bytesPerPixel;
    int32_t reserved;  // never written
    int32_t texture;
};

struct TEXTUREENTRY {
    char* name;  // heap copy of the name the texture was loaded under
    int32_t texture;
    int32_t mipmaps;
    int32_t references;
    TEXTUREENTRY* next;  // older entry
};

class TEXTUREMANAGER {
public:
    virtual ~TEXTUREMANAGER();
    // Returns 1 and does nothing else.
    virtual int32_t CreateTexture(const uint8_t* pixels, int32_t width, int32_t height,
                                  int32_t bytesPerPixel, int32_t mipmaps, TEXTUREINFO* info,
                                  IMAGE* picture);
    // The texture of a cached name, or a new one; -1 for a null name.
    int32_t LoadTexture(const char* name, const char* archive, TEXTUREINFO* info, int32_t mipmaps);
    void ReleaseTexture(int32_t texture);

    TEXTUREENTRY* m_Head = nullptr;  // newest first
};

class GLTEXTUREMANAGER : public TEXTUREMANAGER {
public:
    int32_t CreateTexture(const uint8_t* pixels, int32_t width, int32_t height,
                          int32_t bytesPerPixel, int32_t mipmaps, TEXTUREINFO* info,
                          IMAGE* picture) override;
};
