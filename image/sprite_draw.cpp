// GLSPRITE2D::DrawSprite: a tiled picture as screen-aligned quads in normalised
// device coordinates. Tile sizes are measured in a 640 x 480 frame (256 pixels
// are 0.8 across and 1.0666667 down) whatever the window's size; only the
// picture's position uses the engine's width and height.
#include <GL/gl.h>

#include <cstddef>

#include "engine/sysmain.h"
#include "image/sprite.h"

namespace {
const float kTileAcross = 0.8f;        // 256 / 320
const float kTileDown = 1.0666667f;    // 256 / 240
const float kPixelAcross = 0.003125f;  // 1 / 320
const float kPixelDown = 0.004166667f; // 1 / 240

void LoadIdentityMatrices() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// One tile quad, its used part of the texture stretched over it; texture row 0
// (the picture's top) is at the top edge.
void DrawTileQuad(const SPRITE2D* picture, const SPRITETILE& tile, int32_t texture, int32_t row,
                  int32_t column, float x0, float y0) {
    float s = tile.width / 256.0f;
    float t = tile.height / 256.0f;
    float across = tile.width >= 256 ? kTileAcross : tile.width * kPixelAcross;
    float down = tile.height >= 256 ? kTileDown : tile.height * kPixelDown;
    float left = x0 + picture->m_ScaleX * kTileAcross * column;
    float right = x0 + picture->m_ScaleX * (kTileAcross * column + across);
    float top = y0 - picture->m_ScaleY * kTileDown * row;
    float bottom = top - picture->m_ScaleY * down;
    glBindTexture(GL_TEXTURE_2D, (GLuint)texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(left, top);
    glTexCoord2f(0, t);
    glVertex2f(left, bottom);
    glTexCoord2f(s, t);
    glVertex2f(right, bottom);
    glTexCoord2f(s, 0);
    glVertex2f(right, top);
    glEnd();
}

// Every tile of the grid; sizes always come from the picture's tiles, textures
// from the picture's or the mask's.
void DrawGrid(const SPRITE2D* picture, const std::vector<SPRITETILE>& textures, float x0,
              float y0) {
    for (int32_t row = 0; row < picture->m_Rows; ++row) {
        for (int32_t column = 0; column < picture->m_Columns; ++column) {
            size_t index = (size_t)row * picture->m_Columns + column;
            if (index >= picture->m_Tiles.size() || index >= textures.size()) return;
            DrawTileQuad(picture, picture->m_Tiles[index], textures[index].texture, row, column,
                         x0, y0);
        }
    }
}
}  // namespace

void GLSPRITE2D::DrawSprite(SPRITE2D* picture, int32_t x, int32_t y, int32_t mode) {
    LoadIdentityMatrices();
    // Scaling keeps the picture's centre where it is.
    int32_t left = (int32_t)(x - (picture->m_Width * picture->m_ScaleX - picture->m_Width) * 0.5f);
    int32_t top = (int32_t)(y - (picture->m_Height * picture->m_ScaleY - picture->m_Height) * 0.5f);
    float x0 = (float)left / (float)(g_Engine->m_Width / 2) - 1.0f;
    float y0 = 1.0f - (float)top / (float)(g_Engine->m_Height / 2);

    if (mode == SPRITE_ADDITIVE) {
        glEnable(GL_BLEND);
    } else if (mode == SPRITE_MASKED) {
        if (!picture->m_HasMask) g_Engine->FatalError(4103, picture->m_Name);
        glEnable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        DrawGrid(picture, picture->m_MaskTiles, x0, y0);
    }
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4fv(picture->m_Colour);
    DrawGrid(picture, picture->m_Tiles, x0, y0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}
