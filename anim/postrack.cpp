// POSTRACK: three numbers per key (positions, targets, scales, colours) on a
// Kochanek-Bartels spline per component. Keys keep the file's frames; values
// are held with their second and third components swapped, into scene axes.
#include <vector>

#include "anim/spline.h"
#include "anim/track.h"
#include "anim/trackread.h"
#include "engine/sysmain.h"

namespace {

// Lets the loops address a vector's components by index: 0 gives x, 1 gives y, and any other index
// gives z.
float& Component(VECTOR& v, int index) {
    return index == 0 ? v.x : index == 1 ? v.y : v.z;
}

}  // namespace

POSTRACK::POSTRACK(const uint8_t* chunk, uint32_t chunkSize) {
    g_Engine->Log(" Position track uploading");
    const uint8_t* end = chunk + chunkSize;
    // Three 4-byte floats per key, so a key counts only if all 12 bytes lie inside the chunk.
    const uint8_t* read = ReadHeader(chunk, chunkSize, FixedValueSize<12>);
    m_Keys = m_KeyCount ? new POSKEY[m_KeyCount]() : nullptr;
    for (uint16_t i = 0; i < m_KeyCount; ++i) {
        KEYSTART start;
        // Passing false keeps the file's frames, so m_LastFrame is the file's last frame and not a
        // length measured from key 0.
        read = ReadKeyStart(read, end, i, false, &start);
        SetKeyStart(&m_Keys[i], start);
        // The float at offset 4 becomes z and the one at offset 8 becomes y. File values (1, 2, 3)
        // are therefore held as (1, 3, 2).
        m_Keys[i].value = {ReadFloat(read), ReadFloat(read + 8), ReadFloat(read + 4)};
        read += 12;
    }
    m_LastFrame = m_KeyCount ? m_Keys[m_KeyCount - 1].frame : 0;
    m_Cursor = m_Keys;

    // One knot buffer serves all three components. Each pass overwrites every knot, so no tangents
    // carry over from the previous component.
    std::vector<SPLINEKNOT> knots(m_KeyCount);
    for (int component = 0; component < 3; ++component) {
        for (uint16_t i = 0; i < m_KeyCount; ++i) {
            POSKEY& key = m_Keys[i];
            knots[i] = {key.frame, key.tension, key.continuity, key.bias,
                        Component(key.value, component), 0, 0};
        }
        // Each component gets its own tangents from the same frames and spline parameters; only
        // the values differ between the passes.
        ComputeTangents(knots.data(), m_KeyCount, (m_Flags & 3) == 3, m_LastFrame);
        for (uint16_t i = 0; i < m_KeyCount; ++i) {
            Component(m_Keys[i].incoming, component) = knots[i].incoming;
            Component(m_Keys[i].outgoing, component) = knots[i].outgoing;
        }
    }
    LogKeys();
}

POSTRACK::~POSTRACK() { delete[] m_Keys; }

void POSTRACK::LogKeys() {
    g_Engine->Log(" POS KEYS: %i  first frame: %i  last frame %i", m_KeyCount,
                  static_cast<int>(m_FirstFrame), static_cast<int>(m_LastFrame));
    for (uint16_t i = 0; i < m_KeyCount; ++i) {
        const POSKEY& key = m_Keys[i];
        g_Engine->Log("  Key[%3i]:  Frame=%3i (X=%4f, Y=%4f, Z=%4f);", i,
                      static_cast<int>(key.frame), key.value.x, key.value.y, key.value.z);
        LogSplineParams(key.tension, key.continuity, key.bias);
    }
}

void POSTRACK::Evaluate(float frame, VECTOR* out) {
    if (m_KeyCount == 0) {  // nothing to animate: a neutral (0, 0, 0)
        *out = {0, 0, 0};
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
            // Only a frame inside a segment reaches the blend below, with i and the eased u set by
            // FindSegment.
            break;
    }
    POSKEY& from = m_Keys[i];
    POSKEY& to = m_Keys[i + 1];
    // All three components use the same eased u, so ease changes the speed along the path without
    // bending it per axis.
    for (int c = 0; c < 3; ++c) {
        Component(*out, c) = Hermite(Component(from.value, c), Component(to.value, c),
                                     Component(from.outgoing, c), Component(to.incoming, c), u);
    }
}
