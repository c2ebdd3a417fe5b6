// SplitMix64 sequences and integer hashes.
#include "tools/content/pictures/random.h"

#include <initializer_list>

namespace paint {

// Each call adds a fixed increment to the state and mixes the sum with two xor-shift-multiply
// rounds, so the same seed always gives the same sequence.
uint64_t RANDOM::Next() {
    uint64_t z = (m_State += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Keeps the top 24 bits, which a float holds exactly, and scales them by 2^-24, so the largest
// value is (2^24 - 1) / 2^24 and never rounds up to 1.
float RANDOM::Uniform() { return (float)(Next() >> 40) * (1.0f / 16777216.0f); }

float RANDOM::Gaussian() {
    // The sum of four uniforms has variance 4/12; scaled to deviation 1.
    float sum = Uniform() + Uniform() + Uniform() + Uniform();
    // The sum lies in 0..4 with mean 2; centring and multiplying by the square root of 3 gives
    // results within about ±3.46.
    return (sum - 2.0f) * 1.7320508f;
}

// The seed is mixed first, then a, b and c in that order, so swapping arguments changes the hash;
// negative inputs enter as their two's-complement bits.
uint32_t Hash(int32_t a, int32_t b, int32_t c, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u + 0x7F4A7C15u;
    for (uint32_t v : {(uint32_t)a, (uint32_t)b, (uint32_t)c}) {
        h ^= v * 0x85EBCA77u;
        h = (h << 13) | (h >> 19);
        h *= 0xC2B2AE3Du;
    }
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float HashUnit(int32_t a, int32_t b, int32_t c, uint32_t seed) {
    // Same 24-bit scaling as Uniform, so the result stays below 1.
    return (float)(Hash(a, b, c, seed) >> 8) * (1.0f / 16777216.0f);
}

}  // namespace paint
