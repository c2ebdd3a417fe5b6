// Tiled pictures: how LoadSprite cuts a picture into tile textures, and what
// DrawSprite puts on a 640 x 480 headless frame in each mode.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "image/sprite.h"
#include "tests/image/image_fixtures.h"
#include "tests/support/fatal_catcher.h"
#include "tests/support/headless_engine.h"

namespace {
typedef std::vector<uint8_t> BYTES;
// Frame coordinates (x, y) to sample after a draw.
typedef std::vector<std::pair<int, int>> POINTS;

// Every test gets the shared headless GL engine this way, with fatal errors caught by the support
// code before any engine call.
GLMAIN* Engine() {
    GLMAIN* engine = HeadlessEngine();
    CatchFatalErrors();
    return engine;
}

// Every pixel tells where it is, so a misplaced copy shows.
PICTURE Positional(int width, int height, int bytesPerPixel) {
    PICTURE picture(width, height, bytesPerPixel);
    // Red is x modulo 251 and green is y modulo 251. Blue adds 16 for each 251 columns and 1 for
    // each 251 rows, so pixels beyond 251 stay distinct: (300, 10) is {49, 10, 17}. Alpha follows
    // x.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.Set(x, y, {x % 251, y % 251, 1 + (x / 251) * 16 + (y / 251), (x * 3 + 7) & 255});
    return picture;
}

// Texel (x, y) of a 256 x 256 tile texture.
PIXEL Texel(int32_t texture, int x, int y, int bytesPerPixel) {
    // Reads back the whole of level 0 as a 256 x 256 texture, so it assumes every tile texture has
    // that size, whatever the size of the tile's part of the picture.
    BYTES texels(256 * 256 * bytesPerPixel);
    glBindTexture(GL_TEXTURE_2D, (GLuint)texture);
    // Alignment 1 keeps the readback rows tightly packed, which matches the index arithmetic
    // below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, bytesPerPixel == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                  texels.data());
    const uint8_t* t = &texels[((size_t)y * 256 + x) * bytesPerPixel];
    // Three-byte texels report alpha 255, so they compare with opaque pixels.
    return {t[0], t[1], t[2], bytesPerPixel == 4 ? t[3] : 255};
}

// Exact match on all four channels, with none of the tolerance Near allows.
bool Same(PIXEL a, PIXEL b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Writes the picture as a TGA scratch file and loads it with no mask; the caller deletes the
// sprite.
SPRITE2D* LoadPicture(const std::string& name, const PICTURE& picture) {
    std::string path = WriteTga(name, picture);
    return Engine()->LoadSprite(path.c_str(), nullptr, nullptr);
}

// ---- cutting --------------------------------------------------------------------

struct TileExpectation {
    int width, height;
    int padding;  // what fills the texture beyond the picture's part
};

struct TilingCase {
    int width, height;
    int columns, rows;
    std::vector<TileExpectation> tiles;
};

// Checks one tile texture: its corners hold the picture's pixels, and the texel
// just beyond the picture's part (if there is one) holds the padding.
void CheckTile(const PICTURE& picture, const SPRITETILE& tile, int left, int top, int padding) {
    int bpp = picture.bytesPerPixel;
    // The texture's first texel must be the picture pixel at the tile's left and top. The texel at
    // the far corner of the tile's part must be the pixel at left + width - 1, top + height - 1.
    EXPECT_TRUE(Same(Texel(tile.texture, 0, 0, bpp), picture.At(left, top)));
    EXPECT_TRUE(Same(Texel(tile.texture, tile.width - 1, tile.height - 1, bpp),
                     picture.At(left + tile.width - 1, top + tile.height - 1)));
    // For a 3-byte tile the padding's alpha is compared as 255.
    PIXEL pad = {padding, padding, padding, bpp == 4 ? padding : 255};
    // A full 256 side has no texel beyond it, so the padding is checked only along sides shorter
    // than the texture.
    if (tile.width < 256) {
        EXPECT_TRUE(Same(Texel(tile.texture, tile.width, 0, bpp), pad));
    }
    if (tile.height < 256) {
        EXPECT_TRUE(Same(Texel(tile.texture, 0, tile.height, bpp), pad));
    }
}

TEST(LoadSprite, CutsPicturesIntoPaddedTiles) {
    // Each side splits into 256-pixel tiles plus a remainder: 300 wide gives 256 and 44, and 640 x
    // 480 gives columns of 256, 256 and 128 and rows of 256 and 224.
    const TilingCase cases[] = {
        {100, 50, 1, 1, {{100, 50, 0}}},
        {256, 256, 1, 1, {{256, 256, 0}}},
        {300, 100, 2, 1, {{256, 100, 255}, {44, 100, 0}}},
        {100, 300, 1, 2, {{100, 256, 255}, {100, 44, 0}}},
        {640, 480, 3, 2,
         {{256, 256, 255}, {256, 256, 255}, {128, 256, 255},
          {256, 224, 255}, {256, 224, 255}, {128, 224, 0}}},
    };
    for (const TilingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        PICTURE picture = Positional(c.width, c.height, 3);
        SPRITE2D* sprite = LoadPicture("tiles.tga", picture);
        EXPECT_EQ(sprite->m_Width, c.width);
        EXPECT_EQ(sprite->m_Height, c.height);
        EXPECT_EQ(sprite->m_Columns, c.columns);
        EXPECT_EQ(sprite->m_Rows, c.rows);
        // No mask path was given, so no mask is expected.
        EXPECT_FALSE(sprite->m_HasMask);
        ASSERT_EQ(sprite->m_Tiles.size(), c.tiles.size());
        for (size_t i = 0; i < c.tiles.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "tile " << i);
            const SPRITETILE& tile = sprite->m_Tiles[i];
            EXPECT_EQ(tile.width, c.tiles[i].width);
            EXPECT_EQ(tile.height, c.tiles[i].height);
            // Tiles run row by row. In the 640 x 480 case, tile 5 is column 2, row 1, at left 512
            // and top 256, covering 640 - 512 = 128 by 480 - 256 = 224 pixels.
            int left = 256 * (int)(i % c.columns), top = 256 * (int)(i / c.columns);
            CheckTile(picture, tile, left, top, c.tiles[i].padding);
        }
        delete sprite;
    }
}

TEST(LoadSprite, KeepsTheAlphaOfFourBytePictures) {
    PICTURE picture = Positional(100, 50, 4);
    SPRITE2D* sprite = LoadPicture("alpha.tga", picture);
    ASSERT_EQ(sprite->m_Tiles.size(), 1u);
    CheckTile(picture, sprite->m_Tiles[0], 0, 0, 0);
    // An interior texel checks all four channels, so the alpha (31 * 3 + 7) & 255 = 100 must
    // survive the upload.
    EXPECT_TRUE(Same(Texel(sprite->m_Tiles[0].texture, 31, 17, 4), picture.At(31, 17)));
    delete sprite;
}

// 32 columns of five rows, the last one line high: more tiles than the demo's
// pictures need, within the largest side a picture may have.
TEST(LoadSprite, SizesTheGridForPicturesOfMoreThan128Tiles) {
    // 8192 x 1025 pixels gives 32 full columns, four full rows plus one row of height 1, and 160
    // tiles in all.
    PICTURE picture = Positional(32 * 256, 4 * 256 + 1, 3);
    SPRITE2D* sprite = LoadPicture("wide.tga", picture);
    EXPECT_EQ(sprite->m_Columns, 32);
    EXPECT_EQ(sprite->m_Rows, 5);
    ASSERT_EQ(sprite->m_Tiles.size(), 160u);
    EXPECT_EQ(sprite->m_Tiles[159].width, 256);
    EXPECT_EQ(sprite->m_Tiles[159].height, 1);
    // Tile 159 is row 4, column 31, so its part starts at left 31 * 256 = 7936 and top 4 * 256 =
    // 1024.
    CheckTile(picture, sprite->m_Tiles[159], 31 * 256, 4 * 256, 255);
    delete sprite;
}

TEST(LoadSprite, CutsTheMaskIntoItsOwnGrid) {
    Engine();
    // The mask is white except for one marked pixel at the far corner, so the check shows that the
    // mask tiles hold the mask and not the picture.
    PICTURE picture = Positional(300, 20, 3), mask(300, 20, 3);
    mask.Fill({255, 255, 255, 255});
    mask.Set(299, 19, {1, 2, 3, 255});
    std::string picturePath = WriteTga("masked.tga", picture);
    std::string maskPath = WriteTga("masked_mask.tga", mask);
    SPRITE2D* sprite = Engine()->LoadSprite(picturePath.c_str(), maskPath.c_str(), nullptr);
    EXPECT_TRUE(sprite->m_HasMask);
    // A 300-wide mask cuts into the same two columns as the picture.
    ASSERT_EQ(sprite->m_MaskTiles.size(), 2u);
    // Pixel (299, 19) falls in column 1, at x 299 - 256 = 43 and row 19.
    EXPECT_TRUE(Same(Texel(sprite->m_MaskTiles[1].texture, 43, 19, 3), mask.At(299, 19)));
    EXPECT_TRUE(Same(Texel(sprite->m_Tiles[1].texture, 43, 19, 3), picture.At(299, 19)));
    delete sprite;
}

TEST(LoadSprite, EndsInItsErrorsWithTheOffendingName) {
    GLMAIN* engine = Engine();
    std::string picture = WriteTga("ten.tga", Positional(10, 10, 3));
    std::string smaller = WriteTga("nine.tga", Positional(9, 10, 3));
    std::string text = ScratchPath("text.tga");
    WriteBytes(text, BYTES{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
    std::string message;

    // A null picture name ends in 4101; its text is not checked.
    EXPECT_FATAL_TEXT(engine->LoadSprite(nullptr, nullptr, nullptr), 4101, message);
    // A file that is not a picture ends in 4100 whether it is the picture or the mask, and the
    // message names that file after two spaces.
    EXPECT_FATAL_TEXT(engine->LoadSprite(text.c_str(), nullptr, nullptr), 4100, message);
    EXPECT_EQ(message, "[2D_SPRITE::LoadFile] Can't load sprite:  " + text);
    EXPECT_FATAL_TEXT(engine->LoadSprite(picture.c_str(), text.c_str(), nullptr), 4100, message);
    EXPECT_EQ(message, "[2D_SPRITE::LoadFile] Can't load sprite:  " + text);
    // A 9 x 10 mask against a 10 x 10 picture ends in 4102, and the message names the mask.
    EXPECT_FATAL_TEXT(engine->LoadSprite(picture.c_str(), smaller.c_str(), nullptr), 4102,
                      message);
    EXPECT_EQ(message, "[SYSMAIN::LoadSprite] Bad mask size of sprite: " + smaller);
}

// ---- drawing --------------------------------------------------------------------

const PIXEL kBlack = {0, 0, 0, 255}, kRed = {255, 0, 0, 255};

void ClearFrame(float r, float g, float b) {
    // The depth buffer is cleared too. The clear alpha plays no part in the checks, because
    // FramePixel reports alpha as 255.
    glClearColor(r, g, b, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);  // the mask pass draws with whatever colour is current
}

// The frame's alpha is replaced by 255 so results compare with opaque colours, whatever alpha was
// cleared.
PIXEL FramePixel(int x, int y) {
    Rgba p = ReadPixel(x, y);
    return {p.r, p.g, p.b, 255};
}

// A one-colour picture of the given size, loaded as a sprite without a mask.
SPRITE2D* SolidSprite(const std::string& name, int width, int height, PIXEL colour) {
    PICTURE picture(width, height, 3);
    picture.Fill(colour);
    return LoadPicture(name, picture);
}

// Called after each draw: DrawSprite must leave blending off and depth testing on, even when the
// mode test turned depth testing off and blending on before drawing.
void ExpectStateAfterDraw() {
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

TEST(DrawSprite, PlainPictureAtTheOriginCoversExactlyItsPixels) {
    GLMAIN* engine = Engine();
    SPRITE2D* red = SolidSprite("red.tga", 100, 50, kRed);
    ClearFrame(0, 0, 0);
    engine->m_SpriteDrawer->DrawSprite(red, 0, 0, SPRITE_PLAIN);
    // The 100 x 50 picture at (0, 0) fills exactly x 0 to 99 and y 0 to 49; the first pixel past
    // each edge stays black.
    for (auto xy : POINTS{{0, 0}, {99, 0}, {0, 49}, {99, 49}, {50, 25}})
        EXPECT_TRUE(Same(FramePixel(xy.first, xy.second), kRed)) << xy.first << ", " << xy.second;
    for (auto xy : POINTS{{100, 0}, {0, 50}, {100, 50}, {300, 300}})
        EXPECT_TRUE(Same(FramePixel(xy.first, xy.second), kBlack)) << xy.first << ", " << xy.second;
    ExpectStateAfterDraw();
    delete red;
}

// Scale 2 about the centre: the 100 x 50 picture at (100, 100) covers
// (50, 75) to (249, 174).
TEST(DrawSprite, ScaleGrowsThePictureAboutItsCentre) {
    GLMAIN* engine = Engine();
    SPRITE2D* red = SolidSprite("red2.tga", 100, 50, kRed);
    // With both scales at 2, the centre is (100 + 50, 100 + 25) = (150, 125) and the half-size
    // grows to 100 x 50.
    red->m_ScaleX = red->m_ScaleY = 2;
    ClearFrame(0, 0, 0);
    engine->m_SpriteDrawer->DrawSprite(red, 100, 100, SPRITE_PLAIN);
    // Inside, red need only exceed 100; outside, the first pixel past each edge must be exactly
    // black.
    for (auto xy : POINTS{{50, 75}, {249, 75}, {50, 174}, {249, 174}, {150, 125}})
        EXPECT_GT(FramePixel(xy.first, xy.second).r, 100) << xy.first << ", " << xy.second;
    for (auto xy : POINTS{{49, 100}, {150, 74}, {250, 100}, {150, 175}})
        EXPECT_TRUE(Same(FramePixel(xy.first, xy.second), kBlack)) << xy.first << ", " << xy.second;
    delete red;
}

struct ModeCase {
    const char* what;
    int32_t mode;
    bool blendingBefore;
    PIXEL expected;  // red drawn over a green frame
};

TEST(DrawSprite, ModesBlendAsSetAndLeaveBlendingOffAndDepthTestOn) {
    GLMAIN* engine = Engine();
    SPRITE2D* red = SolidSprite("red3.tga", 64, 64, kRed);
    // On a green frame, red that replaces gives {255, 0, 0} and red that is added gives {255, 255,
    // 0}. Plain mode with blending already on comes out additive, and mode 7 draws as plain.
    const ModeCase cases[] = {
        {"plain replaces the frame", SPRITE_PLAIN, false, {255, 0, 0, 255}},
        {"additive adds to the frame", SPRITE_ADDITIVE, false, {255, 255, 0, 255}},
        {"plain with blending already on adds", SPRITE_PLAIN, true, {255, 255, 0, 255}},
        {"an unknown mode is plain", 7, false, {255, 0, 0, 255}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFrame(0, 1, 0);
        // A blend function other than GL_ONE, GL_ONE is set and depth testing is turned off first,
        // so the checks after the draw show what DrawSprite itself leaves behind.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        if (c.blendingBefore) glEnable(GL_BLEND);
        engine->m_SpriteDrawer->DrawSprite(red, 0, 0, c.mode);
        EXPECT_TRUE(Same(FramePixel(32, 32), c.expected));
        // (100, 32) lies outside the 64 x 64 picture and must stay green.
        EXPECT_TRUE(Same(FramePixel(100, 32), {0, 255, 0, 255}));
        ExpectStateAfterDraw();
        GLint source = 0, destination = 0;
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        // Every case, plain included, leaves the blend function at GL_ONE, GL_ONE.
        EXPECT_EQ(source, GL_ONE);
        EXPECT_EQ(destination, GL_ONE);
    }
    delete red;
}

TEST(DrawSprite, ColourTintsThePicture) {
    GLMAIN* engine = Engine();
    SPRITE2D* red = SolidSprite("red4.tga", 64, 64, kRed);
    // A red factor of 0.5 halves the red channel: 255 * 0.5 is about 128, within a tolerance of 2.
    red->m_Colour[0] = 0.5f;
    ClearFrame(0, 0, 0);
    engine->m_SpriteDrawer->DrawSprite(red, 0, 0, SPRITE_PLAIN);
    EXPECT_TRUE(Near(FramePixel(32, 32), {128, 0, 0, 255}, 2));
    delete red;
}

// The mask multiplies the frame, then the picture is added: a grey frame under
// a blue picture with a white-left, black-right mask.
TEST(DrawSprite, MaskedModeMultipliesByTheMaskThenAdds) {
    GLMAIN* engine = Engine();
    PICTURE blue(100, 50, 3), mask(100, 50, 3);
    blue.Fill({0, 0, 255, 255});
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) mask.Set(x, y, x < 50 ? PIXEL{255, 255, 255, 255} : kBlack);
    std::string picturePath = WriteTga("blue.tga", blue), maskPath = WriteTga("half.tga", mask);
    SPRITE2D* sprite = engine->LoadSprite(picturePath.c_str(), maskPath.c_str(), nullptr);
    // A 0.5 grey frame reads as about 128 in each channel.
    ClearFrame(0.5f, 0.5f, 0.5f);
    engine->m_SpriteDrawer->DrawSprite(sprite, 0, 0, SPRITE_MASKED);
    // On the left half, the white mask keeps the frame at 128 and blue is then added, giving {128,
    // 128, 255}. On the right half, the black mask zeroes the frame, leaving {0, 0, 255}. At x
    // 150, outside the picture, the grey stays.
    EXPECT_TRUE(Near(FramePixel(20, 20), {128, 128, 255, 255}, 2));
    EXPECT_TRUE(Near(FramePixel(80, 20), {0, 0, 255, 255}, 2));
    EXPECT_TRUE(Near(FramePixel(150, 20), {128, 128, 128, 255}, 2));
    ExpectStateAfterDraw();
    delete sprite;
}

TEST(DrawSprite, MaskedModeWithoutMaskEndsIn4103) {
    GLMAIN* engine = Engine();
    std::string path = WriteTga("unmasked.tga", Positional(8, 8, 3));
    SPRITE2D* sprite = engine->LoadSprite(path.c_str(), nullptr, nullptr);
    std::string message;
    // SPRITE_MASKED on a sprite loaded without a mask ends in 4103, with the sprite's path in the
    // message.
    EXPECT_FATAL_TEXT(engine->m_SpriteDrawer->DrawSprite(sprite, 0, 0, SPRITE_MASKED), 4103,
                      message);
    EXPECT_EQ(message, "[2DSPRITE::DrawSprite] No mask for sprite: " + path);
    delete sprite;
}
}  // namespace
