// FLOATTRACK: one number per key (field of view, roll, hotspot, falloff) on a
// Kochanek-Bartels spline. Its frames are rebased to the first key.
#include <vector>

#include "anim/spline.h"
#include "anim/track.h"
#include "anim/trackread.h"
#include "engine/sysmain.h"

FLOATTRACK::FLOATTRACK(const uint8_t* chunk, uint32_t chunkSize) {
    g_Engine->Log(" Float track uploading");
    const uint8_t* end = chunk + chunkSize;
    // ReadHeader counts only the keys whose 4-byte value ends inside the chunk, so m_KeyCount may
    // be lower than the count in the file, and this loop never reads past the chunk's end.
    const uint8_t* read = ReadHeader(chunk, chunkSize, FixedValueSize<4>);
    m_Keys = m_KeyCount ? new FLOATKEY[m_KeyCount]() : nullptr;
    for (uint16_t i = 0; i < m_KeyCount; ++i) {
        KEYSTART start;
        // Passing true rebases the frame: each frame is measured from the first key's frame, so
        // key 0 sits at frame 0. m_FirstFrame keeps the file's own value for the log.
        read = ReadKeyStart(read, end, i, true, &start);
        SetKeyStart(&m_Keys[i], start);
        m_Keys[i].value = ReadFloat(read);
        // Only the value is skipped here; ReadKeyStart has already moved past the frame, the
        // spline flags and one float for each set flag.
        read += 4;
    }
    m_LastFrame = m_KeyCount ? m_Keys[m_KeyCount - 1].frame : 0;
    m_Cursor = m_Keys;

    // Each knot starts with zero tangents. ComputeTangents fills them, and they are copied back
    // into the keys, so Evaluate never recomputes them.
    std::vector<SPLINEKNOT> knots(m_KeyCount);
    for (uint16_t i = 0; i < m_KeyCount; ++i) {
        const FLOATKEY& key = m_Keys[i];
        knots[i] = {key.frame, key.tension, key.continuity, key.bias, key.value, 0, 0};
    }
    // Only when both loop bits are set are the end keys joined through key 1. With fewer than two
    // keys the tangents stay 0.
    ComputeTangents(knots.data(), m_KeyCount, (m_Flags & 3) == 3, m_LastFrame);
    for (uint16_t i = 0; i < m_KeyCount; ++i) {
        m_Keys[i].incoming = knots[i].incoming;
        m_Keys[i].outgoing = knots[i].outgoing;
    }
    LogKeys();
}

FLOATTRACK::~FLOATTRACK() { delete[] m_Keys; }

void FLOATTRACK::LogKeys() {
    g_Engine->Log(" FLOAT KEYS: %i  first frame: %i  last frame %i", m_KeyCount,
                  static_cast<int>(m_FirstFrame), static_cast<int>(m_LastFrame));
    for (uint16_t i = 0; i < m_KeyCount; ++i) {
        const FLOATKEY& key = m_Keys[i];
        g_Engine->Log("  Key[%3i]:  Frame=%3i value=%4f;", i, static_cast<int>(key.frame),
                      key.value);
        LogSplineParams(key.tension, key.continuity, key.bias);
    }
}

void FLOATTRACK::Evaluate(float frame, float* out) {
    if (m_KeyCount == 0) {  // nothing to animate: a neutral 0
        *out = 0;
        return;
    }
    uint16_t i = 0;
    float u = 0;
    switch (FindSegment(m_Keys, m_KeyCount, frame, &i, &u)) {
        case BEFORE_FIRST:
            *out = m_Keys[0].value;
            return;
        case AFTER_LAST:
            *out = m_Keys[m_KeyCount - 1].value;
            return;
        case INSIDE:
            *out = Hermite(m_Keys[i].value, m_Keys[i + 1].value, m_Keys[i].outgoing,
                           m_Keys[i + 1].incoming, u);
            return;
    }
}
