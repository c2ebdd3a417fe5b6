// LoadSprite: a picture (and optionally a mask picture of the same size) cut
// into 256 x 256 tile textures, made directly with the texture manager's
// CreateTexture: tiles are not cached and live for the whole run.
//
// Decisions of ours:
// - Pictures of 4 bytes per pixel are cut with all 4 bytes, so their tiles keep
//   their alpha; the tile buffer is sized for the picture's bytes per pixel.
// - A picture needing more than SPRITE_MAX_TILES tiles gets a grid that fits it.
#include <cstring>
#include <memory>

#include "engine/sysmain.h"
#include "image/image.h"
#include "image/sprite.h"
#include "image/texture_manager.h"

SPRITE2D::SPRITE2D() {}

SPRITE2D::~SPRITE2D() { delete[] m_Name; }

void SPRITE2D::DrawSprite(SPRITE2D*, int32_t, int32_t, int32_t) {}

namespace {
const int32_t kTile = SPRITE_TILE_SIZE;

// One tile of the grid: where it lies in the picture, how much of it belongs to
// the picture, and what fills the rest of its texture.
struct TILEPLAN {
    int32_t left, top, width, height;
    uint8_t padding;
};

// The grid in drawing order: rows top first, within a row left to right; the
// full-size tiles of a row or column come before its partial one.
std::vector<TILEPLAN> PlanTiles(int32_t width, int32_t height) {
    std::vector<TILEPLAN> plan;
    if (width < kTile && height < kTile) {
        plan.push_back({0, 0, width, height, 0});
        return plan;
    }
    for (int32_t top = 0; top < height; top += kTile) {
        int32_t tileHeight = height - top < kTile ? height - top : kTile;
        for (int32_t left = 0; left < width; left += kTile) {
            int32_t tileWidth = width - left < kTile ? width - left : kTile;
            // Only the corner tile, partial both ways, is padded with black.
            bool corner = tileWidth < kTile && tileHeight < kTile;
            plan.push_back({left, top, tileWidth, tileHeight, (uint8_t)(corner ? 0 : 255)});
        }
    }
    return plan;
}

int32_t TileCount(int32_t extent) { return extent / kTile + (extent % kTile != 0 ? 1 : 0); }

// One tile texture: the tile's part of the picture in the top-left corner of a
// 256 x 256 buffer filled with its padding.
SPRITETILE MakeTile(const IMAGE* picture, const TILEPLAN& tile, uint8_t* scratch) {
    int32_t bpp = picture->m_BytesPerPixel;
    size_t scratchStride = (size_t)kTile * bpp;
    size_t pictureStride = (size_t)picture->m_Width * bpp;
    memset(scratch, tile.padding, scratchStride * kTile);
    for (int32_t y = 0; y < tile.height; ++y) {
        const uint8_t* from =
            picture->m_Pixels + (size_t)(tile.top + y) * pictureStride + (size_t)tile.left * bpp;
        memcpy(scratch + (size_t)y * scratchStride, from, (size_t)tile.width * bpp);
    }
    TEXTUREINFO info;  // filled by CreateTexture, not needed here
    int32_t texture = g_Engine->m_TextureManager->CreateTexture(scratch, kTile, kTile, bpp, 0,
                                                                &info, (IMAGE*)picture);
    return SPRITETILE{tile.width, tile.height, texture};
}

std::vector<SPRITETILE> CutIntoTiles(const IMAGE* picture) {
    std::vector<uint8_t> scratch((size_t)kTile * kTile * picture->m_BytesPerPixel);
    std::vector<SPRITETILE> tiles;
    for (const TILEPLAN& tile : PlanTiles(picture->m_Width, picture->m_Height))
        tiles.push_back(MakeTile(picture, tile, scratch.data()));
    return tiles;
}

std::unique_ptr<IMAGE> LoadSpritePicture(const char* name, const char* archive) {
    std::unique_ptr<IMAGE> picture(g_ImageLoader.Load(name, archive));
    if (!picture) g_Engine->FatalError(4100, name);
    return picture;
}

char* CopyName(const char* name) {
    size_t length = strlen(name);
    char* copy = new char[length + 1];
    memcpy(copy, name, length + 1);
    return copy;
}
}  // namespace

SPRITE2D* SYSMAIN::LoadSprite(const char* name, const char* mask, const char* archive) {
    if (!name) FatalError(4101);
    std::unique_ptr<IMAGE> picture = LoadSpritePicture(name, archive);
    std::unique_ptr<SPRITE2D> sprite(new SPRITE2D());
    sprite->m_Name = CopyName(name);
    sprite->m_Width = picture->m_Width;
    sprite->m_Height = picture->m_Height;
    sprite->m_Columns = TileCount(picture->m_Width);
    sprite->m_Rows = TileCount(picture->m_Height);
    sprite->m_Tiles = CutIntoTiles(picture.get());
    picture.reset();
    if (!mask) return sprite.release();

    std::unique_ptr<IMAGE> maskPicture = LoadSpritePicture(mask, archive);
    if (maskPicture->m_Width != sprite->m_Width || maskPicture->m_Height != sprite->m_Height)
        FatalError(4102, mask);
    sprite->m_HasMask = true;
    sprite->m_MaskTiles = CutIntoTiles(maskPicture.get());
    return sprite.release();
}
