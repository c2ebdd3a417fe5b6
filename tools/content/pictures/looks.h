// Picture looks: the finishing steps that give a plain render a style of its
// own — duotone and tint, levels, bloom, blur, film grain, vignette, scan lines
// and captions. Each works on any CANVAS; ApplyLook runs a whole recipe on a
// RASTER, such as a still rendered from a scene.
#pragma once

#include <cstdint>
#include <string>

#include "tools/content/pictures/canvas.h"
#include "tools/content/pictures/text.h"

namespace paint {

// Every pixel becomes a blend from `shadow` (black) to `highlight` (white) by
// its brightness, after a contrast curve around the middle grey (1 = none).
void Duotone(CANVAS* canvas, RGB shadow, RGB highlight, float contrast = 1.0f);
// Multiplies by colour, blended with the untouched picture by amount (0 to 1).
void Tint(CANVAS* canvas, RGB colour, float amount);
// Maps black..white to 0..1, then applies gamma (above 1 brightens the middle).
void Levels(CANVAS* canvas, float black, float white, float gamma = 1.0f);
// Adds a blurred copy of what is brighter than threshold: light that bleeds.
void Bloom(CANVAS* canvas, float threshold, float deviation, float strength);
// Film grain: deterministic noise from the seed, strongest in the middle tones;
// grainSize in pixels (1 = per pixel), amount about 0.02 (fine) to 0.1 (heavy).
void FilmGrain(CANVAS* canvas, float amount, uint32_t seed, float grainSize = 1.0f);
// Darkens towards the corners: strength 0 to 1 at the corners, starting at
// `start` (0 centre, 1 corner) of the way out, on an ellipse of the picture's shape.
void Vignette(CANVAS* canvas, float strength, float start = 0.4f);
// Darkens every period-th band of rows by darkness (0 to 1): a monitor's lines.
void ScanLines(CANVAS* canvas, int period, float darkness, int phase = 0);

enum class CORNER { BOTTOM_LEFT, BOTTOM_CENTRE, BOTTOM_RIGHT, TOP_LEFT, TOP_RIGHT };

struct CAPTION {
    std::string text;
    CORNER corner = CORNER::BOTTOM_LEFT;
    float margin = 24.0f;      // from the picture's edges to the text
    float barOpacity = 0.0f;   // a dark band behind the line, 0 for none
    TEXTSTYLE style;
};
// Sets the caption's line in its corner, over a band when asked.
void Caption(CANVAS* canvas, const CAPTION& caption);

// A recipe of looks, applied in this order: blur, levels, duotone, tint, bloom,
// vignette, scan lines, grain, caption. Each step is off at its default.
struct LOOK {
    float blur = 0.0f;
    float levelsBlack = 0.0f, levelsWhite = 1.0f, levelsGamma = 1.0f;
    bool duotone = false;
    RGB duotoneShadow{0, 0, 0}, duotoneHighlight{1, 1, 1};
    float duotoneContrast = 1.0f;
    RGB tint{1, 1, 1};
    float tintAmount = 0.0f;
    float bloomThreshold = 0.8f, bloomDeviation = 6.0f, bloomStrength = 0.0f;
    float vignette = 0.0f, vignetteStart = 0.4f;
    int scanPeriod = 0;
    float scanDarkness = 0.0f;
    float grain = 0.0f, grainSize = 1.0f;
    uint32_t seed = 1;
    CAPTION caption;  // none when its text is empty
};

void ApplyLook(CANVAS* canvas, const LOOK& look);
void ApplyLook(RASTER* raster, const LOOK& look);

// Ready-made recipes, to start from and adjust:
// a printed photograph in two inks, soft bloom, dark corners and grain;
LOOK FilmLook(RGB shadow, RGB highlight, uint32_t seed);
// a security monitor: tinted, lined, a little blurred, a caption in the corner.
LOOK MonitorLook(RGB tint, const std::string& caption, uint32_t seed);

}  // namespace paint
