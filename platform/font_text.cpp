// Text output with the layer's bitmap font: TextOut draws into the window's GL
// back buffer, wglUseFontBitmaps turns the glyphs into GL display lists. Both
// draw with glBitmap, so a glyph looks the same either way.
#include <GL/gl.h>

#include <algorithm>
#include <cstdint>

#include "platform/font_glyphs.h"
#include "platform/internal.h"

namespace {
GLubyte Red(COLORREF colour) { return (GLubyte)(colour & 0xFF); }
GLubyte Green(COLORREF colour) { return (GLubyte)((colour >> 8) & 0xFF); }
GLubyte Blue(COLORREF colour) { return (GLubyte)((colour >> 16) & 0xFF); }

// A glyph's rows bottom row first, as glBitmap reads them.
struct BitmapRows {
    GLubyte rows[platform::kGlyphHeight];
};

BitmapRows BottomUpRows(unsigned long code) {
    const unsigned char* top = platform::GlyphRows(code);
    BitmapRows bitmap;
    for (int row = 0; row < platform::kGlyphHeight; ++row)
        bitmap.rows[row] = top[platform::kGlyphHeight - 1 - row];
    return bitmap;
}

// One byte per bitmap row, read as given whatever the caller set for unpacking.
// The caller's settings come back with glPopClientAttrib.
void UnpackTightRows() {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

// Text goes to the window whose device context it names, so that window's GL
// context has to be the current one.
bool DrawsIntoWindowOf(HDC dc) {
    return dc && dc->window && SDL_GL_GetCurrentContext() &&
           SDL_GL_GetCurrentWindow() == dc->window->sdl;
}

// The character cells of a text line that fall inside the window, found in 64
// bits so that no position or length, however large, can overflow.
struct VisibleCells {
    int first = 0;   // index of the first character drawn
    int end = 0;     // one past the last character drawn
    int left = 0;    // window x of the first drawn cell's left edge
    int bottom = 0;  // window y (upward) of the cells' bottom row
};

VisibleCells FindVisibleCells(int x, int y, int length, int width, int height) {
    VisibleCells cells;
    const int64_t w = platform::kGlyphWidth;
    int64_t bottom = (int64_t)height - y - platform::kGlyphHeight;
    if (bottom >= height || bottom + platform::kGlyphHeight <= 0 || x >= width) return cells;
    int64_t first = x + w > 0 ? 0 : (-(int64_t)x - w) / w + 1;
    int64_t end = std::min<int64_t>(length, ((int64_t)width - x + w - 1) / w);
    if (first >= end) return cells;
    cells.first = (int)first;
    cells.end = (int)end;
    cells.left = (int)(x + first * w);
    cells.bottom = (int)bottom;
    return cells;
}

// Matrices are saved by value rather than pushed, so text can be drawn even when
// the caller has filled a matrix stack.
struct SavedMatrices {
    GLfloat projection[16];
    GLfloat modelview[16];
};

// Everything TextOut changes is saved here and restored by RestoreState: every
// attribute group, the client pixel-store settings and both matrices.
SavedMatrices SaveState() {
    SavedMatrices saved;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glGetFloatv(GL_PROJECTION_MATRIX, saved.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, saved.modelview);
    UnpackTightRows();
    return saved;
}

void RestoreState(const SavedMatrices& saved) {
    glPopClientAttrib();
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(saved.projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(saved.modelview);
    glPopAttrib();
}

// Turns off everything that would let the caller's state change the text: the
// fragments of glBitmap are textured, fogged, blended and tested like any other.
void DisableFragmentEffects() {
    static const GLenum kCapabilities[] = {
        GL_TEXTURE_1D,
        GL_TEXTURE_2D,
        GL_LIGHTING,
        GL_FOG,
        GL_BLEND,
        GL_ALPHA_TEST,
        GL_DEPTH_TEST,
        GL_STENCIL_TEST,
        GL_COLOR_LOGIC_OP,
        GL_SCISSOR_TEST,
#ifdef GL_TEXTURE_3D
        GL_TEXTURE_3D,
#endif
#ifdef GL_TEXTURE_CUBE_MAP
        GL_TEXTURE_CUBE_MAP,
#endif
#ifdef GL_COLOR_SUM
        GL_COLOR_SUM,
#endif
    };
    for (GLenum capability : kCapabilities) glDisable(capability);
    // User clip planes would make the raster position invalid.
    GLint clipPlanes = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &clipPlanes);
    for (GLint plane = 0; plane < clipPlanes; ++plane) glDisable(GL_CLIP_PLANE0 + plane);
}

// Window pixels map one to one; the raster position starts at the window's
// bottom-left corner, which is always a valid position.
void PrepareWindowDrawing(int width, int height) {
    DisableFragmentEffects();
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    if (doubleBuffered) glDrawBuffer(GL_BACK);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void FillBackground(const VisibleCells& cells, COLORREF colour, int width, int height) {
    int right = (int)std::min<int64_t>(
        width, (int64_t)cells.left + (int64_t)(cells.end - cells.first) * platform::kGlyphWidth);
    int left = std::max(cells.left, 0);
    int bottom = std::max(cells.bottom, 0);
    int top = std::min(cells.bottom + platform::kGlyphHeight, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, bottom, right - left, top - bottom);
    glClearColor(Red(colour) / 255.0f, Green(colour) / 255.0f, Blue(colour) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void DrawGlyphs(const VisibleCells& cells, const char* text, COLORREF colour) {
    // The raster colour is taken when the raster position is set.
    glColor4ub(Red(colour), Green(colour), Blue(colour), 255);
    glRasterPos4f(-1.0f, -1.0f, 0.0f, 1.0f);
    glBitmap(0, 0, 0, 0, (GLfloat)cells.left, (GLfloat)cells.bottom, nullptr);
    for (int i = cells.first; i < cells.end; ++i) {
        BitmapRows bitmap = BottomUpRows((unsigned char)text[i]);
        glBitmap(platform::kGlyphWidth, platform::kGlyphHeight, 0, 0,
                 (GLfloat)platform::kGlyphWidth, 0, bitmap.rows);
    }
}
}  // namespace

BOOL wglUseFontBitmaps(HDC dc, DWORD first, DWORD count, DWORD listBase) {
    if (!dc || !SDL_GL_GetCurrentContext()) return FALSE;
    // List names are 32-bit and 0 is not a list.
    if (listBase == 0 || (uint64_t)listBase + count - 1 > UINT32_MAX) return FALSE;
    UnpackTightRows();
    for (DWORD i = 0; i < count; ++i) {
        BitmapRows bitmap = BottomUpRows((unsigned long)first + i);
        glNewList(listBase + i, GL_COMPILE);
        // The raster position is the character's baseline, as for system fonts.
        glBitmap(platform::kGlyphWidth, platform::kGlyphHeight, 0, (GLfloat)platform::kGlyphDescent,
                 (GLfloat)platform::kGlyphWidth, 0, bitmap.rows);
        glEndList();
    }
    glPopClientAttrib();
    return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int length) {
    if (length < 0 || (length > 0 && !text) || !DrawsIntoWindowOf(dc)) return FALSE;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(dc->window->sdl, &width, &height);
    VisibleCells cells = FindVisibleCells(x, y, length, width, height);
    if (cells.first == cells.end) return TRUE;
    SavedMatrices saved = SaveState();
    PrepareWindowDrawing(width, height);
    if (dc->backgroundMode == OPAQUE) FillBackground(cells, dc->backgroundColour, width, height);
    DrawGlyphs(cells, text, dc->textColour);
    RestoreState(saved);
    return TRUE;
}
