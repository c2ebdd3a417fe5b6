// Little-endian reads from a track chunk and the copy of a key's common fields,
// shared by the four track classes. Callers have checked that the bytes exist.
#pragma once

#include <cstdint>
#include <cstddef>
#include <cstring>

#include "anim/track.h"

inline uint16_t ReadU16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

inline uint32_t ReadU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

inline float ReadFloat(const uint8_t* at) {
    const uint32_t bits = ReadU32(at);
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

// The value size of the classes whose keys hold `bytes` bytes of value.
template <uint32_t bytes>
uint32_t FixedValueSize(const uint8_t* value, const uint8_t* end) {
    return end - value >= static_cast<std::ptrdiff_t>(bytes) ? bytes : 0;
}

template <typename KEY>
void SetKeyStart(KEY* key, const KEYSTART& start) {
    key->frame = start.frame;
    key->tension = start.tension;
    key->continuity = start.continuity;
    key->bias = start.bias;
    key->easeTo = start.easeTo;
    key->easeFrom = start.easeFrom;
}
