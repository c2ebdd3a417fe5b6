// Text set with FreeType: where the ink lands for each alignment, what kerning,
// tracking and size do to the line, glow and shadow, and UTF-8 decoding.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tools/content/pictures/text.h"

using namespace paint;

namespace {
// Every test sets text through this helper, so all measurements share one bold sans face and
// differ only in size, alignment and tracking.
TEXTSTYLE Style(float size, ALIGN align, float tracking = 0) {
    TEXTSTYLE style;
    style.face = FACE::SANS_BOLD;
    style.size = size;
    style.align = align;
    style.tracking = tracking;
    return style;
}

// The box of pixels brighter than threshold, or an empty box (right < left).
struct BOX {
    // The sides start inverted, left and top at 1 << 30 and right and bottom at -1, so the first
    // pixel over the threshold sets all four sides at once.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
// Only the red channel is tested. The sides are inclusive pixel indices, so a one-pixel dot at (5,
// 7) gives left = right = 5 and top = bottom = 7.
BOX InkBox(const CANVAS& canvas, float threshold = 0.02f) {
    BOX box;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.At(x, y).r > threshold) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
            }
    return box;
}

struct InkCase {
    const char* what;
    const char* text;
    ALIGN align;
    float x;
    // Expected ink box, each side within a pixel or two (the letters' side
    // bearings and the edges' soft pixels).
    int left, right, top, bottom;
    // Tolerance in pixels that EXPECT_NEAR applies to each side. Every case here uses 3.
    int slack;
};

// At 40 pixels DejaVu Sans Bold's capitals stand about 29 pixels tall on the
// baseline (y = 60 here), and an I is about 10 pixels wide.
TEST(Text, PutsInkWhereTheAlignmentSays) {
    const InkCase cases[] = {
        {"left: starts at x after the side bearing", "I", ALIGN::LEFT, 20, 23, 33, 31, 59, 3},
        {"centred: the ink's middle on x", "HH", ALIGN::CENTRE, 100, 72, 127, 31, 59, 3},
        {"right: ends at x before the side bearing", "I", ALIGN::RIGHT, 180, 166, 176, 31, 59, 3},
        {"a descender goes below the baseline", "g", ALIGN::LEFT, 20, 22, 42, 39, 68, 3},
    };
    for (const InkCase& c : cases) {
        SCOPED_TRACE(c.what);
        CANVAS canvas(200, 90);
        // A baseline at 60 on a canvas 90 tall leaves room below it for the descender.
        TEXTMETRICS metrics = DrawText(&canvas, Style(40, c.align), c.x, 60, c.text);
        BOX ink = InkBox(canvas);
        EXPECT_NEAR(ink.left, c.left, c.slack);
        EXPECT_NEAR(ink.right, c.right, c.slack);
        EXPECT_NEAR(ink.top, c.top, c.slack);
        EXPECT_NEAR(ink.bottom, c.bottom, c.slack);
        // What DrawText says it inked is what is on the canvas.
        EXPECT_NEAR(metrics.inkLeft, ink.left, 1);
        EXPECT_NEAR(metrics.inkRight, ink.right, 1);
        EXPECT_NEAR(metrics.inkTop, ink.top, 1);
        EXPECT_NEAR(metrics.inkBottom, ink.bottom, 1);
    }
}

TEST(Text, CentredInkIsBalancedAboutTheCentre) {
    for (const char* text : {"QUILLON", "MUSIC", "A REAL-TIME DEMO"}) {
        SCOPED_TRACE(text);
        CANVAS canvas(640, 100);
        // Pixel 320 has its centre at 320.5, so centring there makes the ink balanced about a
        // pixel centre. The tracking of 6 checks that spacing does not push the text to one side.
        DrawText(&canvas, Style(30, ALIGN::CENTRE, 6), 320.5f, 60, text);
        BOX ink = InkBox(canvas);
        // Right is inclusive, so the ink's right edge is right + 1. For example, left 300 and
        // right 340 give a middle of (300 + 341) / 2 = 320.5.
        EXPECT_NEAR((ink.left + ink.right + 1) * 0.5f, 320.5f, 2.5f);
    }
}

