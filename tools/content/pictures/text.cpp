// FreeType layout and rendering. Glyph outlines are shifted by the pen's
// fraction of a pixel before rendering, so tracking and kerning place letters
// exactly rather than on whole pixels.
#include "tools/content/pictures/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "tools/content/pictures/blur.h"

namespace paint {

namespace {
const char kFontFolder[] = "/usr/share/fonts/truetype/dejavu/";

// One glyph placed on the line: its code and pen position in 1/64 pixels.
struct PLACED {
    // The glyph index, which is 0 when the face has no glyph for the code.
    FT_UInt glyph;
    // Includes the start fraction; the low six bits are the part below a pixel.
    FT_Pos penX;
};
}  // namespace

// A value outside these cases falls through to an empty path, which the FONT constructor then
// fails to load.
std::string FacePath(FACE face) {
    switch (face) {
        case FACE::SANS: return std::string(kFontFolder) + "DejaVuSans.ttf";
        case FACE::SANS_BOLD: return std::string(kFontFolder) + "DejaVuSans-Bold.ttf";
        case FACE::MONO: return std::string(kFontFolder) + "DejaVuSansMono.ttf";
        case FACE::MONO_BOLD: return std::string(kFontFolder) + "DejaVuSansMono-Bold.ttf";
        case FACE::SERIF: return std::string(kFontFolder) + "DejaVuSerif.ttf";
        case FACE::SERIF_BOLD: return std::string(kFontFolder) + "DejaVuSerif-Bold.ttf";
    }
    return {};
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> codes;
    size_t i = 0;
    while (i < text.size()) {
        uint8_t lead = (uint8_t)text[i];
        // The lead byte's high bits give the count of continuation bytes (0xxxxxxx none, 110xxxxx
        // one, 1110xxxx two, 11110xxx three); any other lead byte is bad.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        uint32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
        bool good = extra >= 0;
        for (int k = 1; good && k <= extra; ++k) {
            // Each continuation byte must exist and match 10xxxxxx. A lone "\xC3" at the end
            // becomes U+FFFD.
            if (i + k >= text.size() || ((uint8_t)text[i + k] >> 6) != 2) good = false;
            else code = (code << 6) | ((uint8_t)text[i + k] & 0x3F);
        }
        codes.push_back(good ? code : 0xFFFD);
        // A bad sequence skips only its lead byte, so any valid bytes after it decode on their
        // own.
        i += good ? extra + 1 : 1;
    }
    return codes;
}

struct FONT::IMPL {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    void SetSize(float size) {
        // The size is given in 26.6 fixed point at 72 dpi, so points equal pixels; size 10 becomes
        // 640.
        FT_Set_Char_Size(face, 0, (FT_F26Dot6)std::lround(size * 64.0f), 72, 72);
    }

