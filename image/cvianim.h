// CVI frame animations: short sequences of JPEG frames kept compressed in memory
// and decoded one frame per draw (SYSMAIN::LoadAnim and SYSMAIN::DrawAnim,
// image/cvianim.cpp).
//
// A CVI file, every number unsigned 32-bit little-endian:
//
//   offset  size     field
//   0       4        magic "QCVI"                     the 28 header bytes:
//   4       4        layout version, 1                written by the cvi tool,
//   8       4        frame width in pixels, 1 to 256  never read by the engine
//   12      4        frame height in pixels, 1 to 256
//   16      4        frame rate numerator (frames)
//   20      4        frame rate denominator (seconds)
//   24      4        reserved, 0
//   28      4        frame count N, at least 1
//   32      4 * N    byte size of each frame, in order
//   32 + 4N          the frames, concatenated: each a complete JPEG stream
//
// The frame rate is numerator / denominator frames per second (25 / 1,
// 30000 / 1001). Every frame has frame 0's size, at most 256 x 256.
//
// Untrusted input: LoadAnim refuses, with error 4100 and the file's name, a file
// shorter than its header, a frame count of 0, a size table or frames that run
// past the end of the file, and any frame whose JPEG header claims more than
// 256 x 256 (every header is read before any frame is decoded). A later frame
// whose decoded size differs from frame 0's is clipped to the part both share;
// the rest of the frame buffer keeps the previous frame's pixels.
#pragma once

#include <cstdint>

enum {
    CVI_HEADER_BYTES = 28,
    CVI_COUNT_OFFSET = 28,
    CVI_TABLE_OFFSET = 32,
    CVI_MAX_SIDE = 256,
    CVI_LAYOUT_VERSION = 1,
};
// The magic at offset 0, four bytes.
#define CVI_MAGIC "QCVI"

class CVIANIM {
public:
    CVIANIM();
    ~CVIANIM();

    int32_t m_Width = 0;      // of frame 0
    int32_t m_Height = 0;
    int32_t m_LastFrame = 0;  // N - 1
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    int32_t m_Texture = 0;  // temporary texture of the draw in progress
    const uint8_t* m_FrameSizes = nullptr;  // the size table inside m_FileData
    uint8_t* m_Frames = nullptr;            // frame 0 inside m_FileData
    char* m_Name = nullptr;                 // owned heap copy of the file name
    uint8_t* m_FrameBuffer;                 // owned (new[]), 256 x 256 x 3 zeros at first,
                                            // rows of 768 bytes
    float m_Colour[4] = {1, 1, 1, 1};
    uint8_t* m_FileData = nullptr;  // the loaded file, owned (malloc block)

    // Byte size of frame `index` (0 to m_LastFrame) from the size table.
    uint32_t FrameSize(uint32_t index) const;

private:
    CVIANIM(const CVIANIM&) = delete;
    CVIANIM& operator=(const CVIANIM&) = delete;
};

// What DrawAnim does before it uploads: decodes the frame it would draw into the
// frame buffer. False, with nothing decoded, for a frame past the last one.
bool DecodeAnimFrame(CVIANIM* anim, float frame);
