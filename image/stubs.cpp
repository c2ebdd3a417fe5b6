// Placeholders until the picture code lands.
#include "engine/sysmain.h"
#include "image/sprite.h"
#include "image/texture_manager.h"

TEXTUREMANAGER::~TEXTUREMANAGER() {}
// Returns 1 whatever it is given, leaving the info record unwritten.
int32_t TEXTUREMANAGER::CreateTexture(const uint8_t*, int32_t, int32_t, int32_t, int32_t,
                                      TEXTUREINFO*, IMAGE*) {
    return 1;
}
// Loads nothing and caches nothing: 0 for any non-null name, -1 for null.
int32_t TEXTUREMANAGER::LoadTexture(const char* name, const char*, TEXTUREINFO*, int32_t) {
    return name ? 0 : -1;
}
void TEXTUREMANAGER::ReleaseTexture(int32_t) {}
// Returns 0 whatever it is given.
int32_t GLTEXTUREMANAGER::CreateTexture(const uint8_t*, int32_t, int32_t, int32_t, int32_t,
                                        TEXTUREINFO*, IMAGE*) {
    return 0;
}

SPRITE2D::SPRITE2D() {}
void SPRITE2D::DrawSprite(SPRITE2D*, int32_t, int32_t, int32_t) {}
void GLSPRITE2D::DrawSprite(SPRITE2D*, int32_t, int32_t, int32_t) {}

// FatalError gets 4101 for a null name, then 4100 with the name on every call.
SPRITE2D* SYSMAIN::LoadSprite(const char* name, const char*, const char*) {
    if (!name) FatalError(4101);
    FatalError(4100, name);
}
// Every call passes 4097 and the name to FatalError.
CVIANIM* SYSMAIN::LoadAnim(const char* name, const char*) { FatalError(4097, name); }
void SYSMAIN::DrawAnim(CVIANIM*, float, float, float) {}
