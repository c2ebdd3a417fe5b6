// The fatal-error table and the text FatalError composes from it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/errors.h"

namespace {

// One expected entry: a code and its exact message text.
struct TableCase {
    int32_t code;
    const char* message;
};

// Every message exactly, trailing blanks and the double blank of 1026 included.
const TableCase kTable[] = {
    {0, "[???::???] UNKNOWN INTERNAL ERROR"},
    {256, "[DEVICE::InitWindow] Register the Window Class FAILED"},
    {257, "[DEVICE::InitWindow] Window Creation ERROR"},
    {512, "[DEVICE::InitWindow] Fullscreen mode is NOT SUPPORTED"},
    {1024, "[GLMAIN::CreatContext] Can't get a GL Device Context"},
    {1025, "[GLMAIN::CreatContext] Can't find a supported PixelFormat"},
    {1026, "[GLMAIN::CreatContext]  Can't set the PixelFormat"},
    {1027, "[GLMAIN::CreatContext] Can't create a GL Rendering Context"},
    {1028, "[GLMAIN::CreatContext] Can't activate the GL Rendering Context"},
    {8912, "[SYSMAIN::SysMain] QueryPerformanceCounter Hardware Device not supported"},
    {8913, "[SYSMAIN::SysMain] Can't init SysTimer"},
    {4096, "[TEXTUREMANAGER::LoadTexture] Can't load texture:  "},
    {4097, "[SYSMAIN::LoadFile] Can't open file:  "},
    {6912, "[IMAGE::LoadTGA] Current TGA format is not supported"},
    {4098, "[SYSMAIN::LoadFile] Can't open data file:  "},
    {4099, "[SYSMAIN::LoadFile] Can't extract from data file:  "},
    {4100, "[2D_SPRITE::LoadFile] Can't load sprite:  "},
    {4101, "[SYSMAIN::LoadFile] Can't open EMPTY file!"},
    {4102, "[SYSMAIN::LoadSprite] Bad mask size of sprite: "},
    {4103, "[2DSPRITE::DrawSprite] No mask for sprite: "},
};

// The expected table must match ERROR_TABLE_SIZE and the table's own order. The codes are not
// sorted (6912 comes before 4098), so the order is compared, not the numbers. Each entry is
// checked by index and again through ErrorMessage.
TEST(ErrorTable, HoldsEveryMessageExactlyInItsOrder) {
    ASSERT_EQ(sizeof kTable / sizeof kTable[0], (size_t)ERROR_TABLE_SIZE);
    for (int i = 0; i < ERROR_TABLE_SIZE; ++i) {
        SCOPED_TRACE(kTable[i].code);
        EXPECT_EQ(g_ErrorTable[i].code, kTable[i].code);
        EXPECT_STREQ(g_ErrorTable[i].message, kTable[i].message);
        EXPECT_STREQ(ErrorMessage(kTable[i].code), kTable[i].message);
    }
}

// Any code not in the table maps to entry zero. Here: 1, a negative code, 4104 (one past the
// highest code) and 65536.
TEST(ErrorTable, UnknownCodesShowEntryZero) {
    for (int32_t code : {1, -1, 4104, 65536}) {
        SCOPED_TRACE(code);
        EXPECT_STREQ(ErrorMessage(code), "[???::???] UNKNOWN INTERNAL ERROR");
    }
}

// The buffer holds FATAL_TEXT_MAX characters plus the terminator.
std::string Compose(int32_t code, const char* detail) {
    char text[FATAL_TEXT_MAX + 1];
    ComposeFatalText(text, code, detail);
    return text;
}

// The detail follows the message with no separator; the messages' own trailing blanks give the
// spacing. A null detail leaves the message alone, and an empty one keeps its trailing blanks.
TEST(FatalText, AppendsTheDetailRightAfterTheMessage) {
    struct Case {
        int32_t code;
        const char* detail;
        const char* expected;
    } cases[] = {
        {1, nullptr, "[???::???] UNKNOWN INTERNAL ERROR"},
        {4097, "x.3ds", "[SYSMAIN::LoadFile] Can't open file:  x.3ds"},
        {4099, "maps\\city.jpg", "[SYSMAIN::LoadFile] Can't extract from data file:  maps\\city.jpg"},
        {4102, "mask.tga", "[SYSMAIN::LoadSprite] Bad mask size of sprite: mask.tga"},
        // A literal detail is never read as a format.
        {4097, "100%s %d %n.jpg", "[SYSMAIN::LoadFile] Can't open file:  100%s %d %n.jpg"},
        {4096, "", "[TEXTUREMANAGER::LoadTexture] Can't load texture:  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Compose(c.code, c.detail), c.expected);
    }
}

// The 38-character prefix plus 600 characters is too long, so the text stops at FATAL_TEXT_MAX
// characters and the detail keeps 473 of them. The block is pre-filled with 0x5A so any byte
// written past the terminator shows up.
TEST(FatalText, ALongDetailIsCutAt511CharactersWithNothingWrittenPastTheText) {
    std::string detail(600, 'd');
    // The text lies inside a larger block whose tail must stay untouched.
    char block[FATAL_TEXT_MAX + 1 + 64];
    memset(block, 0x5A, sizeof block);
    ComposeFatalText(block, 4097, detail.c_str());
    std::string text = block;
    ASSERT_EQ(text.size(), (size_t)FATAL_TEXT_MAX);
    // "[SYSMAIN::LoadFile]" is 19 characters, " Can't open file:" adds 17, and two blanks make 38.
    EXPECT_EQ(text.substr(0, 38), "[SYSMAIN::LoadFile] Can't open file:  ");
    EXPECT_EQ(text.find_first_not_of('d', 38), std::string::npos);
    for (size_t i = FATAL_TEXT_MAX + 1; i < sizeof block; ++i) ASSERT_EQ(block[i], 0x5A) << i;
}

}  // namespace