    // Pen positions of every glyph: advances, kerning and tracking.
    std::vector<PLACED> Layout(const std::string& text, float tracking, FT_Pos start, FT_Pos* advance) {
        std::vector<PLACED> placed;
        FT_Pos pen = start;
        FT_UInt previous = 0;
        FT_Pos track = (FT_Pos)std::lround(tracking * 64.0f);
        for (uint32_t code : DecodeUtf8(text)) {
            FT_UInt glyph = FT_Get_Char_Index(face, code);
            // Kerning applies only between two glyphs the face has; unfitted values keep their
            // fractions of a pixel.
            if (previous && glyph && FT_HAS_KERNING(face)) {
                FT_Vector kern;
                if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNFITTED, &kern) == 0) pen += kern.x;
            }
            // Tracking goes before every glyph but the first, which means after every letter but
            // the last.
            if (!placed.empty()) pen += track;
            placed.push_back({glyph, pen});
            // A glyph that fails to load is still placed but adds no advance.
            if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING) == 0) pen += face->glyph->advance.x;
            previous = glyph;
        }
        *advance = pen - start;
        return placed;
    }

    // Renders the glyph with its origin shifted by the pen's fraction; false
    // for glyphs without ink (a space).
    bool RenderGlyph(const PLACED& placed) {
        // The glyph is loaded again because the slot holds only the last glyph loaded. Loading
        // without bitmaps keeps an outline that can be translated.
        if (FT_Load_Glyph(face, placed.glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
        FT_GlyphSlot slot = face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
        // Only the sub-pixel part is applied here, and Render adds the whole pixels: penX 650
        // means 10 pixels plus 10/64.
        FT_Outline_Translate(&slot->outline, placed.penX & 63, 0);
        // Glyphs that render no rows, such as a space, count as inkless.
        return FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.rows > 0;
    }
};

FONT::FONT(FACE face) : m_Impl(new IMPL) {
    std::string path = FacePath(face);
    if (FT_Init_FreeType(&m_Impl->library) != 0 ||
        FT_New_Face(m_Impl->library, path.c_str(), 0, &m_Impl->face) != 0) {
        // The faces come with a package the build installs: without them the
        // generator cannot make its pictures at all.
        fprintf(stderr, "quillon-content: cannot load the font %s (fonts-dejavu-core)\n", path.c_str());
        // Without a face no text can be drawn, so the run stops here.
        abort();
    }
}

FONT::~FONT() {
    // The face is released before the library that owns it.
    if (m_Impl->face) FT_Done_Face(m_Impl->face);
    if (m_Impl->library) FT_Done_FreeType(m_Impl->library);
}

TEXTMETRICS FONT::Measure(const std::string& text, float size, float tracking) {
    int originX, originY;
    TEXTMETRICS metrics;
    // Renders in full and keeps only the metrics; the origin and the mask are discarded.
    Render(text, size, tracking, 0.0f, &originX, &originY, &metrics);
    return metrics;
}

MASK FONT::Render(const std::string& text, float size, float tracking, float penFraction,
                  int* originX, int* originY, TEXTMETRICS* metrics) {
    IMPL& impl = *m_Impl;
    impl.SetSize(size);
    FT_Pos advance = 0;
    std::vector<PLACED> placed =
        impl.Layout(text, tracking, (FT_Pos)std::lround(penFraction * 64.0f), &advance);
    FT_Size_Metrics& sizeMetrics = impl.face->size->metrics;
    metrics->advance = advance / 64.0f;
    metrics->ascent = sizeMetrics.ascender / 64.0f;
    metrics->descent = -sizeMetrics.descender / 64.0f;

    // A mask with room for the face's full height and a margin for overhangs.
    int margin = (int)std::ceil(size * 0.5f) + 2;
    int ascent = (int)std::ceil(metrics->ascent) + margin;
    int width = (int)std::ceil(metrics->advance + penFraction) + 2 * margin;
    int height = ascent + (int)std::ceil(metrics->descent) + margin;
    MASK mask(width, height);
    *originX = margin;
    *originY = ascent;
    // The bounds start inverted; if nothing is inked, they stay so, and inkLeft ends up greater
    // than inkRight.
    int left = width, top = height, right = -1, bottom = -1;
    for (const PLACED& glyph : placed) {
        if (!impl.RenderGlyph(glyph)) continue;
        FT_GlyphSlot slot = impl.face->glyph;
        int gx = margin + (int)(glyph.penX >> 6) + slot->bitmap_left;
        int gy = ascent - slot->bitmap_top;
        for (unsigned row = 0; row < slot->bitmap.rows; ++row)
            for (unsigned column = 0; column < slot->bitmap.width; ++column) {
                // pitch is the row stride of the bitmap, which may differ from its width.
                uint8_t value = slot->bitmap.buffer[row * slot->bitmap.pitch + column];
                if (!value) continue;
                int x = gx + (int)column, y = gy + (int)row;
                if (!mask.Inside(x, y)) continue;
                // Where glyphs overlap, their coverage adds and is clamped at 1.
                mask.At(x, y) = std::min(1.0f, mask.At(x, y) + value / 255.0f);
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    // The box is made relative to the pen start on the baseline.
    metrics->inkLeft = left - margin, metrics->inkRight = right - margin;
    metrics->inkTop = top - ascent, metrics->inkBottom = bottom - ascent;
    return mask;
}

namespace {
// One FONT per face for the whole run: loading a face is the slow part.
FONT& FontFor(FACE face) {
    static std::map<FACE, std::unique_ptr<FONT>> fonts;
    // The first request for a face inserts an empty pointer, which is filled once and reused after
    // that.
    std::unique_ptr<FONT>& font = fonts[face];
    if (!font) font.reset(new FONT(face));
    return *font;
}

float AlignedStart(const TEXTSTYLE& style, float x, float advance) {
    if (style.align == ALIGN::CENTRE) return x - advance * 0.5f;
    if (style.align == ALIGN::RIGHT) return x - advance;
    return x;
}

void PaintShadowAndGlow(CANVAS* canvas, const TEXTSTYLE& style, const MASK& letters, int left, int top) {
    if (style.shadowOpacity > 0) {
        // Both effects work on blurred copies so the letters stay sharp. The shadow goes down
        // first, then the glow.
        MASK shadow = letters;
        Blur(&shadow, style.shadowBlur);
        PaintMask(canvas, shadow, left + (int)std::lround(style.shadowX),
                  top + (int)std::lround(style.shadowY), RGB{}, style.shadowOpacity, BLEND::OVER);
    }
    if (style.glowStrength > 0) {
        MASK glow = letters;
        Blur(&glow, style.glowRadius);
        PaintMask(canvas, glow, left, top, style.glowColour, style.glowStrength, BLEND::ADD);
    }
}
}  // namespace

TEXTMETRICS DrawText(CANVAS* canvas, const TEXTSTYLE& style, float x, float y, const std::string& text) {
    FONT& font = FontFor(style.face);
    // The width comes from a separate measuring render, and start may fall between pixels.
    float start = AlignedStart(style, x, TextWidth(style, text));
    // The mask lands on whole pixels; the pen's fraction of a pixel goes into
    // the layout, so that centred text sits exactly where asked.
    int penX = (int)std::floor(start), penY = (int)std::lround(y);
    int originX, originY;
    TEXTMETRICS metrics;
    MASK letters = font.Render(text, style.size, style.tracking, start - penX, &originX, &originY, &metrics);
    // This places the mask so that its origin pixel lands on the pen point.
    int left = penX - originX, top = penY - originY;
    // Margins grow for wide glows and shadows so that they are not cut off.
    int pad = (int)std::ceil(3 * std::max(style.glowRadius, style.shadowBlur) +
                             std::max(std::fabs(style.shadowX), std::fabs(style.shadowY))) + 1;
    MASK padded(letters.Width() + 2 * pad, letters.Height() + 2 * pad);
    for (int my = 0; my < letters.Height(); ++my)
        for (int mx = 0; mx < letters.Width(); ++mx) padded.At(mx + pad, my + pad) = letters.At(mx, my);
    // The padded copy, shifted back by pad, lets the blur spread without clipping. The letters are
    // painted afterward, on top.
    PaintShadowAndGlow(canvas, style, padded, left - pad, top - pad);
    PaintMask(canvas, letters, left, top, style.colour, style.opacity, style.mode);
    // The ink box is moved from pen-relative to canvas coordinates.
    metrics.inkLeft += penX, metrics.inkRight += penX;
    metrics.inkTop += penY, metrics.inkBottom += penY;
    return metrics;
}

float TextWidth(const TEXTSTYLE& style, const std::string& text) {
    // Only the advance is used, so trailing tracking is never counted.
    return FontFor(style.face).Measure(text, style.size, style.tracking).advance;
}

}  // namespace paint
