// The credit plates "ky.jpg", "orvel.jpg", "ev.jpg" and "qx.jpg". Drawn one
// after another over black, they build one page: the name in a band across the
// window, and under it three lines whose role labels end at one gutter and
// whose texts start after it, as film credits are set.
#include "tools/content/pictures/gradient.h"
#include "tools/content/pictures/pictures.h"
#include "tools/content/pictures/shapes.h"
#include "tools/content/pictures/text.h"

using namespace paint;

const CREDITPLATE kCreditPlates[4] = {
    {"ky.jpg", 90, 280, 540, 56, 244.1f},
    {"orvel.jpg", 250, 340, 380, 56, 244.3f},
    {"ev.jpg", 230, 400, 400, 56, 244.5f},
    {"qx.jpg", 0, 170, 640, 110, 244.9f},
};

namespace {
// The gutter between labels and texts, in window pixels.
const float kGutter = 334.0f;
const RGB kAccent = Hex(0xFF9A50);
const RGB kText = Hex(0xF2ECE4);
const RGB kDetail = Hex(0x8E96A8);

struct CREDITLINE {
    const char* plate;
    const char* role;
    const char* text;
    const char* detail;
};

const CREDITLINE kLines[] = {
    {"ky.jpg", "CODE", "the Quillon engine and demo", "C++ on OpenGL, with its own tools"},
    {"orvel.jpg", "MUSIC", "our own synthesiser", "oscillators, filters, drums, reverb"},
    {"ev.jpg", "CONTENT", "generated from source", "scenes, textures, pictures, animations"},
};

TEXTSTYLE Style(FACE face, float size, float tracking, ALIGN align, RGB colour) {
    TEXTSTYLE style;
    style.face = face;
    style.size = size;
    style.tracking = tracking;
    style.align = align;
    style.colour = colour;
    return style;
}

// One role line, in plate coordinates (the plate's corner at window (x, y)).
void PaintRoleLine(CANVAS* canvas, const CREDITPLATE& plate, const CREDITLINE& line) {
    float gutter = kGutter - plate.x;
    DrawText(canvas, Style(FACE::SANS_BOLD, 11, 3.0f, ALIGN::RIGHT, kAccent), gutter - 12, 25, line.role);
    DrawText(canvas, Style(FACE::SANS, 17, 0.3f, ALIGN::LEFT, kText), gutter + 12, 25, line.text);
    DrawText(canvas, Style(FACE::SANS, 11, 0.4f, ALIGN::LEFT, kDetail), gutter + 12, 43, line.detail);
}

// The name band: the name large and spaced, what it is beneath, and rules that
// fade out towards the window's edges.
void PaintNameBand(CANVAS* canvas) {
    float centre = canvas->Width() * 0.5f;
    TEXTSTYLE name = Style(FACE::SANS_BOLD, 50, 16, ALIGN::CENTRE, kText);
    name.glowRadius = 10;
    name.glowColour = kAccent;
    name.glowStrength = 0.45f;
    DrawText(canvas, name, centre, 62, "QUILLON");
    DrawText(canvas, Style(FACE::SANS, 13, 3.2f, ALIGN::CENTRE, kDetail), centre, 90,
             "A REAL-TIME DEMO ENGINE AND ITS DEMO");
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 200; ++i) {
            float fade = 1.0f - i / 200.0f;
            float from = centre + side * (190 + i), to = centre + side * (191 + i);
            Paint(canvas, Line({from, 44}, {to, 44}, 1.0f), INK{kAccent, 0.7f * fade * fade, BLEND::ADD});
        }
}
}  // namespace

CANVAS PaintCreditPlate(const CREDITPLATE& plate) {
    CANVAS canvas(plate.width, plate.height);
    std::string name = plate.name;
    if (name == "qx.jpg") {
        PaintNameBand(&canvas);
        return canvas;
    }
    for (const CREDITLINE& line : kLines)
        if (name == line.plate) PaintRoleLine(&canvas, plate, line);
    return canvas;
}
