// Textures: names and sizes the engine takes, members that decode through the
// engine's own decoders, patterns that tile, noise that repeats at its period,
// random numbers in range and repeatable.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <cmath>
#include <functional>
#include <memory>

#include "image/image.h"
#include "tests/image/image_fixtures.h"
#include "tools/content/noise/noise.h"
#include "tools/content/textures/patterns.h"

namespace {
// Each table row pairs an input with whether it is accepted. Names pass only as a base of one to
// eight capitals, digits or underscores, then ".JPG" or ".TGA" in capitals. Sizes pass only when
// both sides are powers of two from 1 to 256, so 512 x 256, 0 x 64 and 256 x 384 fail.
TEST(Textures, NamesAreEightThreeCapitalsAndSizesPowersOfTwo) {
    const struct {
        const char* name;
        bool ok;
    } names[] = {{"CTWALL1.JPG", true}, {"A_B.TGA", true},       {"NT12345.JPG", true},
                 {"ctwall.jpg", false}, {"TOOLONGNAME.JPG", false}, {"WALL.PNG", false},
                 {"WALL.JPEG", false},  {"WALL", false},         {".JPG", false},
                 {"WA LL.JPG", false},  {"WALL.JPG.JPG", false}};
    for (const auto& c : names) EXPECT_EQ(IsTextureName(c.name), c.ok) << c.name;
    const struct {
        int w, h;
        bool ok;
    } sizes[] = {{256, 256, true}, {64, 32, true},   {1, 256, true},  {512, 256, false},
                 {100, 64, false}, {0, 64, false},   {256, 384, false}};
    for (const auto& c : sizes) EXPECT_EQ(IsTextureSize(c.w, c.h), c.ok) << c.w << " x " << c.h;
}

// The Add functions do not return an error for a bad name or size. They abort with a message
// naming the broken rule, and the test matches part of that message.
TEST(TexturesDeathTest, ABadNameOrSizeIsAGeneratorBug) {
    CONTENTSET set;
    EXPECT_DEATH(AddJpegTexture(&set, "wall.jpg", CANVAS(64, 64)), "8.3 names in capitals");
    EXPECT_DEATH(AddTgaTexture(&set, "WALL.TGA", CANVAS(300, 64)), "powers of two");
}

// Dereferences Find's result without a check, so the name must already be in the set. The view is
// built over the local vector, which lives until the loader returns; the caller takes ownership of
// the image and checks it for null.
std::unique_ptr<IMAGE> Decode(const CONTENTSET& set, const char* name, bool jpeg) {
    std::vector<uint8_t> bytes = *set.Find(name);
    FILEBUFFER view = ViewOf(bytes);
    return std::unique_ptr<IMAGE>(jpeg ? IMAGE::LoadJPG(&view, name) : IMAGE::LoadTGA(&view, name));
}

TEST(Textures, MembersDecodeThroughTheEngineWithTheirTopRowFirst) {
    CANVAS canvas(64, 32);
    // v above 0.5 paints orange. The test then expects orange at image row 2 and blue at row 29,
    // which holds only if each decoder puts the top row first; a row-flipping decoder would swap
    // them.
    canvas.Paint([](float, float v) { return v > 0.5f ? Hex(0xFF8000) : Hex(0x0040FF); });  // orange above
    CONTENTSET set;
    AddJpegTexture(&set, "TEST.JPG", canvas);
    AddTgaTexture(&set, "TEST.TGA", canvas);
    for (bool jpeg : {true, false}) {
        SCOPED_TRACE(jpeg ? "JPEG" : "TGA");
        std::unique_ptr<IMAGE> image = Decode(set, jpeg ? "TEST.JPG" : "TEST.TGA", jpeg);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->m_Width, 64);
        EXPECT_EQ(image->m_Height, 32);
        // Rows 2 and 29 sit well away from the colour edge at row 16, so JPEG ringing near that
        // edge stays out of the samples; the tolerance of 8 covers lossy rounding.
        PIXEL top = PixelOf(*image, 10, 2), bottom = PixelOf(*image, 10, 29);
        EXPECT_NEAR(top.r, 255, 8);
        EXPECT_NEAR(top.b, 0, 8);
        EXPECT_NEAR(bottom.b, 255, 8);
    }
}

