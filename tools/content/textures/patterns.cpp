// The ready-made textures. Each is painted pixel by pixel from tileable noise
// (periods that divide the texture) and bay or cell coordinates, so that the
// pattern meets itself at the edges.
#include "tools/content/textures/patterns.h"

#include <algorithm>
#include <cmath>

#include "tools/content/noise/noise.h"

namespace {
// Always returns a value in [0, 1), including for negatives: -0.25 gives 0.75.
float Frac(float x) { return x - std::floor(x); }
float Clamp01(float x) { return std::fmin(std::fmax(x, 0.0f), 1.0f); }
// Smoothstep: t is clamped to [0, 1] and eased by t²(3 − 2t). For example, Step(0.35, 1, 0.675)
// has t = 0.5 and gives 0.5.
float Step(float edge0, float edge1, float x) {
    float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}
}  // namespace

// The noise period equals cells, so the texture tiles. 0.5 + 0.8n centres the mix on noise zero: n
// = 0 gives the midpoint of low and high.
CANVAS NoiseTexture(int width, int height, COLOUR low, COLOUR high, int cells, int octaves,
                    uint32_t seed) {
    CANVAS canvas(width, height);
    canvas.Paint([&](float u, float v) {
        float n = Fbm2(u * (float)cells, v * (float)cells, octaves, seed, cells);
        return Mix(low, high, Clamp01(0.5f + 0.8f * n));
    });
    return canvas;
}

// ---- facades ----

namespace {
struct BAY {
    int column, floor;
    float u, v;  // 0 to 1 within the bay
};

// Whole bay indices and the fraction within the bay: with 8 columns, u = 0.3 gives x = 2.4, so
// column 2 at u 0.4.
BAY BayAt(const FACADESTYLE& s, float u, float v) {
    float x = u * (float)s.columns, y = v * (float)s.floors;
    return {(int)std::floor(x), (int)std::floor(y), Frac(x), Frac(y)};
}

struct WINDOW {
    float left, right, bottom, top;  // within the bay
    bool lit;
    COLOUR light;
};

// Everything comes from hashes of column, floor and seed with distinct salts, so FacadePixel and
// WindowGlow recompute the same window for a bay without storing anything. The window is centred
// across the bay and its sill sits at 0.3 of the bay height. An empty lit list gives white light.
WINDOW WindowOf(const FACADESTYLE& s, int column, int floor) {
    WINDOW w;
    w.left = (1 - s.windowWidth) / 2, w.right = 1 - w.left;
    w.bottom = 0.3f, w.top = 0.3f + s.windowHeight;
    w.lit = HashUnit(column, floor, 11, s.seed) < s.litShare;
    size_t pick = s.lit.empty() ? 0 : HashCell(column, floor, 12, s.seed) % s.lit.size();
    float brightness = 0.75f + 0.35f * HashUnit(column, floor, 13, s.seed);
    w.light = s.lit.empty() ? COLOUR{1, 1, 1} : s.lit[pick] * brightness;
    return w;
}

// across and up run from 0 to 1 over the glass. A lit pane brightens from 0.8 to 1.05 towards the
// top. On bays picked by salt 14, the right part beyond 0.62 is darkened to 0.55. An unlit pane
// blends towards the reflection with height, tilted by across.
COLOUR Pane(const FACADESTYLE& s, const WINDOW& w, const BAY& bay, COLOUR daylight) {
    float across = (bay.u - w.left) / (w.right - w.left);
    float up = (bay.v - w.bottom) / (w.top - w.bottom);
    if (w.lit) {
        // A room light: brightest under the ceiling, a curtain on some.
        COLOUR c = w.light * (0.8f + 0.25f * up);
        if (HashUnit(bay.column, bay.floor, 14, s.seed) < 0.35f && across > 0.62f)
            c = c * 0.55f;
        return c;
    }
    float sky = Step(0.35f, 1.0f, up + 0.15f * (across - 0.5f));
    return Mix(s.glass, s.reflection, sky * 0.8f) * daylight;
}

// The tests run in order of priority: glass, frame, sill, ledge, dirt, then plain wall. pxU is the
// width of one pixel in bay units: with 8 columns on a 256-wide texture, pxU = 1/32, so the frame
// is 1.5 pixels wide.
COLOUR FacadePixel(const FACADESTYLE& s, float u, float v) {
    COLOUR daylight = s.lightTint * s.light;
    int period = 4;
    float blot = Fbm2(u * (float)period, v * (float)period, 5, s.seed, period);
    COLOUR wall = s.wall * (1 + s.wallNoise * 2 * blot);
    BAY bay = BayAt(s, u, v);
    WINDOW w = WindowOf(s, bay.column, bay.floor);
    float pxU = (float)s.columns / (float)s.width, pxV = (float)s.floors / (float)s.height;
    float frameU = 1.5f * pxU, frameV = 1.5f * pxV;
    bool inFrame = bay.u > w.left - frameU && bay.u < w.right + frameU &&
                   bay.v > w.bottom - frameV && bay.v < w.top + frameV;
    bool inPane = bay.u > w.left && bay.u < w.right && bay.v > w.bottom && bay.v < w.top;
    // The mullion is a bar about 1.4 pixels wide at the bay centre, whatever the window width. Its
    // pixels inside the pane skip the glass test and are drawn as frame.
    bool mullion = std::fabs(bay.u - 0.5f) < 0.7f * pxU;
    if (inPane && !mullion) return Pane(s, w, bay, daylight);
    if (inFrame) return s.frame * daylight;
    // Sill under the window, ledge at the foot of each storey, its shadow above.
    if (bay.u > w.left - 2 * frameU && bay.u < w.right + 2 * frameU && bay.v > w.bottom - 3 * frameV &&
        bay.v <= w.bottom - frameV)
        return wall * 1.25f * daylight;
    // The ledge is a 2.5-pixel band at the foot of the storey. Above it, a shadow lifts the wall
    // from 0.7 back to 1 over the next 3.5 pixels.
    if (s.ledges && bay.v < 2.5f * pxV) return wall * 1.2f * daylight;
    if (s.ledges && bay.v < 6 * pxV) wall = wall * (0.7f + 0.3f * (bay.v - 2.5f * pxV) / (3.5f * pxV));
    // Dirt washed down from the sill of the window above this storey's window.
    if (s.dirt > 0 && bay.v < w.bottom - frameV && bay.u > w.left && bay.u < w.right) {
        float streak = 0.5f + 0.5f * GradientNoise2(u * (float)(s.width / 4), 0.5f, s.seed + 7, s.width / 4);
        float fade = (bay.v) / (w.bottom - frameV);
        wall = wall * (1 - s.dirt * streak * fade * 0.5f);
    }
    return wall * daylight;
}

// Lit windows spill light on the wall round them (seen at night).
void WindowGlow(CANVAS* canvas, const FACADESTYLE& s) {
    // Each glow is centred on the middle of the glass, with a radius of 0.9 of a bay width in u.
    // It is added after Paint, so it brightens the panes and frames as well as the wall.
    for (int floor = 0; floor < s.floors; ++floor)
        for (int column = 0; column < s.columns; ++column) {
            WINDOW w = WindowOf(s, column, floor);
            if (!w.lit) continue;
            float u = ((float)column + 0.5f) / (float)s.columns;
            float v = ((float)floor + (w.bottom + w.top) / 2) / (float)s.floors;
            canvas->Glow(u, v, 0.9f / (float)s.columns, w.light * (s.glow * 0.35f));
        }
}
}  // namespace

