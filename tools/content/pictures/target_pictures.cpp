// "target1.tga" and "target2.tga": a targeting reticle in phosphor green, drawn
// additively over the red-tinted view from above. State 1 is searching: wide
// brackets, a ring of range ticks, a thin crosshair, readouts. State 2 is
// locked: the brackets close in round the centre, a diamond marks the aim, the
// ring's arcs turn, and LOCK shows in warm red. The effect blinks between them.
#include <cmath>
#include <cstdio>

#include "tools/content/pictures/gradient.h"
#include "tools/content/pictures/looks.h"
#include "tools/content/pictures/pictures.h"
#include "tools/content/pictures/shapes.h"
#include "tools/content/pictures/text.h"

using namespace paint;

namespace {
const float kPi = 3.14159265f;
const float kCentre = TARGET_SIDE * 0.5f;
const RGB kPhosphor = Hex(0x60FF88);
const RGB kWarn = Hex(0xFF6A48);

INK Light(RGB colour, float level) { return INK{colour, level, BLEND::ADD}; }

// Range ring: ticks every 10 degrees, longer every 30.
void PaintRing(CANVAS* canvas, float level) {
    Paint(canvas, Circle({kCentre, kCentre}, 104, 1.3f), Light(kPhosphor, 0.55f * level));
    for (int degrees = 0; degrees < 360; degrees += 10) {
        float a = degrees * kPi / 180.0f, inner = degrees % 30 == 0 ? 94.0f : 99.0f;
        POINT2 from{kCentre + inner * std::cos(a), kCentre + inner * std::sin(a)};
        POINT2 to{kCentre + 104 * std::cos(a), kCentre + 104 * std::sin(a)};
        Paint(canvas, Line(from, to, 1.2f), Light(kPhosphor, 0.7f * level));
    }
}

// Four arcs outside the ring, turned by `turn` radians.
void PaintArcs(CANVAS* canvas, float turn, float radius, float level) {
    for (int quarter = 0; quarter < 4; ++quarter) {
        float from = turn + quarter * kPi * 0.5f + 0.25f;
        Paint(canvas, Arc({kCentre, kCentre}, radius, from, from + 1.0f, 2.4f), Light(kPhosphor, level));
    }
}

// Corner brackets at `reach` pixels from the centre, each arm `arm` long.
void PaintBrackets(CANVAS* canvas, float reach, float arm, float width, RGB colour, float level) {
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2) {
            POINT2 corner{kCentre + sx * reach, kCentre + sy * reach};
            Paint(canvas, Line(corner, {corner.x - sx * arm, corner.y}, width), Light(colour, level));
            Paint(canvas, Line(corner, {corner.x, corner.y - sy * arm}, width), Light(colour, level));
        }
}

// Crosshair arms from `gap` to `reach` from the centre.
void PaintCrosshair(CANVAS* canvas, float gap, float reach, float level) {
    for (int arm = 0; arm < 4; ++arm) {
        float dx = arm == 0 ? 1.0f : arm == 1 ? -1.0f : 0.0f, dy = arm == 2 ? 1.0f : arm == 3 ? -1.0f : 0.0f;
        Paint(canvas, Line({kCentre + dx * gap, kCentre + dy * gap}, {kCentre + dx * reach, kCentre + dy * reach}, 1.3f),
              Light(kPhosphor, level));
    }
}

void PaintDiamond(CANVAS* canvas, float size, float level) {
    POINT2 top{kCentre, kCentre - size}, right{kCentre + size, kCentre}, bottom{kCentre, kCentre + size},
        left{kCentre - size, kCentre};
    for (auto edge : {std::make_pair(top, right), std::make_pair(right, bottom), std::make_pair(bottom, left),
                      std::make_pair(left, top)})
        Paint(canvas, Line(edge.first, edge.second, 1.6f), Light(kWarn, level));
    Paint(canvas, Disc({kCentre, kCentre}, 1.6f), Light(kWarn, level));
}

void Readout(CANVAS* canvas, float x, float y, ALIGN align, RGB colour, float level, const char* text,
             bool bold = false) {
    TEXTSTYLE style;
    style.face = bold ? FACE::MONO_BOLD : FACE::MONO;
    style.size = bold ? 12 : 10;
    style.tracking = 1;
    style.align = align;
    style.colour = colour;
    style.opacity = level;
    style.mode = BLEND::ADD;
    DrawText(canvas, style, x, y, text);
}

void PaintSearching(CANVAS* canvas) {
    PaintRing(canvas, 0.9f);
    PaintArcs(canvas, 0.0f, 112, 0.6f);
    PaintBrackets(canvas, 66, 16, 1.6f, kPhosphor, 1.0f);
    PaintCrosshair(canvas, 10, 58, 0.75f);
    Paint(canvas, Disc({kCentre, kCentre}, 1.4f), Light(kPhosphor, 1.0f));
    Readout(canvas, kCentre, 58, ALIGN::CENTRE, kPhosphor, 0.95f, "TRK", true);
    Readout(canvas, 62, 204, ALIGN::LEFT, kPhosphor, 0.85f, "RNG 3.2");
    Readout(canvas, 194, 204, ALIGN::RIGHT, kPhosphor, 0.85f, "AZ 142");
}

void PaintLocked(CANVAS* canvas) {
    PaintRing(canvas, 1.0f);
    PaintArcs(canvas, kPi * 0.25f, 112, 0.9f);
    PaintBrackets(canvas, 26, 10, 2.0f, kPhosphor, 1.0f);
    PaintCrosshair(canvas, 34, 88, 0.9f);
    PaintDiamond(canvas, 9, 1.0f);
    AddGlow(canvas, {kCentre, kCentre}, 5, kWarn, 0.35f);
    Readout(canvas, kCentre, 58, ALIGN::CENTRE, kWarn, 1.0f, "LOCK", true);
    Readout(canvas, 62, 204, ALIGN::LEFT, kPhosphor, 0.9f, "RNG 3.2");
    Readout(canvas, 194, 204, ALIGN::RIGHT, kPhosphor, 0.9f, "AZ 142");
}

// Whatever a stroke's soft edge or a glow left beyond the reach goes: additive
// black must be exactly black there.
void ClearOutsideReach(CANVAS* canvas) {
    for (int y = 0; y < canvas->Height(); ++y)
        for (int x = 0; x < canvas->Width(); ++x) {
            float dx = x + 0.5f - kCentre, dy = y + 0.5f - kCentre;
            if (dx * dx + dy * dy > kTargetReach * kTargetReach) canvas->At(x, y) = RGB{};
        }
}
}  // namespace

CANVAS PaintTarget(int state) {
    CANVAS canvas(TARGET_SIDE, TARGET_SIDE);
    if (state == 1)
        PaintSearching(&canvas);
    else
        PaintLocked(&canvas);
    // Phosphor bleeds a little light round every stroke.
    Bloom(&canvas, 0.15f, 2.5f, 0.9f);
    ClearOutsideReach(&canvas);
    return canvas;
}
