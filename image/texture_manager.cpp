// TEXTUREMANAGER: the cache of textures by file name. A name loaded again, in
// any letter case, returns the same texture and counts one more reference; the
// texture is deleted when the last reference is released.
#include "image/texture_manager.h"

#include <GL/gl.h>

#include <cstring>

#include "engine/sysmain.h"
#include "image/image.h"

namespace {
// ASCII letters compare without case; nothing depends on the C locale.
bool SameNameIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char ca = (unsigned char)*a, cb = (unsigned char)*b;
        if (ca >= 'A' && ca <= 'Z') ca = (unsigned char)(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = (unsigned char)(cb - 'A' + 'a');
        if (ca != cb) return false;
        if (ca == 0) return true;
    }
}

char* CopyName(const char* name) {
    size_t length = strlen(name);
    char* copy = new char[length + 1];
    memcpy(copy, name, length + 1);
    return copy;
}

void DeleteEntry(TEXTUREENTRY* entry) {
    delete[] entry->name;
    delete entry;
}
}  // namespace

TEXTUREMANAGER::~TEXTUREMANAGER() {
    // The GL textures go with the context; only the cache records are ours.
    while (m_Head) {
        TEXTUREENTRY* next = m_Head->next;
        DeleteEntry(m_Head);
        m_Head = next;
    }
}

int32_t TEXTUREMANAGER::CreateTexture(const uint8_t*, int32_t, int32_t, int32_t, int32_t,
                                      TEXTUREINFO*, IMAGE*) {
    return 1;
}

int32_t TEXTUREMANAGER::LoadTexture(const char* name, const char* archive, TEXTUREINFO* info,
                                    int32_t mipmaps) {
    if (!name) return -1;
    for (TEXTUREENTRY* entry = m_Head; entry; entry = entry->next) {
        if (SameNameIgnoringCase(entry->name, name)) {
            // A hit fills no info record and ignores archive and mipmap flag.
            ++entry->references;
            return entry->texture;
        }
    }
    IMAGE* picture = g_ImageLoader.Load(name, archive);
    if (!picture) g_Engine->FatalError(4096, name);
    int32_t texture = CreateTexture(picture->m_Pixels, picture->m_Width, picture->m_Height,
                                    picture->m_BytesPerPixel, mipmaps, info, picture);
    delete picture;
    m_Head = new TEXTUREENTRY{CopyName(name), texture, mipmaps, 1, m_Head};
    return texture;
}

void TEXTUREMANAGER::ReleaseTexture(int32_t texture) {
    TEXTUREENTRY** link = &m_Head;
    while (*link && (*link)->texture != texture) link = &(*link)->next;
    TEXTUREENTRY* entry = *link;
    if (!entry || --entry->references != 0) return;
    GLuint name = (GLuint)texture;
    glDeleteTextures(1, &name);
    *link = entry->next;
    DeleteEntry(entry);
}
