// Text set with FreeType in the DejaVu faces Debian ships (fonts-dejavu-core):
// UTF-8 strings laid out with the font's kerning, a size in pixels, extra
// tracking between letters, left, centred or right on a point, and painted with
// an optional glow (the blurred outline added as light) and drop shadow.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/content/pictures/canvas.h"

namespace paint {

enum class FACE { SANS, SANS_BOLD, MONO, MONO_BOLD, SERIF, SERIF_BOLD };

// The face's file under /usr/share/fonts/truetype/dejavu/.
std::string FacePath(FACE face);

enum class ALIGN { LEFT, CENTRE, RIGHT };

struct TEXTSTYLE {
    FACE face = FACE::SANS;
    float size = 24.0f;       // pixels per em
    float tracking = 0.0f;    // pixels added after every letter but the last
    ALIGN align = ALIGN::LEFT;
    RGB colour{1, 1, 1};
    float opacity = 1.0f;
    BLEND mode = BLEND::OVER;
    // Glow: the letters' outline blurred by glowRadius and added in glowColour
    // times glowStrength, under the letters. Off when glowStrength is 0.
    float glowRadius = 0.0f;
    RGB glowColour{1, 1, 1};
    float glowStrength = 0.0f;
    // Shadow: the outline blurred by shadowBlur, moved by the offset and laid
    // under the letters in black at shadowOpacity. Off when shadowOpacity is 0.
    float shadowX = 2.0f, shadowY = 2.0f, shadowBlur = 2.0f;
    float shadowOpacity = 0.0f;
};

// Where a line of text puts its ink, relative to its pen start on the baseline.
struct TEXTMETRICS {
    float advance = 0;          // pen travel: from the start to after the last letter
    float ascent = 0;           // of the face at this size, above the baseline
    float descent = 0;          // below the baseline (positive)
    int inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;  // box of inked pixels
};

// One loaded face; glyphs are rendered on demand.
class FONT {
public:
    explicit FONT(FACE face);
    ~FONT();
    FONT(const FONT&) = delete;
    FONT& operator=(const FONT&) = delete;

    // Lays out text at the size and tracking and renders its coverage into a
    // mask whose pixel (originX, originY) is the pen start on the baseline; the
    // letters begin penFraction (0 to 1) of a pixel to the right of it.
    MASK Render(const std::string& text, float size, float tracking, float penFraction,
                int* originX, int* originY, TEXTMETRICS* metrics);
    TEXTMETRICS Measure(const std::string& text, float size, float tracking);

private:
    struct IMPL;
    std::unique_ptr<IMPL> m_Impl;
};

// Decodes UTF-8 into code points; bad bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

// Paints one line of text with its baseline at y; x is the left end, centre or
// right end as the style aligns. Returns where the ink went.
TEXTMETRICS DrawText(CANVAS* canvas, const TEXTSTYLE& style, float x, float y,
                     const std::string& text);
// The pen advance of the line in this style, without painting.
float TextWidth(const TEXTSTYLE& style, const std::string& text);

}  // namespace paint
