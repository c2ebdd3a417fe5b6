// A demo for capture tests: its one effect paints what it knows as bars that a
// test reads back from the PNG files of a capture, and a small picture placed
// in window pixels. Environment switches choose how the effect paces itself.
//
// Rows of the 640 x 480 frame (scaled with the window):
//   0-89    the timeline time the frame is drawn for: the float's 32 bits,
//           highest first, as 20-pixel bars (white = 1)
//   90-179  the milliseconds FrameDelay returned (16 bits, 40-pixel bars)
//   180-269 the effect's position: the sum of those milliseconds when paced,
//           else the number of frames drawn (32 bits)
//   270-359 a band that moves with the position, so the encoder has work
//   400-463 a 64 x 64 white picture drawn by DrawSprite at pixel (192, 400)
//
// QUILLON_PATTERN_PACED=1     Render calls FrameDelay, as the demo's scenes do
// QUILLON_PATTERN_SLEEP_MS=N  every frame also sleeps N ms (a slow frame)
// QUILLON_PATTERN_CONTENT=F   SetupDemo loads the file F (missing: a fatal error)
#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/sysmain.h"
#include "image/sprite.h"

namespace {
const int kFrameWidth = 640, kFrameHeight = 480;

int EnvironmentNumber(const char* name) {
    const char* value = getenv(name);
    return value && *value ? atoi(value) : 0;
}

// Paints the rectangle (x, y, w, h) of the 640 x 480 frame, y downwards.
void Paint(int x, int y, int w, int h, float grey) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    float sx = (float)viewport[2] / kFrameWidth, sy = (float)viewport[3] / kFrameHeight;
    glScissor((GLint)(x * sx), (GLint)(viewport[3] - (y + h) * sy), (GLsizei)(w * sx),
              (GLsizei)(h * sy));
    glClearColor(grey, grey, grey, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void PaintBits(uint32_t value, int bits, int top) {
    int width = kFrameWidth / bits;
    for (int i = 0; i < bits; ++i)
        if (value >> (bits - 1 - i) & 1) Paint(i * width, top, width, 90, 1.0f);
}

SPRITE2D* MakeWhitePicture() {
    std::vector<uint8_t> white(256 * 256 * 3, 255);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, white.data());
    SPRITE2D* picture = new SPRITE2D();
    picture->m_Width = picture->m_Height = 64;
    picture->m_Columns = picture->m_Rows = 1;
    picture->m_Tiles.push_back({64, 64, (int32_t)texture});
    return picture;
}

class PatternEffect : public EFFECT {
public:
    void Render(float time, float) override {
        uint32_t dt = 0;
        if (m_Paced) {
            dt = (uint32_t)g_Engine->FrameDelay();
            m_Position += dt;
        } else {
            m_Position += 1;
        }
        if (m_SleepMs > 0) Sleep((DWORD)m_SleepMs);
        glEnable(GL_SCISSOR_TEST);
        uint32_t timeBits;
        memcpy(&timeBits, &time, sizeof timeBits);
        PaintBits(timeBits, 32, 0);
        PaintBits(dt, 16, 90);
        PaintBits(m_Position, 32, 180);
        Paint((int)(m_Position * 7 % 560), 270, 80, 90, (m_Position % 97) / 96.0f);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0.5f);  // the engine's own clear colour again
        g_Engine->m_SpriteDrawer->DrawSprite(m_Picture, 192, 400, SPRITE_PLAIN);
    }

    bool m_Paced = EnvironmentNumber("QUILLON_PATTERN_PACED") != 0;
    int m_SleepMs = EnvironmentNumber("QUILLON_PATTERN_SLEEP_MS");
    uint32_t m_Position = 0;
    SPRITE2D* m_Picture = MakeWhitePicture();
};
}  // namespace

void SetupDemo() {
    const char* content = getenv("QUILLON_PATTERN_CONTENT");
    if (content && *content) g_Engine->LoadFile(content, nullptr);
    // From before 0, so that the very first frame is drawn too.
    static PatternEffect pattern;
    g_Engine->AddEffect(&pattern, -1.0f, 1.0e9f);
}