TEST(Text, KerningTrackingAndSizeChangeTheAdvance) {
    TEXTSTYLE plain = Style(40, ALIGN::LEFT);
    float a = TextWidth(plain, "A"), v = TextWidth(plain, "V"), av = TextWidth(plain, "AV");
    // The pair must come out at least a whole pixel narrower than its two letters measured apart.
    EXPECT_LT(av, a + v - 1.0f) << "the face's kerning pulls A and V together";
    // Two H's measure exactly two single H's, so nothing is added or removed between them.
    EXPECT_NEAR(TextWidth(plain, "HH"), 2 * TextWidth(plain, "H"), 0.05f);

    TEXTSTYLE tracked = Style(40, ALIGN::LEFT, 5);
    // Four letters have three gaps between them, so tracking of 5 adds 3 × 5 = 15.
    EXPECT_NEAR(TextWidth(tracked, "HHHH"), TextWidth(plain, "HHHH") + 15.0f, 0.1f)
        << "tracking goes between letters, not after the last";
    // An empty string gets no tracking at all.
    EXPECT_FLOAT_EQ(TextWidth(tracked, ""), 0.0f);

    TEXTSTYLE twice = Style(80, ALIGN::LEFT);
    // Doubling the size doubles the width, to within a pixel.
    EXPECT_NEAR(TextWidth(twice, "QUILLON"), 2 * TextWidth(plain, "QUILLON"), 1.0f);
}

TEST(Text, GlowLightsAroundTheLettersAndShadowDarkensBelow) {
    // The shadowed canvas starts mid-grey, so the shadow's darkening can be measured against it.
    CANVAS plain(200, 90), glowing(200, 90), shadowed(200, 90, RGB{0.5f, 0.5f, 0.5f});
    DrawText(&plain, Style(40, ALIGN::LEFT), 20, 60, "I");
    TEXTSTYLE glow = Style(40, ALIGN::LEFT);
    glow.glowRadius = 6;
    glow.glowStrength = 1.0f;
    glow.glowColour = {1, 0, 0};
    DrawText(&glowing, glow, 20, 60, "I");
    // A threshold of 0.5 keeps the letter's solid core and leaves out its soft edge pixels.
    BOX letters = InkBox(plain, 0.5f);
    // Five pixels right of the core lies inside the glow's radius of 6 but outside the letter's
    // ink.
    int beside = letters.right + 5, middle = (letters.top + letters.bottom) / 2;
    EXPECT_EQ(plain.At(beside, middle).r, 0.0f);
    EXPECT_GT(glowing.At(beside, middle).r, 0.05f);
    EXPECT_EQ(glowing.At(beside, middle).g, 0.0f);  // in the glow's colour

    TEXTSTYLE shadow = Style(40, ALIGN::LEFT);
    shadow.colour = {1, 1, 1};
    shadow.shadowOpacity = 1.0f;
    shadow.shadowX = 4;
    shadow.shadowY = 4;
    shadow.shadowBlur = 0.5f;
    DrawText(&shadowed, shadow, 20, 60, "I");
    // The shadow is offset by (4, 4) and barely blurred. A point 3 pixels below and right of the
    // letter's corner lies in the shadow but off the white letter, so it drops from 0.5 to under
    // 0.2.
    EXPECT_LT(shadowed.At(letters.right + 3, letters.bottom + 3).r, 0.2f);
    // Up and to the left, against the shadow's offset, the grey background must stay exactly 0.5.
    EXPECT_FLOAT_EQ(shadowed.At(letters.left - 4, letters.top - 4).r, 0.5f);
}

TEST(Text, DecodesUtf8AndReplacesBadBytes) {
    const struct {
        const char* what;
        std::string text;
        std::vector<uint32_t> codes;
    } cases[] = {
        {"ASCII", "Ab", {'A', 'b'}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes", "a\xE2\x80\x94z", {'a', 0x2014, 'z'}},
        {"four bytes", "\xF0\x9F\x8E\xB5", {0x1F3B5}},
        {"a stray continuation byte", "\x80x", {0xFFFD, 'x'}},
        {"a sequence cut short", "\xE2\x80", {0xFFFD, 0xFFFD}},
        {"a byte that starts nothing", "\xFFy", {0xFFFD, 'y'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole decoded vector is compared, so any extra or missing code point fails the case.
        EXPECT_EQ(DecodeUtf8(c.text), c.codes);
    }
}
}  // namespace
