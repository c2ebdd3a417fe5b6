// Smooth noise for clouds, smoke, fire and grime: gradient noise in two and
// three dimensions (values about -1 to 1, 0 at every lattice point), summed over
// octaves into fractal noise (fBm) or turbulence (sum of absolute values).
// Every function takes a seed; equal seeds and points give equal values.
#pragma once

#include <cstdint>

namespace paint {

float Noise2(float x, float y, uint32_t seed);
float Noise3(float x, float y, float z, uint32_t seed);

struct OCTAVES {
    int count = 5;
    float lacunarity = 2.0f;  // frequency factor from one octave to the next
    float gain = 0.5f;        // amplitude factor from one octave to the next
};

// Fractal sums normalised so that their amplitudes add up to 1: Fbm about -1..1,
// Turbulence 0..1.
float Fbm2(float x, float y, uint32_t seed, OCTAVES octaves = {});
float Fbm3(float x, float y, float z, uint32_t seed, OCTAVES octaves = {});
float Turbulence3(float x, float y, float z, uint32_t seed, OCTAVES octaves = {});

}  // namespace paint
