// What the four track classes share: reading the chunk header and the start of
// each key, the spline parameters, the ease curve, the segment search, and the
// tangents and Hermite curve of the float and position tracks.
//
// Track chunks come from files and are untrusted. A chunk whose key count runs
// past its end is read as far as its keys lie whole inside it, and the key count
// is cut to those keys; a chunk too short for its header holds no keys.
#include "anim/track.h"

#include <cmath>

#include "anim/spline.h"
#include "anim/trackread.h"
#include "engine/sysmain.h"

namespace {

const uint32_t FLAGS_OFFSET = 6;
const uint32_t KEY_COUNT_OFFSET = 16;
const uint32_t KEYS_OFFSET = 20;
const uint32_t KEY_FIXED_BYTES = 6;  // frame (4) and spline flags (2)

uint32_t SetBits(uint16_t word) {
    uint32_t count = 0;
    for (; word; word &= word - 1) ++count;
    return count;
}

// Bytes of the whole key at `key`, or 0 when it does not end before `end`.
uint32_t KeySize(const uint8_t* key, const uint8_t* end,
                 uint32_t (*valueSize)(const uint8_t*, const uint8_t*)) {
    if (end - key < static_cast<std::ptrdiff_t>(KEY_FIXED_BYTES)) return 0;
    const uint32_t paramBytes = 4 * SetBits(ReadU16(key + 4));
    if (end - key - KEY_FIXED_BYTES < paramBytes) return 0;
    const uint32_t value = valueSize(key + KEY_FIXED_BYTES + paramBytes, end);
    return value ? KEY_FIXED_BYTES + paramBytes + value : 0;
}

}  // namespace

const uint8_t* TRACK::ReadHeader(const uint8_t* chunk, uint32_t chunkSize,
                                 VALUESIZE valueSize) {
    m_Flags = 0;
    m_KeyCount = 0;
    const uint8_t* end = chunk + chunkSize;
    if (chunkSize < KEYS_OFFSET) return end;
    m_Flags = ReadU16(chunk + FLAGS_OFFSET);
    const uint16_t announced = static_cast<uint16_t>(ReadU32(chunk + KEY_COUNT_OFFSET));
    const uint8_t* key = chunk + KEYS_OFFSET;
    while (m_KeyCount < announced) {
        const uint32_t size = KeySize(key, end, valueSize);
        if (!size) break;  // the count runs past the chunk: keep the whole keys
        key += size;
        ++m_KeyCount;
    }
    return chunk + KEYS_OFFSET;
}

const uint8_t* TRACK::ReadKeyStart(const uint8_t* key, const uint8_t* end, uint16_t index,
                                   bool rebase, KEYSTART* start) {
    // Only the low 16 bits of the frame number count.
    float frame = static_cast<float>(ReadU32(key) & 0xFFFF);
    if (index == 0) m_FirstFrame = frame;
    if (rebase) frame -= m_FirstFrame;
    const uint8_t* read = key + KEY_FIXED_BYTES;
    ReadSplineParams(&read, end, ReadU16(key + 4));
    *start = {frame, m_Tension, m_Continuity, m_Bias, m_EaseTo, m_EaseFrom};
    return read;
}

void TRACK::ReadSplineParams(const uint8_t** read, const uint8_t* end, uint16_t splineFlags) {
    m_Tension = m_Continuity = m_Bias = m_EaseTo = m_EaseFrom = 0;
    float* const slots[5] = {&m_Tension, &m_Continuity, &m_Bias, &m_EaseTo, &m_EaseFrom};
    for (int bit = 0; bit < 16; ++bit) {
        if (!(splineFlags & (1u << bit))) continue;
        if (end - *read < 4) return;  // a parameter cut by the chunk's end stays 0
        const float value = ReadFloat(*read);
        *read += 4;
        if (bit < 5) *slots[bit] = value;  // bits 5 to 15 carry floats nobody uses
    }
}

void TRACK::LogSplineParams(float tension, float continuity, float bias) {
    g_Engine->Log("              T=%f, C=%f, B=%f", (tension + 1) * 25, (continuity + 1) * 25,
                  (bias + 1) * 25);
}

float Ease(float t, float easeFrom, float easeTo) {
    const float sum = easeFrom + easeTo;
    if (sum == 0) return t;
    if (sum > 1) {
        easeFrom /= sum;
        easeTo /= sum;
    }
    const float k = 1 / (2 - easeFrom - easeTo);
    if (t < easeFrom) return k / easeFrom * t * t;
    if (t < 1 - easeTo) return k * (2 * t - easeFrom);
    if (easeTo == 0) return 1;
    return 1 - k / easeTo * (1 - t) * (1 - t);
}

float SegmentFraction(float x, float from, float to) {
    if (to == from) return 1;
    return (x - from) / (to - from);
}

float Hermite(float from, float to, float outgoing, float incoming, float u) {
    const float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * from + (3 * u2 - 2 * u3) * to +
           (u3 - 2 * u2 + u) * outgoing + (u3 - u2) * incoming;
}
