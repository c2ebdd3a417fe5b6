// LoadAnim and DrawAnim: CVI animations stay compressed in memory; every draw
// decodes one frame into the frame buffer, uploads it into a temporary
// 256 x 256 texture, draws one screen-aligned quad and deletes the texture.
#include "image/cvianim.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "data/filebuffer.h"
#include "engine/sysmain.h"
#include "image/image.h"

namespace {
const int32_t kFrameBufferSide = 256;
const size_t kFrameBufferStride = kFrameBufferSide * 3;
const int32_t kCannotLoad = 4100;

// Quad sizes in normalised coordinates: 256 pixels are 1.0666667 across and 0.8
// down (the other way round from tiled pictures), one pixel 1/320 and 1/240.
const float kFullAcross = 1.0666667f;
const float kFullDown = 0.8f;
const float kPixelAcross = 0.003125f;
const float kPixelDown = 0.004166667f;

uint32_t ReadWord(const uint8_t* bytes) {
    return (uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8) | ((uint32_t)bytes[2] << 16) |
           ((uint32_t)bytes[3] << 24);
}

char* CopyName(const char* name) {
    size_t length = strlen(name);
    char* copy = new char[length + 1];
    memcpy(copy, name, length + 1);
    return copy;
}

[[noreturn]] void RefuseAnim(const char* name, const char* reason) {
    g_Engine->FatalError(kCannotLoad, "%s (%s)", name, reason);
}

// Checks that the size table and every frame lie inside the file, so that no
// later offset computation can leave it.
void CheckLayout(const char* name, const uint8_t* data, int64_t size) {
    if (!data || size < CVI_TABLE_OFFSET) RefuseAnim(name, "header cut short");
    int64_t count = ReadWord(data + CVI_COUNT_OFFSET);
    if (count == 0) RefuseAnim(name, "no frames");
    int64_t framesStart = CVI_TABLE_OFFSET + 4 * count;
    if (framesStart > size) RefuseAnim(name, "frame table runs past the end of the file");
    int64_t total = 0;
    for (int64_t i = 0; i < count; ++i)
        total += ReadWord(data + CVI_TABLE_OFFSET + 4 * i);
    if (total > size - framesStart) RefuseAnim(name, "frames run past the end of the file");
}

// Decodes one frame through a record that points into the file data.
IMAGE* DecodeFrame(const CVIANIM* anim, uint32_t index) {
    size_t offset = 0;
    for (uint32_t i = 0; i < index; ++i) offset += anim->FrameSize(i);
    FILEBUFFER frame;
    frame.data = anim->m_Frames + offset;
    frame.size = (int32_t)anim->FrameSize(index);
    frame.position = 0;
    char label[300];
    snprintf(label, sizeof label, "%s (frame %u)", anim->m_Name, index);
    return IMAGE::LoadJPG(&frame, label);
}

// Every frame's header, frame 0's first, before any frame is decoded: a header
// may claim a picture far larger than its data, and only 256 x 256 is drawn.
void CheckFrameSizes(const CVIANIM* anim, const char* name) {
    size_t offset = 0;
    for (uint32_t index = 0; index <= (uint32_t)anim->m_LastFrame; ++index) {
        FILEBUFFER frame;
        frame.data = anim->m_Frames + offset;
        frame.size = (int32_t)anim->FrameSize(index);
        frame.position = 0;
        offset += anim->FrameSize(index);
        char label[300];
        snprintf(label, sizeof label, "%s (frame %u)", name, index);
        int32_t width = 0, height = 0;
        ReadJPGSize(&frame, label, &width, &height);
        if (width > CVI_MAX_SIDE || height > CVI_MAX_SIDE) {
            if (index == 0) RefuseAnim(name, "frames larger than 256 x 256");
            g_Engine->FatalError(kCannotLoad, "%s (frame %u larger than 256 x 256)", name, index);
        }
    }
}

// Copies the part of the frame that frame 0's size and the decoded size share.
void CopyIntoFrameBuffer(const CVIANIM* anim, const IMAGE* picture) {
    int32_t width = picture->m_Width < anim->m_Width ? picture->m_Width : anim->m_Width;
    int32_t height = picture->m_Height < anim->m_Height ? picture->m_Height : anim->m_Height;
    size_t pictureStride = (size_t)picture->m_Width * 3;
    for (int32_t y = 0; y < height; ++y)
        memcpy(anim->m_FrameBuffer + y * kFrameBufferStride,
               picture->m_Pixels + y * pictureStride, (size_t)width * 3);
}

void UploadFrameBuffer(CVIANIM* anim) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    anim->m_Texture = (int32_t)texture;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, kFrameBufferSide, kFrameBufferSide, 0, GL_RGB,
                 GL_UNSIGNED_BYTE, anim->m_FrameBuffer);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void DrawFrameQuad(const CVIANIM* anim, float x0, float y0) {
    float s = anim->m_Width / 256.0f;
    float t = anim->m_Height / 256.0f;
    float across = anim->m_Width >= 256 ? kFullAcross : anim->m_Width * kPixelAcross;
    float down = anim->m_Height >= 256 ? kFullDown : anim->m_Height * kPixelDown;
    float right = x0 + anim->m_ScaleX * across;
    float bottom = y0 - anim->m_ScaleY * down;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x0, y0);
    glTexCoord2f(0, t);
    glVertex2f(x0, bottom);
    glTexCoord2f(s, t);
    glVertex2f(right, bottom);
    glTexCoord2f(s, 0);
    glVertex2f(right, y0);
    glEnd();
}
}  // namespace

