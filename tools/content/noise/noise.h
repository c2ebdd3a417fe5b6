// Deterministic randomness for the generator: a seeded random stream and
// lattice noises (value, gradient, cellular) with fractal sums. Everything is
// our own arithmetic on fixed seeds, so the same sources give the same bytes on
// every run; never use std::rand or the standard distributions here (their
// results differ between library versions).
//
// Noises can tile: with a period of P lattice cells, noise(x + P, y) equals
// noise(x, y). Textures use this so that their edges meet when they repeat.
//
//   RANDOM random(42);
//   float height = 20 * random.Uniform();                      // 0 to 20
//   float n = Fbm2(u * 8, v * 8, 5, 7, 8);  // 5 octaves, seed 7, tiles every 8 cells
#pragma once

#include <cstdint>

class RANDOM {
public:
    explicit RANDOM(uint64_t seed) : m_State(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint32_t Next();                  // 32 random bits
    float Uniform();                  // [0, 1)
    float Range(float low, float high) { return low + (high - low) * Uniform(); }
    int Int(int count);               // 0 to count - 1 (0 when count < 1)
    bool Chance(float probability) { return Uniform() < probability; }

private:
    uint64_t m_State;
};

// A well-mixed 32-bit hash of lattice coordinates and a seed.
uint32_t HashCell(int32_t x, int32_t y, int32_t z, uint32_t seed);
// The hash as a float in [0, 1).
float HashUnit(int32_t x, int32_t y, int32_t z, uint32_t seed);

// Smooth noises in about [-1, 1]. period: the lattice repeats every period
// cells along x, and along y too unless periodY says otherwise (-1: as x);
// 0 does not tile.
float ValueNoise2(float x, float y, uint32_t seed, int period = 0, int periodY = -1);
float GradientNoise2(float x, float y, uint32_t seed, int period = 0, int periodY = -1);
float GradientNoise3(float x, float y, float z, uint32_t seed);

// Fractal sums of gradient noise: octaves of doubling frequency and halving
// amplitude, normalised to about [-1, 1]. The period (in cells of the first
// octave) doubles with the frequency, so the sum tiles like its first octave.
float Fbm2(float x, float y, int octaves, uint32_t seed, int period = 0, int periodY = -1);
float Fbm3(float x, float y, float z, int octaves, uint32_t seed);
// Ridged variant (1 - |noise| summed): sharp crests, for mountains and cracks.
float Ridged2(float x, float y, int octaves, uint32_t seed, int period = 0, int periodY = -1);

// Cellular noise: the distance to the nearest and second-nearest of one random
// point per cell (in cell units); cracks, cobbles, scales and cells.
struct CELLDISTANCE {
    float nearest, second;
    uint32_t id;  // the nearest point's cell hash: a random value per cell
};
CELLDISTANCE CellNoise2(float x, float y, uint32_t seed, int period = 0);
