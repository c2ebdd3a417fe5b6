// The layer's one bitmap font: 8 x 12 pixels per character for the printable
// ASCII codes 32..126, plus a box at 127 that also stands in for every code the
// font has no picture for. Fonts created with any face or height draw with it.
//
// Each glyph is 12 row bytes, top row first; bit 7 is the leftmost pixel. The
// baseline lies under row kGlyphBaselineRow: rows below it hold descenders.
#pragma once

namespace platform {

const int kGlyphWidth = 8;
const int kGlyphHeight = 12;
const int kGlyphBaselineRow = 8;
// Rows under the baseline; a glyph's display list starts at the baseline.
const int kGlyphDescent = kGlyphHeight - 1 - kGlyphBaselineRow;
const int kFirstGlyph = 32;
const int kLastGlyph = 127;
const int kMissingGlyph = 127;

extern const unsigned char kFontGlyphs[kLastGlyph - kFirstGlyph + 1][kGlyphHeight];

// The rows of the glyph that draws character code `code` (the box when the font
// has none for it).
const unsigned char* GlyphRows(unsigned long code);

}  // namespace platform