CANVAS Facade(const FACADESTYLE& style) {
    CANVAS canvas(style.width, style.height);
    canvas.Paint([&](float u, float v) { return FacadePixel(style, u, v); });
    if (style.glow > 0) WindowGlow(&canvas, style);
    return canvas;
}

// ---- bricks ----

CANVAS Bricks(const BRICKSTYLE& s) {
    CANVAS canvas(s.width, s.height);
    // Odd rows shift by half a brick. The column is taken modulo bricksPerRow, so a shifted brick
    // that crosses the right edge hashes the same as brick 0 on the left.
    canvas.Paint([&](float u, float v) {
        float y = v * (float)s.rows;
        int row = (int)std::floor(y);
        float x = u * (float)s.bricksPerRow + (row % 2 ? 0.5f : 0);
        int column = (int)std::floor(x) % s.bricksPerRow;
        float fx = Frac(x), fy = Frac(y);
        // fx is measured in brick widths and fy in row heights. Scaling by bricksPerRow / rows
        // makes the mortar equally thick in u and v: mortarWidth / rows on each axis.
        float mortarY = s.mortarWidth, mortarX = s.mortarWidth * (float)s.bricksPerRow / (float)s.rows;
        float grain = Fbm2(u * 8, v * 8, 4, s.seed, 8);
        if (fy < mortarY || fx < mortarX) return s.mortar * (0.9f + 0.2f * grain) * s.light;
        float pick = HashUnit(column, row, 21, s.seed);
        COLOUR brick = Mix(s.brick, s.brickVariation, pick) * (0.92f + 0.25f * grain);
        // Rounded edges catch less light.
        float edge = std::fmin(std::fmin(fx - mortarX, 1 - fx), std::fmin(fy - mortarY, 1 - fy));
        brick = brick * (0.8f + 0.2f * Step(0, 0.12f, edge));
        return brick * s.light;
    });
    return canvas;
}

