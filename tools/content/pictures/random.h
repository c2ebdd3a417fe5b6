// The pictures' own random numbers, so that every star, grain and ember is the
// same on every run whatever the standard library does: a sequence generator
// (SplitMix64) seeded by fixed numbers, and stateless integer hashes for noise
// that must give the same value for the same pixel in any order.
#pragma once

#include <cstdint>

namespace paint {

class RANDOM {
public:
    explicit RANDOM(uint64_t seed) : m_State(seed) {}

    uint64_t Next();
    // In [0, 1).
    float Uniform();
    // In [low, high).
    float Range(float low, float high) { return low + (high - low) * Uniform(); }
    // Roughly normal with mean 0 and deviation 1 (sum of four uniforms).
    float Gaussian();

private:
    uint64_t m_State;
};

// A well-mixed 32-bit hash of up to four integers and a seed.
uint32_t Hash(int32_t a, int32_t b, int32_t c, uint32_t seed);
// The hash as a float in [0, 1).
float HashUnit(int32_t a, int32_t b, int32_t c, uint32_t seed);

}  // namespace paint
