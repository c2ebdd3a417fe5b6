// The texture cache and GL texture creation, read back from a headless context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "image/texture_manager.h"
#include "tests/image/image_fixtures.h"
#include "tests/support/fatal_catcher.h"
#include "tests/support/headless_engine.h"

namespace {
typedef std::vector<uint8_t> BYTES;

// The same shared headless engine and fatal-error catching as the sprite tests.
GLMAIN* Engine() {
    GLMAIN* engine = HeadlessEngine();
    CatchFatalErrors();
    return engine;
}

// Every pixel is {10, 20, 30}; returns the file's path.
std::string SolidTga(const std::string& name, int width, int height) {
    PICTURE picture(width, height, 3);
    picture.Fill({10, 20, 30, 255});
    return WriteTga(name, picture);
}

GLint LevelWidth(GLuint texture, int level) {
    // Starts at -1 until GL writes a value. GL reports width 0 for a level that was never
    // specified, which the chain tests use to find where a chain ends.
    GLint width = -1;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    return width;
}

GLint LevelHeight(GLuint texture, int level) {
    GLint height = -1;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    return height;
}

GLint Parameter(GLuint texture, GLenum name) {
    GLint value = -1;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// Sized from the level's own width and height. Pack alignment 1 leaves no padding between rows, so
// that size is exact.
BYTES LevelPixels(GLuint texture, int level, GLenum format, int bytesPerPixel) {
    BYTES pixels((size_t)LevelWidth(texture, level) * LevelHeight(texture, level) *
                 bytesPerPixel);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Counts entries by walking the singly linked list from m_Head through next.
int CacheLength(const TEXTUREMANAGER& manager) {
    int length = 0;
    for (TEXTUREENTRY* entry = manager.m_Head; entry; entry = entry->next) ++length;
    return length;
}

// The engine forwards to its manager; a second load in other letter case is a
// hit that fills nothing and counts a second reference.
TEST(TextureCache, SharesOneTextureAcrossLetterCase) {
    GLMAIN* engine = Engine();
    std::string path = SolidTga("Shared.tga", 4, 2);
    TEXTUREINFO first;
    // 0x55 marks every byte, so any field LoadTexture does not write keeps 0x55; reserved staying
    // 0x55555555 shows it is untouched.
    memset(&first, 0x55, sizeof first);
    int32_t texture = engine->LoadTexture(path.c_str(), nullptr, &first, 0);
    EXPECT_TRUE(glIsTexture((GLuint)texture));
    EXPECT_EQ(first.width, 4);
    EXPECT_EQ(first.height, 2);
    EXPECT_EQ(first.bytesPerPixel, 3);
    EXPECT_EQ(first.texture, texture);
    EXPECT_EQ(first.reserved, 0x55555555);

    // Replaces the last 10 characters, "Shared.tga", with the same name in other letter case, in
    // the same directory.
    std::string otherCase = path.substr(0, path.size() - 10) + "sHARED.TGA";
    TEXTUREINFO second;
    memset(&second, 0x77, sizeof second);
    // The hit returns the first texture even though the archive name does not exist and mipmaps
    // are asked for.
    EXPECT_EQ(engine->LoadTexture(otherCase.c_str(), "no such archive", &second, 1), texture);
    TEXTUREINFO untouched;
    memset(&untouched, 0x77, sizeof untouched);
    // Every byte of the second record is still 0x77, so a hit writes nothing to the info.
    EXPECT_EQ(memcmp(&second, &untouched, sizeof second), 0);
    TEXTUREENTRY* head = engine->m_TextureManager->m_Head;
    // The entry keeps the first load's spelling and its mipmaps value of 0.
    EXPECT_STREQ(head->name, path.c_str());
    EXPECT_EQ(head->references, 2);
    EXPECT_EQ(head->mipmaps, 0);
}

TEST(TextureCache, DeletesTheTextureWithItsLastReference) {
    Engine();
    GLTEXTUREMANAGER manager;
    std::string path = SolidTga("released.tga", 2, 2);
    TEXTUREINFO info;
    int32_t texture = manager.LoadTexture(path.c_str(), nullptr, &info, 0);
    // Two loads of one path give one entry with two references.
    manager.LoadTexture(path.c_str(), nullptr, &info, 0);
    manager.ReleaseTexture(texture);
    // The first release only drops the count; the GL texture stays.
    EXPECT_TRUE(glIsTexture((GLuint)texture));
    ASSERT_EQ(CacheLength(manager), 1);
    EXPECT_EQ(manager.m_Head->references, 1);
    manager.ReleaseTexture(texture);
    // The last release deletes the GL texture and leaves the list empty.
    EXPECT_FALSE(glIsTexture((GLuint)texture));
    EXPECT_EQ(manager.m_Head, nullptr);
}

TEST(TextureCache, UnlinksAReleasedEntryFromBetweenOthers) {
    Engine();
    GLTEXTUREMANAGER manager;
    TEXTUREINFO info;
    std::string a = SolidTga("a.tga", 1, 1), b = SolidTga("b.tga", 1, 1),
                c = SolidTga("c.tga", 1, 1);
    int32_t textureA = manager.LoadTexture(a.c_str(), nullptr, &info, 0);
    int32_t textureB = manager.LoadTexture(b.c_str(), nullptr, &info, 0);
    int32_t textureC = manager.LoadTexture(c.c_str(), nullptr, &info, 0);
    // With C, B and A in the list, releasing B links C straight to A and leaves both of their
    // textures alive.
    manager.ReleaseTexture(textureB);
    ASSERT_EQ(CacheLength(manager), 2);
    EXPECT_EQ(manager.m_Head->texture, textureC);  // newest first
    EXPECT_EQ(manager.m_Head->next->texture, textureA);
    EXPECT_TRUE(glIsTexture((GLuint)textureA));
    EXPECT_TRUE(glIsTexture((GLuint)textureC));
}

TEST(TextureCache, NullNameAndUnknownHandleChangeNothing) {
    Engine();
    GLTEXTUREMANAGER manager;
    TEXTUREINFO info;
    std::string path = SolidTga("kept.tga", 1, 1);
    int32_t texture = manager.LoadTexture(path.c_str(), nullptr, &info, 0);
    // A null name gives -1 and adds no entry.
    EXPECT_EQ(manager.LoadTexture(nullptr, nullptr, &info, 0), -1);
    // A handle that no entry holds is ignored: the existing entry's count and texture stay as they
    // were.
    manager.ReleaseTexture(texture + 1000);
    ASSERT_EQ(CacheLength(manager), 1);
    EXPECT_EQ(manager.m_Head->references, 1);
    EXPECT_TRUE(glIsTexture((GLuint)texture));
}

TEST(TextureCache, UnrecognisedPictureEndsIn4096WithItsName) {
    Engine();
    GLTEXTUREMANAGER manager;
    std::string path = ScratchPath("notes.txt");
    WriteBytes(path, BYTES{'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'});
    TEXTUREINFO info;
    std::string text;
    // Text that no loader recognises ends in 4096, with two spaces before the path in the message,
    // and no entry is left behind.
    EXPECT_FATAL_TEXT(manager.LoadTexture(path.c_str(), nullptr, &info, 0), 4096, text);
    EXPECT_EQ(text, "[TEXTUREMANAGER::LoadTexture] Can't load texture:  " + path);
    EXPECT_EQ(manager.m_Head, nullptr);
}

TEST(TextureCreation, WithoutMipmapsHasOneLinearRepeatingLevel) {
    Engine();
    GLTEXTUREMANAGER manager;
    TEXTUREINFO info;
    std::string path = SolidTga("single.tga", 8, 8);
    // With mipmaps 0 only level 0 exists, so level 1 reads as width 0.
    GLuint texture = (GLuint)manager.LoadTexture(path.c_str(), nullptr, &info, 0);
    EXPECT_EQ(LevelWidth(texture, 0), 8);
    EXPECT_EQ(LevelWidth(texture, 1), 0);
    EXPECT_EQ(Parameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(Parameter(texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(Parameter(texture, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(Parameter(texture, GL_TEXTURE_WRAP_T), GL_REPEAT);
    // The first byte is the fill's red value, 10.
    EXPECT_EQ(LevelPixels(texture, 0, GL_RGB, 3)[0], 10);
}

// 256 x 256 gets levels 1 to 8; level 1 pixel (0, 0) is the rounded-down mean
// of level-0 pixels (0, 0), (1, 0), (0, 1) and (1, 1).
TEST(TextureCreation, MipmapChainOfA256PictureIsBoxFiltered) {
    Engine();
    GLTEXTUREMANAGER manager;
    PICTURE picture(256, 256, 3);
    picture.Fill({200, 100, 50, 255});
    picture.Set(0, 0, {0, 1, 2, 255});
    picture.Set(1, 0, {1, 1, 3, 255});
    picture.Set(0, 1, {0, 1, 3, 255});
    picture.Set(1, 1, {0, 0, 3, 255});
    std::string path = WriteTga("chain.tga", picture);
    TEXTUREINFO info;
    // Mipmaps 1 switch the min filter to GL_LINEAR_MIPMAP_LINEAR and build levels of width 256 >>
    // level for levels 0 to 8, with level 8 being 1 x 1.
    GLuint texture = (GLuint)manager.LoadTexture(path.c_str(), nullptr, &info, 1);
    EXPECT_EQ(Parameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    for (int level = 0; level <= 8; ++level) EXPECT_EQ(LevelWidth(texture, level), 256 >> level);
    EXPECT_EQ(LevelWidth(texture, 9), 0);
    BYTES level1 = LevelPixels(texture, 1, GL_RGB, 3);
    // Level 1 pixel (0, 0), rounding down: red (0+1+0+0)/4 = 0, green (1+1+1+0)/4 = 0, blue
    // (2+3+3+3)/4 = 2. Pixel (1, 0) averages four fill pixels, so it keeps {200, 100, 50}.
    EXPECT_EQ(BYTES(level1.begin(), level1.begin() + 3), (BYTES{0, 0, 2}));
    EXPECT_EQ(BYTES(level1.begin() + 3, level1.begin() + 6), (BYTES{200, 100, 50}));
    // Level 8 is one RGB pixel, 3 bytes.
    EXPECT_EQ(LevelPixels(texture, 8, GL_RGB, 3).size(), 3u);
}

struct ChainCase {
    const char* what;
    int width, height, bytesPerPixel;
    GLenum format;
    BYTES pixels;
    BYTES lastLevel;  // the 1 x 1 level
};

// Every level down to 1 x 1 is formed from pixels that exist and uploaded, for
// one-byte and non-square pictures too.
TEST(TextureCreation, NonSquareAndOneBytePicturesGetTheWholeChain) {
    Engine();
    GLTEXTUREMANAGER manager;
    const ChainCase cases[] = {
        {"one column, 1 byte", 1, 4, 1, GL_LUMINANCE, {10, 20, 30, 41}, {25}},
        {"8 x 2 RGBA", 8, 2, 4, GL_RGBA, BYTES(8 * 2 * 4, 60), {60, 60, 60, 60}},
        {"3 x 1 RGB", 3, 1, 3, GL_RGB, {0, 0, 0, 100, 100, 100, 250, 250, 250}, {50, 50, 50}},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.what);
        TEXTUREINFO info;
        // Called directly with mipmaps 1 and no picture argument.
        GLuint texture = (GLuint)manager.CreateTexture(c.pixels.data(), c.width, c.height,
                                                       c.bytesPerPixel, 1, &info, nullptr);
        int level = 0, width = c.width, height = c.height;
        // Each side halves, rounding down and stopping at 1, until both sides are 1: 1 x 4 goes to
        // 1 x 2 and then 1 x 1, while 3 x 1 goes straight to 1 x 1.
        while (width > 1 || height > 1) {
            EXPECT_EQ(LevelWidth(texture, level), width);
            EXPECT_EQ(LevelHeight(texture, level), height);
            width = width > 1 ? width / 2 : 1;
            height = height > 1 ? height / 2 : 1;
            ++level;
        }
        EXPECT_EQ(LevelWidth(texture, level), 1);
        EXPECT_EQ(LevelWidth(texture, level + 1), 0);
        // For 1 x 4, level 1 is 15 and 35, and level 2 is (15+15+35+35)/4 = 25. For 3 x 1, each
        // channel is (0+100+0+100)/4 = 50, with the third column dropped. The uniform 8 x 2 stays
        // 60.
        EXPECT_EQ(LevelPixels(texture, level, c.format, c.bytesPerPixel), c.lastLevel);
    }
}

// A tile's info record reports the picture it was cut from, not the tile.
TEST(TextureCreation, InfoReportsThePictureArgumentsSize) {
    Engine();
    GLTEXTUREMANAGER manager;
    BYTES tile(16 * 16 * 4, 0);
    IMAGE picture(640, 480, 4, nullptr);
    TEXTUREINFO info;
    info.reserved = 1234;
    // The tile is 16 x 16, but the info takes width, height and bytes per pixel from the 640 x 480
    // picture; reserved keeps 1234.
    int32_t texture = manager.CreateTexture(tile.data(), 16, 16, 4, 0, &info, &picture);
    EXPECT_EQ(info.width, 640);
    EXPECT_EQ(info.height, 480);
    EXPECT_EQ(info.bytesPerPixel, 4);
    EXPECT_EQ(info.texture, texture);
    EXPECT_EQ(info.reserved, 1234);
    EXPECT_EQ(LevelWidth((GLuint)texture, 0), 16);
}

TEST(TextureCreationDeathTest, OtherPixelSizesEndTheProgramWithItsOwnBox) {
    // The threadsafe style re-runs the test binary in a child process, so the engine is made
    // inside the death statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    BYTES pixels(16, 0);
    // Two bytes per pixel end the process with exit code 0 and this text on stderr.
    EXPECT_EXIT(
        {
            Engine();
            GLTEXTUREMANAGER manager;
            TEXTUREINFO info;
            manager.CreateTexture(pixels.data(), 2, 2, 2, 0, &info, nullptr);
        },
        ::testing::ExitedWithCode(0), "Error: Can't create compatible bitmap texture!!!");
}
}  // namespace
