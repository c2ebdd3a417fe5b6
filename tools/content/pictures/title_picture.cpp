// "fscreen.jpg": the title card. A night sky over the dusk city's skyline, the
// name set large with a warm glow over a crossguard rule (a quillon is the
// guard of a sword), and a line saying what this is.
#include <cmath>

#include "tools/content/pictures/gradient.h"
#include "tools/content/pictures/looks.h"
#include "tools/content/pictures/noise.h"
#include "tools/content/pictures/pictures.h"
#include "tools/content/pictures/random.h"
#include "tools/content/pictures/shapes.h"
#include "tools/content/pictures/text.h"

using namespace paint;

namespace {
const int kWidth = 640, kHeight = 480;
const float kHorizon = 392.0f;  // where the sky meets the skyline's foot
const RGB kEmber = Hex(0xFF7A30);

void PaintSky(CANVAS* canvas) {
    LinearGradient(canvas, {0, 0}, {0, kHorizon},
                   {{0.00f, Hex(0x020309)},
                    {0.55f, Hex(0x0A0A1C)},
                    {0.82f, Hex(0x241631)},
                    {0.95f, Hex(0x5A2A2E)},
                    {1.00f, Hex(0x8A4630)}});
    // Dusk light low on the horizon, a little right of centre.
    AddGlow(canvas, {380, kHorizon + 10}, 70, Hex(0xFF8040), 0.35f, 3.0f);
}

void PaintStars(CANVAS* canvas) {
    RANDOM random(0x51A125);
    for (int i = 0; i < 260; ++i) {
        float x = random.Range(0, kWidth), y = random.Range(0, kHorizon * 0.8f);
        float brightness = std::pow(random.Uniform(), 3.0f) * 0.8f + 0.05f;
        // Fewer and fainter stars towards the glowing horizon.
        brightness *= 1.0f - SmoothStep(kHorizon * 0.35f, kHorizon * 0.8f, y);
        RGB colour = Lerp(Hex(0xB8C8FF), Hex(0xFFE8C8), random.Uniform());
        Paint(canvas, Disc({x, y}, 0.6f + brightness), INK{colour, brightness, BLEND::ADD});
    }
}

// Thin cloud bands lit from below by the city and the last of the day.
void PaintHaze(CANVAS* canvas) {
    for (int y = 200; y < (int)kHorizon; ++y)
        for (int x = 0; x < kWidth; ++x) {
            float n = Fbm2(x / 180.0f, y / 28.0f, 7771, {5, 2.1f, 0.5f});
            float band = SmoothStep(0.05f, 0.45f, n) * SmoothStep(200, 330, y);
            canvas->At(x, y) += Hex(0xC05838) * (band * 0.22f);
        }
}

// One row of buildings: blocks of varying width whose heights rise towards
// the middle, some with a setback or a mast, windows lit floor by floor.
struct SKYLINEROW {
    uint64_t seed;
    float foot;          // y where the row's tallest towers are measured from
    float low, high;     // height range
    RGB body;            // silhouette colour
    float windowLevel;   // brightness of lit windows
};

void PaintWindows(CANVAS* canvas, RANDOM* random, float left, float right, float top, float level) {
    for (float wy = top + 5; wy < kHeight - 3; wy += 6) {
        // Whole floors tend to be lit or dark together.
        float floorLit = random->Uniform() < 0.35f ? 0.45f : 0.06f;
        for (float wx = left + 3; wx + 2 < right - 2; wx += 4.5f)
            if (random->Uniform() < floorLit) {
                RGB lamp = Lerp(Hex(0xFFA848), Hex(0xFFE2A8), random->Uniform());
                Paint(canvas, Rectangle(wx, wy, wx + 2, wy + 2.5f),
                      INK{lamp, level * random->Range(0.4f, 1.0f), BLEND::ADD});
            }
    }
}

void PaintSkylineRow(CANVAS* canvas, const SKYLINEROW& row) {
    RANDOM random(row.seed);
    float x = -random.Range(0, 30);
    while (x < kWidth) {
        float width = random.Range(16, 46);
        float distance = std::fabs(x + width * 0.5f - kWidth * 0.56f) / (kWidth * 0.5f);
        float height = Lerp(row.low, row.high, random.Uniform() * (1.1f - std::min(distance, 1.0f)));
        float top = row.foot - height;
        Paint(canvas, Rectangle(x, top, x + width, kHeight), INK{row.body});
        float roof = top;
        if (width > 26 && random.Uniform() < 0.4f) {  // a setback storey
            float inset = random.Range(4, width * 0.3f);
            roof = top - random.Range(6, 16);
            Paint(canvas, Rectangle(x + inset, roof, x + width - inset, top + 1), INK{row.body});
        }
        if (random.Uniform() < 0.2f) {
            float mastX = x + width * random.Range(0.3f, 0.7f);
            Paint(canvas, Line({mastX, roof}, {mastX, roof - random.Range(8, 26)}, 1.2f), INK{row.body});
            Paint(canvas, Disc({mastX, roof - 1}, 1.0f), INK{Hex(0xFF3020), 0.8f, BLEND::ADD});
        }
        PaintWindows(canvas, &random, x, x + width, top, row.windowLevel);
        x += width + random.Range(-4, 3);
    }
}

// Two rows: the far one taller and paler in the haze, the near one black.
void PaintSkyline(CANVAS* canvas) {
    PaintSkylineRow(canvas, {0xC17E5, kHorizon + 6, 30, 120, Hex(0x1A1222), 0.35f});
    PaintSkylineRow(canvas, {0x5EED2, kHorizon + 62, 30, 80, Hex(0x060509), 0.8f});
}

void PaintName(CANVAS* canvas) {
    TEXTSTYLE title;
    title.face = FACE::SANS_BOLD;
    title.size = 80;
    title.tracking = 17;
    title.align = ALIGN::CENTRE;
    title.colour = Hex(0xFFF1E2);
    title.glowRadius = 12;
    title.glowColour = kEmber;
    title.glowStrength = 0.75f;
    DrawText(canvas, title, kWidth * 0.5f, 214, "QUILLON");
}

// The crossguard: a rule that fades out at both ends and a diamond at its middle.
void PaintCrossguard(CANVAS* canvas) {
    float y = 246, centre = kWidth * 0.5f;
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 160; ++i) {
            float from = centre + side * (14 + i), to = centre + side * (15 + i);
            float fade = 1.0f - i / 160.0f;
            Paint(canvas, Line({from, y}, {to, y}, 1.4f), INK{Hex(0xFFB070), fade * fade, BLEND::ADD});
        }
    SHAPE diamond = Rectangle(-5, -5, 5, 5);
    DISTANCE square = diamond.distance;
    diamond.distance = [=](float px, float py) {
        float u = (px - centre + py - y) * 0.7071f, v = (px - centre - (py - y)) * 0.7071f;
        return square(u, v);
    };
    diamond.left = centre - 9, diamond.right = centre + 9, diamond.top = y - 9, diamond.bottom = y + 9;
    Paint(canvas, diamond, INK{Hex(0xFFD0A0), 1.0f, BLEND::ADD});
    AddGlow(canvas, {centre, y}, 6, kEmber, 0.5f);
}

void PaintSubtitle(CANVAS* canvas) {
    TEXTSTYLE line;
    line.face = FACE::SANS;
    line.size = 15;
    line.tracking = 5;
    line.align = ALIGN::CENTRE;
    line.colour = Hex(0xA8B0C8);
    DrawText(canvas, line, kWidth * 0.5f, 282, "A REAL-TIME DEMO");
}
}  // namespace

CANVAS PaintTitle() {
    CANVAS canvas(kWidth, kHeight);
    PaintSky(&canvas);
    PaintStars(&canvas);
    PaintHaze(&canvas);
    PaintSkyline(&canvas);
    PaintName(&canvas);
    PaintCrossguard(&canvas);
    PaintSubtitle(&canvas);
    LOOK look;
    look.vignette = 0.55f;
    look.grain = 0.025f;
    look.seed = 0x717E;
    ApplyLook(&canvas, look);
    return canvas;
}
