// The fatal-error table and the composition of a fatal message.
#include "engine/errors.h"

#include <cstring>

// Messages are stored exactly as shown, trailing blanks included: a detail is
// appended right after the last character.
const ERRORENTRY g_ErrorTable[ERROR_TABLE_SIZE] = {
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

// The table is searched in its stored order, which is not sorted by code, so a code listed twice
// resolves to the earlier entry. Code 0 and every code not in the table both yield entry 0's
// message.
const char* ErrorMessage(int32_t code) {
    for (const ERRORENTRY& entry : g_ErrorTable)
        if (entry.code == code) return entry.message;
    return g_ErrorTable[0].message;
}

// The message is cut to FATAL_TEXT_MAX first, and the detail then gets only the room left. For
// example, code 4097 with detail "a.dat" gives the message, with its two trailing blanks, followed
// directly by "a.dat".
void ComposeFatalText(char* out, int32_t code, const char* detail) {
    const char* message = ErrorMessage(code);
    size_t length = strnlen(message, FATAL_TEXT_MAX);
    memcpy(out, message, length);
    if (detail) {
        // room is zero when the message alone fills FATAL_TEXT_MAX, and the detail then adds
        // nothing.
        size_t room = FATAL_TEXT_MAX - length;
        size_t detailLength = strnlen(detail, room);
        memcpy(out + length, detail, detailLength);
        length += detailLength;
    }
    // Written explicitly because neither memcpy copies a terminator; length is at most
    // FATAL_TEXT_MAX, so it fits the required buffer.
    out[length] = '\0';
}