CVIANIM::CVIANIM() : m_FrameBuffer(new uint8_t[kFrameBufferStride * kFrameBufferSide]()) {}

CVIANIM::~CVIANIM() {
    delete[] m_FrameBuffer;
    free(m_FileData);
    delete[] m_Name;
}

uint32_t CVIANIM::FrameSize(uint32_t index) const { return ReadWord(m_FrameSizes + 4 * index); }

CVIANIM* SYSMAIN::LoadAnim(const char* name, const char* archive) {
    std::unique_ptr<CVIANIM> anim(new CVIANIM());
    FILEBUFFER* file = LoadFile(name, archive);
    anim->m_FileData = file->data;  // the animation keeps the data block
    file->data = nullptr;
    int32_t size = file->size;
    delete file;
    CheckLayout(name, anim->m_FileData, size);

    uint32_t count = ReadWord(anim->m_FileData + CVI_COUNT_OFFSET);
    anim->m_Name = CopyName(name);
    anim->m_FrameSizes = anim->m_FileData + CVI_TABLE_OFFSET;
    anim->m_Frames = anim->m_FileData + CVI_TABLE_OFFSET + 4 * (size_t)count;
    anim->m_LastFrame = (int32_t)(count - 1);

    CheckFrameSizes(anim.get(), name);
    std::unique_ptr<IMAGE> first(DecodeFrame(anim.get(), 0));
    anim->m_Width = first->m_Width;
    anim->m_Height = first->m_Height;
    return anim.release();
}

bool DecodeAnimFrame(CVIANIM* anim, float frame) {
    uint32_t last = (uint32_t)anim->m_LastFrame;
    if ((float)last < frame) return false;
    // Negative (and not-a-number) frames draw frame 0; the clamp to the last
    // frame covers a float comparison that rounded the last frame up.
    uint32_t index = frame >= 1.0f ? (uint32_t)frame : 0;
    if (index > last) index = last;
    std::unique_ptr<IMAGE> picture(DecodeFrame(anim, index));
    CopyIntoFrameBuffer(anim, picture.get());
    return true;
}

void SYSMAIN::DrawAnim(CVIANIM* anim, float frame, float x, float y) {
    uint32_t last = (uint32_t)anim->m_LastFrame;
    if ((float)last < frame) return;
    glColor4fv(anim->m_Colour);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    DecodeAnimFrame(anim, frame);

    UploadFrameBuffer(anim);
    float x0 = x / (float)(m_Width / 2) - 1.0f;
    float y0 = 1.0f - y / (float)(m_Height / 2);
    DrawFrameQuad(anim, x0, y0);
    GLuint texture = (GLuint)anim->m_Texture;
    glDeleteTextures(1, &texture);
}
