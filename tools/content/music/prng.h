// The music's own random numbers: a small PCG generator with fixed seeds, so
// every noise burst, humanised timing and drum variation is the same on every
// run, whatever the standard library does.
#pragma once

#include <cstdint>

class PRNG {
public:
    explicit PRNG(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed) {
        m_State = 0;
        m_Increment = (seed << 1u) | 1u;
        Next();
        m_State += 0x853c49e6748fea9bULL + seed * 0x9e3779b97f4a7c15ULL;
        Next();
    }

    uint32_t Next() {
        uint64_t old = m_State;
        m_State = old * 6364136223846793005ULL + m_Increment;
        uint32_t shifted = (uint32_t)(((old >> 18u) ^ old) >> 27u);
        uint32_t rotation = (uint32_t)(old >> 59u);
        return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
    }

    // In [0, 1).
    float Uniform() { return (float)(Next() >> 8) * (1.0f / 16777216.0f); }
    // In [-1, 1).
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
    // In [low, high).
    float Range(float low, float high) { return low + (high - low) * Uniform(); }
    // True with the given probability.
    bool Chance(float probability) { return Uniform() < probability; }

private:
    uint64_t m_State = 0;
    uint64_t m_Increment = 1;
};

// Mixes several numbers into one seed (note index, instrument, section).
inline uint64_t MixSeed(uint64_t a, uint64_t b) {
    uint64_t z = a * 0x9e3779b97f4a7c15ULL + b + 0x632be59bd9b4e019ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