// The seam across the wrap (last column against the first, last row against
// the first) is no harsher than the harshest seam between neighbours inside:
// a texture that does not tile shows a seam like no other.
void ExpectTiles(const CANVAS& c) {
    // The seam measure is the sum of the absolute differences of the three channels.
    auto diff = [](const COLOUR& a, const COLOUR& b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
    };
    int w = c.Width(), h = c.Height();
    double harshest = 0, wrap = 0;
    for (int x = 0; x < w; ++x) {
        double seam = 0;
        // At x = w - 1 this reads column w, so Pixel must wrap coordinates back to column 0; that
        // pair is the seam across the wrap.
        for (int y = 0; y < h; ++y) seam += diff(c.Pixel(x, y), c.Pixel(x + 1, y));
        if (x + 1 < w) harshest = std::max(harshest, seam); else wrap = seam;
    }
    // The 1e-3 lets a flat canvas pass: there harshest and wrap are both 0.
    EXPECT_LE(wrap, 1.25 * harshest + 1e-3) << "the left and right edges do not meet";
    // Only harshest needs resetting; the second loop assigns wrap again at its last row.
    harshest = 0;
    for (int y = 0; y < h; ++y) {
        double seam = 0;
        for (int x = 0; x < w; ++x) seam += diff(c.Pixel(x, y), c.Pixel(x, y + 1));
        if (y + 1 < h) harshest = std::max(harshest, seam); else wrap = seam;
    }
    EXPECT_LE(wrap, 1.25 * harshest + 1e-3) << "the top and bottom edges do not meet";
}

TEST(Textures, ReadyMadeTexturesTile) {
    const struct {
        const char* name;
        std::function<CANVAS()> make;
    } cases[] = {
        {"noise", [] { return NoiseTexture(64, 64, Hex(0x000000), Hex(0xFFFFFF), 4, 5, 1); }},
        {"facade", [] { return Facade(FACADESTYLE()); }},
        {"facade at night",
         [] {
             FACADESTYLE night;
             // Lit windows and a darker facade in one style, a second mix of its settings to tile.
             night.glow = 1, night.light = 0.2f;
             return Facade(night);
         }},
        {"bricks", [] { return Bricks(BRICKSTYLE()); }},
        {"metal", [] {
             METALSTYLE rusty;
             rusty.rust = 0.7f;
             return Metal(rusty);
         }},
        {"water", [] { return Water(WATERSTYLE()); }},
        {"skin", [] { return Skin(SKINSTYLE()); }},
        {"scales", [] { return Scales(SCALESTYLE()); }},
        {"terrain", [] { return Terrain(TERRAINSTYLE()); }},
        {"grime", [] {
             CANVAS c(64, 64, Hex(0x808080));
             Grime(&c, 0.6f, 3);
             return c;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectTiles(c.make());
    }
    // And the check sees a texture that does not tile.
    CANVAS ramp(64, 64);
    ramp.Paint([](float u, float) { return COLOUR{u, u, u}; });
    // Traps the failure the ramp must cause. "do not meet" matches the left-right message and the
    // top-bottom message alike.
    EXPECT_NONFATAL_FAILURE(ExpectTiles(ramp), "do not meet");
}

TEST(Textures, NoiseRepeatsAtItsPeriods) {
    // The odd steps of 0.37 and 0.41 keep the samples off the whole-number lattice. Gradient noise
    // is zero on that lattice and would match trivially there.
    for (float x = 0.1f; x < 4; x += 0.37f)
        for (float y = 0.2f; y < 4; y += 0.41f) {
            EXPECT_NEAR(GradientNoise2(x, y, 3, 4), GradientNoise2(x + 4, y, 3, 4), 1e-4f);
            EXPECT_NEAR(GradientNoise2(x, y, 3, 4, 2), GradientNoise2(x, y + 2, 3, 4, 2), 1e-4f);
            EXPECT_NEAR(ValueNoise2(x, y, 3, 4), ValueNoise2(x + 4, y + 4, 3, 4), 1e-4f);
            EXPECT_NEAR(Fbm2(x, y, 5, 3, 4), Fbm2(x + 4, y - 4, 5, 3, 4), 1e-4f);
            EXPECT_NEAR(Ridged2(x, y, 3, 3, 4), Ridged2(x + 8, y, 3, 3, 4), 1e-4f);
            EXPECT_NEAR(CellNoise2(x, y, 3, 4).nearest, CellNoise2(x + 4, y, 3, 4).nearest, 1e-4f);
            // Without a period argument, Fbm2 must still stay within plus or minus 1.2.
            EXPECT_LE(std::fabs(Fbm2(x, y, 5, 3)), 1.2f);
        }
}

TEST(Textures, RandomStreamsStayInRangeAndRepeat) {
    RANDOM a(7), b(7), c(8);
    int differ = 0;
    for (int i = 0; i < 10000; ++i) {
        float u = a.Uniform();
        EXPECT_GE(u, 0);
        EXPECT_LT(u, 1);
        // b makes the same calls as a, in the same order: Uniform, Int, then Next. This keeps the
        // two streams in step, so each Uniform must match exactly.
        EXPECT_EQ(u, b.Uniform());
        int n = a.Int(6);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 6);
        b.Int(6);
        differ += a.Next() != c.Next();
        b.Next();
    }
    // Seeds 7 and 8 must give different streams. Up to 100 chance equal draws out of 10,000 are
    // allowed.
    EXPECT_GT(differ, 9900);
}
}  // namespace
