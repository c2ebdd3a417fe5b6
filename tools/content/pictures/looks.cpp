// The picture looks.
#include "tools/content/pictures/looks.h"

#include <cmath>

#include "tools/content/pictures/blur.h"
#include "tools/content/pictures/noise.h"
#include "tools/content/pictures/random.h"
#include "tools/content/pictures/shapes.h"

namespace paint {

namespace {
// S-curve around 0.5: contrast 1 leaves t alone, above 1 steepens the middle.
float Contrast(float t, float contrast) {
    // Folds t onto its distance from the nearer end, raises that to the power, and mirrors it
    // back, so 0, 0.5 and 1 stay fixed. For example, t = 0.25 with contrast 2 gives 0.5² × 0.5 =
    // 0.125.
    t = Clamp01(t);
    float k = std::pow(t < 0.5f ? 2 * t : 2 * (1 - t), contrast) * 0.5f;
    return t < 0.5f ? k : 1 - k;
}

// Visits rows top first and hands each pixel by reference, so the change writes in place.
template <typename CHANGE>
void EachPixel(CANVAS* canvas, CHANGE change) {
    for (int y = 0; y < canvas->Height(); ++y)
        for (int x = 0; x < canvas->Width(); ++x) change(x, y, canvas->At(x, y));
}
}  // namespace

void Duotone(CANVAS* canvas, RGB shadow, RGB highlight, float contrast) {
    // The highlight is reached only where brightness is 1 or more, because Contrast clips
    // brightness to 0..1 first.
    EachPixel(canvas, [&](int, int, RGB& c) { c = Lerp(shadow, highlight, Contrast(Luma(c), contrast)); });
}

void Tint(CANVAS* canvas, RGB colour, float amount) {
    // Multiplies channel by channel. Amount 0 leaves the picture as it is; amount 1 gives the full
    // product.
    EachPixel(canvas, [&](int, int, RGB& c) { c = Lerp(c, c * colour, amount); });
}

void Levels(CANVAS* canvas, float black, float white, float gamma) {
    // The floor on the range keeps white at or below black from dividing by zero. In that case
    // every value above black goes to 1.
    float range = white - black > 1e-6f ? white - black : 1e-6f;
    // Values are clipped to 0..1 before the gamma, so Levels also cuts sums above 1.
    auto level = [&](float v) { return std::pow(Clamp01((v - black) / range), 1.0f / gamma); };
    EachPixel(canvas, [&](int, int, RGB& c) { c = {level(c.r), level(c.g), level(c.b)}; });
}

void Bloom(CANVAS* canvas, float threshold, float deviation, float strength) {
    CANVAS bright(canvas->Width(), canvas->Height());
    EachPixel(canvas, [&](int x, int y, RGB& c) {
        float over = std::max(0.0f, Luma(c) - threshold);
        float luma = std::max(Luma(c), 1e-6f);
        // Keeps only the part above the threshold and keeps its hue by scaling the whole colour.
        // For example, luma 0.9 with threshold 0.7 scales by 0.2 / 0.9, which leaves a copy with
        // luma 0.2. The luma floor keeps black from dividing by zero.
        bright.At(x, y) = c * (over / luma);
    });
    // The spread light is blurred in its own canvas and added afterwards, so the picture itself
    // stays sharp.
    Blur(&bright, deviation);
    EachPixel(canvas, [&](int x, int y, RGB& c) { c += bright.At(x, y) * strength; });
}

void FilmGrain(CANVAS* canvas, float amount, uint32_t seed, float grainSize) {
    EachPixel(canvas, [&](int x, int y, RGB& c) {
        float grain;
        // At grainSize 1 or less, two HashUnit values per pixel make the grain. Larger grains
        // sample Noise2 in cells grainSize pixels wide and add a smaller per-pixel part.
        if (grainSize <= 1.0f) {
            grain = (HashUnit(x, y, 0, seed) + HashUnit(x, y, 1, seed) - 1.0f) * 1.7f;
        } else {
            grain = Noise2((x + 0.5f) / grainSize, (y + 0.5f) / grainSize, seed) * 1.2f +
                    (HashUnit(x, y, 2, seed) - 0.5f) * 0.6f;
        }
        float l = Clamp01(Luma(c));
        // The weight is 0.35 at black and at white, and 0.35 + 2.6 × 0.25 = 1.0 at l = 0.5.
        float weight = 0.35f + 2.6f * l * (1 - l);  // most in the middle tones
        // The same amount goes into every channel, so grain changes brightness and not hue.
        c += RGB{1, 1, 1} * (grain * amount * weight);
    });
}

void Vignette(CANVAS* canvas, float strength, float start) {
    float cx = canvas->Width() * 0.5f, cy = canvas->Height() * 0.5f;
    EachPixel(canvas, [&](int x, int y, RGB& c) {
        // Width and height are each scaled to -1..1 on their own, so the darkening follows an
        // ellipse of the picture's shape. The midpoint of an edge is at r ≈ 0.707.
        float dx = (x + 0.5f - cx) / cx, dy = (y + 0.5f - cy) / cy;
        float r = std::sqrt(dx * dx + dy * dy) / 1.41421356f;  // 1 in the corners
        c = c * (1.0f - strength * SmoothStep(start, 1.0f, r));
    });
}

void ScanLines(CANVAS* canvas, int period, float darkness, int phase) {
    if (period < 2) return;
    EachPixel(canvas, [&](int, int y, RGB& c) {
        // The second modulo keeps the result non-negative for a negative phase. For example, with
        // period 3 and phase -1, row 1 gives 0 and is darkened.
        if (((y + phase) % period + period) % period == 0) c = c * (1.0f - darkness);
    });
}

void Caption(CANVAS* canvas, const CAPTION& caption) {
    if (caption.text.empty()) return;
    TEXTSTYLE style = caption.style;
    float width = canvas->Width(), height = canvas->Height();
    bool top = caption.corner == CORNER::TOP_LEFT || caption.corner == CORNER::TOP_RIGHT;
    // At the top, the baseline is placed 0.8 sizes below the margin so that the letters sit inside
    // it. At the bottom, the baseline sits on the margin.
    float baseline = top ? caption.margin + style.size * 0.8f : height - caption.margin;
    float x = caption.margin;
    style.align = ALIGN::LEFT;
    if (caption.corner == CORNER::BOTTOM_CENTRE) x = width * 0.5f, style.align = ALIGN::CENTRE;
    if (caption.corner == CORNER::BOTTOM_RIGHT || caption.corner == CORNER::TOP_RIGHT)
        x = width - caption.margin, style.align = ALIGN::RIGHT;
    if (caption.barOpacity > 0) {
        // The band runs the full width, from 1.25 sizes above the baseline to 0.6 below it.
        float barTop = baseline - style.size * 1.25f, barBottom = baseline + style.size * 0.6f;
        Paint(canvas, Rectangle(0, barTop, width, barBottom), INK{RGB{}, caption.barOpacity, BLEND::OVER});
    }
    DrawText(canvas, style, x, baseline, caption.text);
}

void ApplyLook(CANVAS* canvas, const LOOK& look) {
    if (look.blur > 0) Blur(canvas, look.blur);
    // Levels runs only when it differs from its defaults, because even at its defaults it would
    // clip sums above 1.
    if (look.levelsBlack != 0 || look.levelsWhite != 1 || look.levelsGamma != 1)
        Levels(canvas, look.levelsBlack, look.levelsWhite, look.levelsGamma);
    if (look.duotone) Duotone(canvas, look.duotoneShadow, look.duotoneHighlight, look.duotoneContrast);
    if (look.tintAmount > 0) Tint(canvas, look.tint, look.tintAmount);
    if (look.bloomStrength > 0) Bloom(canvas, look.bloomThreshold, look.bloomDeviation, look.bloomStrength);
    if (look.vignette > 0) Vignette(canvas, look.vignette, look.vignetteStart);
    // Uses the default phase 0, so the darkened rows are those whose index is a multiple of the
    // period.
    if (look.scanPeriod > 1) ScanLines(canvas, look.scanPeriod, look.scanDarkness);
    if (look.grain > 0) FilmGrain(canvas, look.grain, look.seed, look.grainSize);
    // Caption always runs; it returns at once when the text is empty.
    Caption(canvas, look.caption);
}

LOOK FilmLook(RGB shadow, RGB highlight, uint32_t seed) {
    LOOK look;
    look.duotone = true;
    look.duotoneShadow = shadow;
    look.duotoneHighlight = highlight;
    look.duotoneContrast = 1.35f;
    look.bloomThreshold = 0.7f;
    look.bloomDeviation = 8.0f;
    look.bloomStrength = 0.35f;
    look.vignette = 0.55f;
    look.vignetteStart = 0.35f;
    look.grain = 0.045f;
    look.grainSize = 1.4f;
    look.seed = seed;
    return look;
}

LOOK MonitorLook(RGB tint, const std::string& caption, uint32_t seed) {
    LOOK look;
    look.blur = 0.6f;
    look.levelsBlack = 0.04f;
    look.levelsGamma = 1.2f;
    look.tint = tint;
    look.tintAmount = 0.85f;
    look.bloomThreshold = 0.6f;
    look.bloomDeviation = 4.0f;
    look.bloomStrength = 0.3f;
    look.vignette = 0.65f;
    look.scanPeriod = 3;
    look.scanDarkness = 0.35f;
    look.grain = 0.035f;
    look.seed = seed;
    look.caption.text = caption;
    look.caption.corner = CORNER::BOTTOM_LEFT;
    look.caption.margin = 22;
    look.caption.style.face = FACE::MONO;
    look.caption.style.size = 13;
    look.caption.style.tracking = 1;
    look.caption.style.colour = Lerp(tint, RGB{1, 1, 1}, 0.6f);
    look.caption.style.shadowOpacity = 0.7f;
    return look;
}

void ApplyLook(RASTER* raster, const LOOK& look) {
    CANVAS canvas = CanvasFromRaster(*raster);
    ApplyLook(&canvas, look);
    RASTER looked = RasterFromCanvas(canvas, raster->channels);
    // RasterFromCanvas writes alpha as 255, so each fourth byte, from index 3 on, is copied back
    // from the raster as it came in.
    if (raster->channels == 4)  // the looks change colour only: alpha stays
        for (size_t i = 3; i < looked.pixels.size(); i += 4) looked.pixels[i] = raster->pixels[i];
    *raster = std::move(looked);
}

}  // namespace paint
