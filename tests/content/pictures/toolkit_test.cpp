// The 2D toolkit's pieces that are easy to get subtly wrong: random numbers and
// noise, shape coverage, ramps, blur, raster conversion and the looks.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tools/content/pictures/blur.h"
#include "tools/content/pictures/canvas.h"
#include "tools/content/pictures/gradient.h"
#include "tools/content/pictures/looks.h"
#include "tools/content/pictures/noise.h"
#include "tools/content/pictures/random.h"
#include "tools/content/pictures/shapes.h"

using namespace paint;

namespace {
// Sums red over all pixels, as a measure of how much light a picture holds. The blur and grain
// tests check that this total is kept.
float TotalRed(const CANVAS& canvas) {
    float sum = 0;
    for (const RGB& c : canvas.Pixels()) sum += c.r;
    return sum;
}

TEST(PaintRandom, SameSeedSameSequenceOthersDiffer) {
    // a and b share a seed and must agree on every draw, while c only supplies Uniform values to
    // range-check.
    RANDOM a(42), b(42), c(43);
    std::set<uint64_t> seen;
    for (int i = 0; i < 1000; ++i) {
        uint64_t value = a.Next();
        EXPECT_EQ(value, b.Next());
        seen.insert(value);
        float unit = c.Uniform();
        EXPECT_GE(unit, 0.0f);
        EXPECT_LT(unit, 1.0f);
    }
    // All 1000 values from a must be distinct, with no repeat in the first thousand draws.
    EXPECT_EQ(seen.size(), 1000u);
    EXPECT_NE(RANDOM(42).Next(), RANDOM(43).Next());
    EXPECT_EQ(Hash(1, 2, 3, 9), Hash(1, 2, 3, 9));
    // Hash is deterministic, and it depends on argument order: swapping the first two arguments
    // changes it.
    EXPECT_NE(Hash(1, 2, 3, 9), Hash(2, 1, 3, 9));
}

TEST(PaintNoise, ZeroOnTheLatticeBoundedAndSmooth) {
    for (int i = -3; i <= 3; ++i) {
        // Points with integer coordinates, negatives included, sit on the lattice, where both
        // noises must be exactly zero.
        EXPECT_FLOAT_EQ(Noise2((float)i, (float)(2 * i), 7), 0.0f);
        EXPECT_FLOAT_EQ(Noise3((float)i, 1.0f, (float)-i, 7), 0.0f);
    }
    float low = 0, high = 0;
    for (int i = 0; i < 20000; ++i) {
        // The step sizes are not integers, so the samples almost never land on lattice points.
        float x = i * 0.0731f, y = i * 0.01373f;
        float n2 = Noise2(x, y, 3), n3 = Noise3(x, y, x * 0.5f, 3);
        low = std::min({low, n2, n3});
        high = std::max({high, n2, n3});
        // Neighbouring points a hundredth of a cell apart barely differ.
        EXPECT_LT(std::fabs(Noise2(x + 0.01f, y, 3) - n2), 0.05f);
    }
    // Both noises stay within about ±1 over 20000 samples.
    EXPECT_GT(low, -1.1f);
    EXPECT_LT(high, 1.1f);
    EXPECT_LT(low, -0.4f);  // and it does swing
    EXPECT_GT(high, 0.4f);
    // Away from the lattice, a different seed must give a different value.
    EXPECT_NE(Noise2(0.5f, 0.5f, 1), Noise2(0.5f, 0.5f, 2));
    float turbulence = Turbulence3(0.3f, 0.7f, 0.1f, 5);
    // For turbulence only the sign is checked here.
    EXPECT_GE(turbulence, 0.0f);
}

struct CoverageCase {
    const char* what;
    SHAPE shape;
    int x, y;
    float coverage;
};

// Pixel (x, y) has its centre at (x + 0.5, y + 0.5).
TEST(PaintShapes, CoverPixelsByTheirCentresDistance) {
    const float kPi = 3.14159265f;
    // Worked numbers: the line runs along y = 10.5 with width 2. Row 10's centre lies on the axis
    // and gets 1. Row 11's centre is 1 away, exactly the half-width, and gets 0.5. Row 12's centre
    // is 2 away and gets 0. Pixel 32's centre is 2.5 past the end at 30, beyond the round cap's
    // radius of 1. The disc's rim pixel 25 has its centre at 25.5, exactly 5 from 20.5.
    const CoverageCase cases[] = {
        {"on a line's axis", Line({10, 10.5f}, {30, 10.5f}, 2), 20, 10, 1.0f},
        {"on a line's edge", Line({10, 10.5f}, {30, 10.5f}, 2), 20, 11, 0.5f},
        {"beside a line", Line({10, 10.5f}, {30, 10.5f}, 2), 20, 12, 0.0f},
        {"past a line's round end", Line({10, 10.5f}, {30, 10.5f}, 2), 32, 10, 0.0f},
        {"inside a disc", Disc({20, 20}, 5), 19, 19, 1.0f},
        {"half over a disc's rim", Disc({20.5f, 20.5f}, 5), 25, 20, 0.5f},
        {"on a ring", Circle({20.5f, 20.5f}, 8, 2), 28, 20, 1.0f},
        {"in a ring's hole", Circle({20.5f, 20.5f}, 8, 2), 20, 20, 0.0f},
        {"inside a rectangle", Rectangle(10, 10, 20, 20), 15, 15, 1.0f},
        {"on a rectangle's edge", Rectangle(10, 10.5f, 20, 20), 15, 10, 0.5f},
        {"inside a rectangle's outline", RectangleOutline(10, 10, 30, 30, 2), 20, 20, 0.0f},
        {"on a rectangle's outline", RectangleOutline(10, 10, 30, 30, 2), 10, 20, 1.0f},
        // Angles go clockwise on screen (y down): 0 is +x, pi/2 is +y.
        {"on an arc, within its angles", Arc({20.5f, 20.5f}, 10, 0, kPi / 2, 2), 20, 30, 1.0f},
        {"on its circle, outside its angles", Arc({20.5f, 20.5f}, 10, 0, kPi / 2, 2), 20, 10, 0.0f},
        {"an arc given backwards", Arc({20.5f, 20.5f}, 10, kPi / 2, 0, 2), 30, 20, 1.0f},
    };
    for (const CoverageCase& c : cases) {
        SCOPED_TRACE(c.what);
        CANVAS canvas(64, 64);
        // Each shape is painted twice, as opaque white ink on a canvas and into a mask, and both
        // must show the same coverage.
        Paint(&canvas, c.shape, INK{{1, 1, 1}, 1.0f, BLEND::OVER});
        EXPECT_NEAR(canvas.At(c.x, c.y).r, c.coverage, 0.02f);
        MASK mask(64, 64);
        Paint(&mask, c.shape);
        EXPECT_NEAR(mask.At(c.x, c.y), c.coverage, 0.02f);
    }
}

TEST(PaintShapes, InkBlendsOverOrAdds) {
    CANVAS canvas(4, 4, RGB{0.4f, 0.4f, 0.4f});
    // With OVER, red becomes 0.4 + (1 - 0.4) × 0.5 = 0.7 and green becomes 0.4 × 0.5 = 0.2. With
    // ADD, red becomes 0.4 + 0.5 = 0.9 and green stays at 0.4.
    canvas.Blend(0, 0, {1, 0, 0}, 0.5f, BLEND::OVER);
    canvas.Blend(1, 0, {1, 0, 0}, 0.5f, BLEND::ADD);
    canvas.Blend(9, 9, {1, 0, 0}, 1.0f, BLEND::ADD);  // outside: ignored
    EXPECT_NEAR(canvas.At(0, 0).r, 0.7f, 1e-5f);
    EXPECT_NEAR(canvas.At(0, 0).g, 0.2f, 1e-5f);
    EXPECT_NEAR(canvas.At(1, 0).r, 0.9f, 1e-5f);
    EXPECT_NEAR(canvas.At(1, 0).g, 0.4f, 1e-5f);
}

TEST(PaintGradient, RampHoldsItsEndsAndBlendsBetweenStops) {
    // Outside its stops the ramp holds the end colours. At t = 0.4, halfway between the stops at
    // 0.2 and 0.6, it gives (0.5, 0.25). At t = 0.8 it gives r 1 and g 0.75.
    RAMP ramp = {{0.2f, {0, 0, 0}}, {0.6f, {1, 0.5f, 0}}, {1.0f, {1, 1, 1}}};
    const struct {
        float t, r, g;
    } cases[] = {{-1, 0, 0}, {0.2f, 0, 0}, {0.4f, 0.5f, 0.25f}, {0.6f, 1, 0.5f}, {0.8f, 1, 0.75f}, {3, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(RampAt(ramp, c.t).r, c.r, 1e-5f);
        EXPECT_NEAR(RampAt(ramp, c.t).g, c.g, 1e-5f);
    }
    CANVAS canvas(100, 10);
    // The gradient is sampled at pixel centres: pixel 0 sits at 0.5 / 100 = 0.005, and pixel 99 at
    // 0.995. The row does not matter.
    LinearGradient(&canvas, {0, 0}, {100, 0}, {{0, {0, 0, 0}}, {1, {1, 1, 1}}});
    EXPECT_NEAR(canvas.At(0, 5).r, 0.005f, 1e-4f);
    EXPECT_NEAR(canvas.At(49, 3).r, 0.495f, 1e-4f);
    EXPECT_NEAR(canvas.At(99, 9).r, 0.995f, 1e-4f);
}

TEST(PaintGlow, FallsOffAndStaysInItsBox) {
    CANVAS canvas(200, 200);
    AddGlow(&canvas, {100, 100}, 10, {1, 1, 1}, 1.0f);
    EXPECT_NEAR(canvas.At(100, 100).r, 1.0f, 0.02f);
    EXPECT_GT(canvas.At(100, 100).r, canvas.At(110, 100).r);
    EXPECT_GT(canvas.At(110, 100).r, canvas.At(125, 100).r);
    // The point 45 pixels out must be untouched, exactly 0, not just dim.
    EXPECT_EQ(canvas.At(100, 145).r, 0.0f);  // beyond four radii
}

TEST(PaintBlur, KeepsFlatPicturesAndTheLightOfASpot) {
    CANVAS flat(40, 30, RGB{0.3f, 0.6f, 0.9f});
    // A flat picture must stay flat right up to its borders, so the edges are not darkened.
    Blur(&flat, 4);
    for (const RGB& c : flat.Pixels()) EXPECT_NEAR(c.g, 0.6f, 1e-4f);

    CANVAS spot(81, 81);
    spot.At(40, 40) = {1, 0, 0};
    Blur(&spot, 3);
    // Blurring spreads the spot's single unit of red without adding or losing light.
    EXPECT_NEAR(TotalRed(spot), 1.0f, 1e-3f);
    EXPECT_LT(spot.At(40, 40).r, 0.05f);
    EXPECT_NEAR(spot.At(37, 40).r, spot.At(43, 40).r, 1e-5f);  // symmetric
    // The spread matches the deviation asked for: variance along x about 9.
    float variance = 0;
    for (int y = 0; y < 81; ++y)
        for (int x = 0; x < 81; ++x) variance += spot.At(x, y).r * (x - 40) * (x - 40);
    // The total red is 1, so this sum is the spread's second moment along x. A deviation of 3
    // should give 3² = 9.
    EXPECT_NEAR(variance, 9.0f, 1.5f);

    for (float deviation : {0.5f, 1.0f, 2.5f, 7.0f, 20.0f}) {
        int widths[3];
        // Box passes add their variances, and a box of odd width w has variance (w² - 1) / 12. For
        // example, w = 3 gives 8 / 12 ≈ 0.67. An odd width keeps each box centred on its pixel.
        BoxWidthsFor(deviation, widths);
        float sum = 0;
        for (int w : widths) {
            EXPECT_EQ(w % 2, 1) << deviation;
            sum += (w * w - 1) / 12.0f;
        }
        EXPECT_NEAR(std::sqrt(sum), deviation, 0.45f) << deviation;
    }
}

TEST(PaintCanvas, RastersClipAndRound) {
    CANVAS canvas(3, 1);
    canvas.At(0, 0) = {-0.2f, 0.0f, 0.5f};
    canvas.At(1, 0) = {1.7f, 1.0f, 0.499f};
    canvas.At(2, 0) = {0.002f, 0.998f, 0.25f};
    RASTER raster = RasterFromCanvas(canvas);
    // Each value is multiplied by 255, rounded and clipped. 0.5 gives 127.5, which rounds to 128.
    // 0.499 gives 127.2, which rounds to 127. 0.002 gives 0.51, which rounds to 1. 1.7 is clipped
    // to 255, and -0.2 is clipped to 0.
    const uint8_t expected[] = {0, 0, 128, 255, 255, 127, 1, 254, 64};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(raster.pixels[i], expected[i]) << i;
    RASTER four = RasterFromCanvas(canvas, 4);
    // With four channels, byte 3 is the first pixel's alpha, which must come out as 255.
    EXPECT_EQ(four.pixels[3], 255);
    CANVAS back = CanvasFromRaster(raster);
    // Converting back divides by 255.
    EXPECT_NEAR(back.At(0, 0).b, 128 / 255.0f, 1e-6f);
}

TEST(PaintLooks, DuotoneMapsBlackAndWhiteToItsTwoColours) {
    CANVAS canvas(3, 1);
    canvas.At(0, 0) = {0, 0, 0};
    canvas.At(1, 0) = {1, 1, 1};
    canvas.At(2, 0) = {0.5f, 0.5f, 0.5f};
    RGB shadow{0.1f, 0.0f, 0.2f}, highlight{1.0f, 0.9f, 0.6f};
    // Black must map to the shadow colour and white to the highlight. Mid-grey's red of 0.55 is
    // halfway between 0.1 and 1.0, so a contrast of 1.6 leaves 0.5 where it is.
    Duotone(&canvas, shadow, highlight, 1.6f);
    EXPECT_NEAR(canvas.At(0, 0).b, 0.2f, 1e-5f);
    EXPECT_NEAR(canvas.At(1, 0).g, 0.9f, 1e-5f);
    EXPECT_NEAR(canvas.At(2, 0).r, 0.55f, 1e-3f);  // contrast keeps the middle
}

TEST(PaintLooks, VignetteScanLinesAndGrainChangeOnlyWhatTheyShould) {
    CANVAS canvas(101, 81, RGB{0.5f, 0.5f, 0.5f});
    // Pixel (50, 40) is the exact centre of a 101 × 81 canvas, where the vignette must change
    // nothing.
    Vignette(&canvas, 0.8f, 0.3f);
    EXPECT_NEAR(canvas.At(50, 40).r, 0.5f, 1e-4f);
    EXPECT_LT(canvas.At(0, 0).r, 0.15f);
    EXPECT_LT(canvas.At(0, 0).r, canvas.At(20, 20).r);

    CANVAS lines(4, 8, RGB{1, 1, 1});
    ScanLines(&lines, 3, 0.5f, 1);
    // Only rows where (y + 1) % 3 == 0, that is rows 2 and 5, are halved.
    for (int y = 0; y < 8; ++y) EXPECT_FLOAT_EQ(lines.At(2, y).r, (y + 1) % 3 == 0 ? 0.5f : 1.0f) << y;

    CANVAS a(64, 64, RGB{0.5f, 0.5f, 0.5f}), b = a, c = a;
    FilmGrain(&a, 0.05f, 11);
    FilmGrain(&b, 0.05f, 11);
    FilmGrain(&c, 0.05f, 12);
    // The same seed must give identical grain, and a different seed must give different grain.
    EXPECT_EQ(TotalRed(a), TotalRed(b));
    EXPECT_NE(a.At(10, 10).r, c.At(10, 10).r);
    EXPECT_NEAR(TotalRed(a) / (64 * 64), 0.5f, 0.01f);  // grain adds no light on average
}

TEST(PaintLooks, ApplyLookOnARasterKeepsItsSizeAndAlpha) {
    RASTER raster(8, 6, 4);
    // The cast wraps i × 7 into a byte, so every byte has a known value, alpha included.
    for (size_t i = 0; i < raster.pixels.size(); ++i) raster.pixels[i] = (uint8_t)(i * 7);
    LOOK look;
    look.duotone = true;
    look.duotoneShadow = {0.2f, 0.1f, 0.0f};
    look.grain = 0.03f;
    look.vignette = 0.5f;
    ApplyLook(&raster, look);
    ASSERT_EQ(raster.width, 8);
    ASSERT_EQ(raster.height, 6);
    ASSERT_EQ(raster.channels, 4);
    // Every fourth byte from index 3 is alpha, and the look must leave each one as it was.
    for (size_t i = 3; i < raster.pixels.size(); i += 4) EXPECT_EQ(raster.pixels[i], (uint8_t)(i * 7));
}
}  // namespace