// ---- metal ----

CANVAS Metal(const METALSTYLE& s) {
    CANVAS canvas(s.width, s.height);
    canvas.Paint([&](float u, float v) {
        // Noise with 2 cells across u and height/2 cells along v varies fast up the texture and
        // slowly across it, which gives horizontal brushing.
        float streak = GradientNoise2(u * 2, v * (float)(s.height / 2), s.seed, 2, s.height / 2);
        float blot = Fbm2(u * 4, v * 4, 5, s.seed + 1, 4);
        COLOUR c = s.base * (1 + 0.08f * blot + s.brushed * 0.12f * streak);
        if (s.rust > 0) {
            // This works out to a mask of Clamp01(3(n + 0.6 − rust)), which is then mixed at mask
            // × rust. With rust 0.5 and noise 0.2, the mask is 0.9 and the mix is 0.45.
            float rust = Clamp01((Fbm2(u * 6, v * 6, 5, s.seed + 2, 6) + 0.6f - s.rust) * -3 + 1);
            rust = Clamp01(1 - rust);
            c = Mix(c, Hex(0x7A4A2A) * (0.8f + 0.4f * blot), rust * s.rust);
        }
        if (s.panelsAcross > 0 && s.panelsUp > 0) {
            float pu = Frac(u * (float)s.panelsAcross), pv = Frac(v * (float)s.panelsUp);
            // d is the distance in pixels to the nearest panel seam. Below 1 pixel there is a dark
            // groove at 0.45. From 1 to 4 pixels a bevel rises from 0.85 to 1.0, continuous at 4.
            float du = std::fmin(pu, 1 - pu) * (float)s.width / (float)s.panelsAcross;
            float dv = std::fmin(pv, 1 - pv) * (float)s.height / (float)s.panelsUp;
            float d = std::fmin(du, dv);  // pixels to the panel's seam
            if (d < 1) c = c * 0.45f;
            else if (d < 4) c = c * (0.8f + 0.05f * d);
            if (s.rivets && d >= 2.5f && d < 5.5f) {
                // along runs in pixels parallel to the nearer seam. r is the distance from the
                // middle of each 10-pixel stretch, so a rivet 3 pixels long sits every 10 pixels,
                // 2.5 to 5.5 pixels in from the seam.
                float along = du < dv ? pv * (float)s.height / (float)s.panelsUp : pu * (float)s.width / (float)s.panelsAcross;
                float r = std::fabs(Frac(along / 10) - 0.5f) * 10;
                if (r < 1.5f) c = c * 1.35f;
            }
        }
        return c * s.light;
    });
    return canvas;
}

// ---- water ----

CANVAS Water(const WATERSTYLE& s) {
    CANVAS canvas(s.width, s.height);
    float waves = (float)s.waves;
    canvas.Paint([&](float u, float v) {
        float warp = Fbm2(u * 3, v * 3, 3, s.seed, 3);
        // There are waves bands up v, and an integer count keeps the pattern tiling vertically.
        // The warp noise bends the bands sideways.
        float crest = 0.5f + 0.5f * std::sin(2 * 3.14159265f * (v * waves + 0.8f * warp));
        float ripple = Fbm2(u * 16, v * 16, 3, s.seed + 1, 16);
        COLOUR c = Mix(s.deep, s.shallow, Clamp01(crest * 0.7f + 0.3f * ripple + 0.15f));
        // Raising glints lowers the threshold and also strengthens the mix. The factor 6 makes the
        // edge of a glint sharp.
        float sparkle = Clamp01((ripple + crest * 0.5f - 1.05f + s.glints * 0.4f) * 6);
        return Mix(c, s.glint, sparkle * s.glints);
    });
    return canvas;
}

// ---- skin ----

CANVAS Skin(const SKINSTYLE& s) {
    CANVAS canvas(s.width, s.height);
    canvas.Paint([&](float u, float v) {
        float blot = Fbm2(u * 5, v * 5, 5, s.seed, 5);
        float pore = GradientNoise2(u * 64, v * 64, s.seed + 1, 64);
        COLOUR c = Mix(s.base, s.blush, Clamp01(0.4f + 0.8f * blot));
        // Only negative blot values pull towards the shadow colour, while blush follows the
        // positive side. Pores darken the skin by at most pores × 15%.
        c = Mix(c, s.shadow, Clamp01(-blot * 0.8f));
        return c * (1 - s.pores * 0.15f * Clamp01(pore));
    });
    return canvas;
}

