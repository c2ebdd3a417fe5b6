// Full-screen pictures cut into a grid of 256 x 256 textures, drawn as
// screen-aligned quads: plain, additive, or masked.
#pragma once

#include <cstdint>

enum {
    SPRITE_MASKED = 1024,
    SPRITE_PLAIN = 1280,
    SPRITE_ADDITIVE = 1536,
};

enum { SPRITE_MAX_TILES = 128 };

struct SPRITETILE {
    int32_t width;   // pixels of the tile that belong to the picture, 1 to 256
    int32_t height;
    int32_t texture;
};

class SPRITE2D {
public:
    SPRITE2D();
    // Draws picture with its top-left corner at window pixel (x, y); nothing here.
    virtual void DrawSprite(SPRITE2D* picture, int32_t x, int32_t y, int32_t mode);

    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    char* m_Name = nullptr;
    int32_t m_Columns = 0;
    int32_t m_Rows = 0;
    bool m_HasMask = false;
    SPRITETILE m_Tiles[SPRITE_MAX_TILES];
    SPRITETILE m_MaskTiles[SPRITE_MAX_TILES];
    float m_Colour[4] = {1, 1, 1, 1};
};

class GLSPRITE2D : public SPRITE2D {
public:
    void DrawSprite(SPRITE2D* picture, int32_t x, int32_t y, int32_t mode) override;
};
