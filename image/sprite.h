// Full-screen pictures cut into a grid of 256 x 256 textures, drawn as
// screen-aligned quads: plain, additive, or masked. LoadSprite (a SYSMAIN member,
// image/sprite.cpp) builds a SPRITE2D; the engine's one GLSPRITE2D draws any
// picture handed to its DrawSprite.
#pragma once

#include <cstdint>
#include <vector>

// Draw modes, the last argument of DrawSprite. Any value other than MASKED and
// ADDITIVE draws plain.
enum {
    SPRITE_MASKED = 1024,
    SPRITE_PLAIN = 1280,
    SPRITE_ADDITIVE = 1536,
};

// Side of every tile texture, in pixels.
enum { SPRITE_TILE_SIZE = 256 };
// The grid the demo's pictures need at most. Larger pictures get a grid sized
// to fit them (the tile arrays grow), so this is no limit.
enum { SPRITE_MAX_TILES = 128 };

struct SPRITETILE {
    int32_t width;   // pixels of the tile that belong to the picture, 1 to 256
    int32_t height;
    int32_t texture;
};

class SPRITE2D {
public:
    SPRITE2D();
    virtual ~SPRITE2D();
    // Draws picture with its top-left corner at window pixel (x, y); nothing here.
    virtual void DrawSprite(SPRITE2D* picture, int32_t x, int32_t y, int32_t mode);

    float m_ScaleX = 1.0f;  // applied about the picture's centre
    float m_ScaleY = 1.0f;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    char* m_Name = nullptr;  // owned heap copy of the picture's file name
    int32_t m_Columns = 0;
    int32_t m_Rows = 0;
    bool m_HasMask = false;
    // Row by row, top row first, left to right: m_Columns * m_Rows tiles each.
    std::vector<SPRITETILE> m_Tiles;
    std::vector<SPRITETILE> m_MaskTiles;
    float m_Colour[4] = {1, 1, 1, 1};  // current colour of the picture pass

private:
    SPRITE2D(const SPRITE2D&) = delete;
    SPRITE2D& operator=(const SPRITE2D&) = delete;
};

class GLSPRITE2D : public SPRITE2D {
public:
    void DrawSprite(SPRITE2D* picture, int32_t x, int32_t y, int32_t mode) override;
};