// ---- scales ----

CANVAS Scales(const SCALESTYLE& s) {
    CANVAS canvas(s.width, s.height);
    canvas.Paint([&](float u, float v) {
        // Rows overlap downwards: each scale is a disc whose lower part shows,
        // the row below tucked under it; alternate rows are offset by half.
        float y = v * (float)s.rows;
        int row = (int)std::floor(y);
        COLOUR best = s.edge;
        // Discs are centred on the row lines. The cell's own row r only accepts pixels within 0.05
        // above its line, while row r + 1 covers the rest of the cell below its line. The first
        // row tried wins. The 1.4 weight on dy flattens the disc, and a radius of 0.62 lets
        // neighbouring discs overlap.
        for (int r = row; r <= row + 1; ++r) {
            float x = u * (float)s.perRow + (r % 2 ? 0.5f : 0);
            int column = (int)std::floor(x);
            for (int c = column - 1; c <= column + 1; ++c) {
                float dx = x - ((float)c + 0.5f), dy = (y - (float)r) * 1.0f;
                float d = std::sqrt(dx * dx + dy * dy * 1.4f);
                if (d > 0.62f || dy > 0.05f) continue;
                float shade = 1 - d / 0.62f;
                float pick = HashUnit(c % s.perRow, r % s.rows, 31, s.seed);
                COLOUR scale = Mix(s.base * (0.85f + 0.3f * pick), s.sheen, Clamp01(shade - 0.55f) * 1.5f);
                best = Mix(s.edge, scale, Clamp01(shade * 5));
                break;
            }
            // A hit that still blends to exactly the edge colour, at d = 0.62, counts as a miss,
            // so the next row is searched.
            if (best.r != s.edge.r || best.g != s.edge.g || best.b != s.edge.b) break;
        }
        return best;
    });
    return canvas;
}

// ---- terrain ----

CANVAS Terrain(const TERRAINSTYLE& s) {
    CANVAS canvas(s.width, s.height);
    canvas.Paint([&](float u, float v) {
        float cells = (float)s.cells;
        float height = Fbm2(u * cells, v * cells, 6, s.seed, s.cells);
        float crack = Ridged2(u * cells * 2, v * cells * 2, 4, s.seed + 1, s.cells * 2);
        // Below zero the height mixes from low (at -1) to middle. Above zero it reaches high at
        // 1/1.5, about 0.67. Crack values only darken the ground above 0.5.
        COLOUR c = height < 0 ? Mix(s.low, s.middle, Clamp01(height + 1))
                              : Mix(s.middle, s.high, Clamp01(height * 1.5f));
        float detail = GradientNoise2(u * 48, v * 48, s.seed + 2, 48);
        c = c * (0.9f + 0.15f * detail);
        c = c * (1 - s.rock * 0.5f * Clamp01(crack * 2 - 1));
        return c * s.light;
    });
    return canvas;
}

// ---- light ----

void VerticalLight(CANVAS* canvas, float bottom, float top) {
    // v is 0 at the bottom row, so the factor runs from bottom at the foot to top at the head.
    canvas->Shade([=](float, float v) { return bottom + (top - bottom) * v; });
}

// d is the distance to the nearest chosen edge in widths, capped at 1. The factor is 1 − strength
// at the edge. With width 0.1 and strength 0.5, u = 0.05 gives d = 0.5 and a factor of 0.75.
void EdgeShadow(CANVAS* canvas, float width, float strength, bool sides, bool bottom, bool top) {
    canvas->Shade([=](float u, float v) {
        float d = 1;
        if (sides) d = std::fmin(d, std::fmin(u, 1 - u) / width);
        if (bottom) d = std::fmin(d, v / width);
        if (top) d = std::fmin(d, (1 - v) / width);
        return 1 - strength * (1 - Step(0, 1, d));
    });
}

void Grime(CANVAS* canvas, float amount, uint32_t seed) {
    canvas->Shade([=](float u, float v) {
        float blot = Fbm2(u * 4, v * 4, 5, seed, 4);
        // With periods of 32 across and 2 along v, the streaks are long and vertical. Squaring the
        // streak favours its peaks, and the darkening is at most amount.
        float streak = 0.5f + 0.5f * Fbm2(u * 32, v * 2, 3, seed + 1, 32, 2);
        return 1 - amount * Clamp01(0.3f * blot + 0.4f * streak * streak);
    });
}
