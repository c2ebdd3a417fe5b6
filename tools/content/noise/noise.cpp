// Splitmix-style stream and hash; lattice noises with quintic fades.
#include "tools/content/noise/noise.h"

#include <cmath>

uint32_t RANDOM::Next() {
    // The state advances by a fixed odd step and the mix works on a copy of it, so each call
    // depends only on the seed and the call count.
    m_State += 0x9E3779B97F4A7C15ull;
    uint64_t z = m_State;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // Returns the top 32 bits of the mixed value.
    return (uint32_t)((z ^ (z >> 31)) >> 32);
}

// Keeps the top 24 bits, which a float holds exactly. The result is k/2^24, so 1.0 is never
// reached.
float RANDOM::Uniform() { return (float)(Next() >> 8) * (1.0f / 16777216.0f); }

int RANDOM::Int(int count) {
    if (count < 1) return 0;
    // Maps 32 bits onto [0, count) by multiply and shift. For count 6, a draw of 2^31 gives 3.
    return (int)(((uint64_t)Next() * (uint64_t)count) >> 32);
}

uint32_t HashCell(int32_t x, int32_t y, int32_t z, uint32_t seed) {
    uint32_t h = seed * 0x27D4EB2Du ^ 0x165667B1u;
    // Each coordinate is multiplied in and the state rotated before the next, so swapping x and y
    // gives a different hash.
    h ^= (uint32_t)x * 0x85EBCA6Bu;
    h = (h << 13 | h >> 19) * 5 + 0xE6546B64u;
    h ^= (uint32_t)y * 0xC2B2AE35u;
    h = (h << 13 | h >> 19) * 5 + 0xE6546B64u;
    h ^= (uint32_t)z * 0x27D4EB2Fu;
    // The final shifts and multiplies spread every input bit over the whole result.
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

float HashUnit(int32_t x, int32_t y, int32_t z, uint32_t seed) {
    return (float)(HashCell(x, y, z, seed) >> 8) * (1.0f / 16777216.0f);
}

namespace {
// 6t^5 - 15t^4 + 10t^3: 0 at 0 and 1 at 1, with zero first and second derivatives at both ends, so
// cell borders leave no creases.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

int32_t Wrap(int32_t i, int period) {
    if (period <= 0) return i;
    // A modulo that is never negative: Wrap(-1, 8) is 7. With a period of 0 or less, coordinates
    // pass unchanged.
    int32_t r = i % period;
    return r < 0 ? r + period : r;
}

// The gradient of a lattice point: one of 16 directions round the circle.
float Gradient2(int32_t x, int32_t y, uint32_t seed, float dx, float dy) {
    static const float kDirections[16][2] = {
        {1, 0},          {0.92388f, 0.38268f},   {0.70711f, 0.70711f},   {0.38268f, 0.92388f},
        {0, 1},          {-0.38268f, 0.92388f},  {-0.70711f, 0.70711f},  {-0.92388f, 0.38268f},
        {-1, 0},         {-0.92388f, -0.38268f}, {-0.70711f, -0.70711f}, {-0.38268f, -0.92388f},
        {0, -1},         {0.38268f, -0.92388f},  {0.70711f, -0.70711f},  {0.92388f, -0.38268f}};
    // The low 4 bits of the hash pick one of the 16 directions.
    const float* g = kDirections[HashCell(x, y, 0, seed) & 15];
    return g[0] * dx + g[1] * dy;
}

float Gradient3(int32_t x, int32_t y, int32_t z, uint32_t seed, float dx, float dy, float dz) {
    // The twelve edge directions of a cube, as in the classic noise.
    switch (HashCell(x, y, z, seed) % 12) {
        case 0: return dx + dy;
        case 1: return -dx + dy;
        case 2: return dx - dy;
        case 3: return -dx - dy;
        case 4: return dx + dz;
        case 5: return -dx + dz;
        case 6: return dx - dz;
        case 7: return -dx - dz;
        case 8: return dy + dz;
        case 9: return -dy + dz;
        case 10: return dy - dz;
        default: return -dy - dz;
    }
}
}  // namespace

float ValueNoise2(float x, float y, uint32_t seed, int period, int periodY) {
    if (periodY < 0) periodY = period;
    float fx = std::floor(x), fy = std::floor(y);
    int32_t ix = (int32_t)fx, iy = (int32_t)fy;
    float tx = Fade(x - fx), ty = Fade(y - fy);
    auto value = [&](int32_t cx, int32_t cy) {
        // Corners are hashed at wrapped coordinates, which is what makes the noise tile. Values
        // lie in [-1, 1).
        return HashUnit(Wrap(cx, period), Wrap(cy, periodY), 0, seed) * 2 - 1;
    };
    float bottom = value(ix, iy) + (value(ix + 1, iy) - value(ix, iy)) * tx;
    float top = value(ix, iy + 1) + (value(ix + 1, iy + 1) - value(ix, iy + 1)) * tx;
    return bottom + (top - bottom) * ty;
}

float GradientNoise2(float x, float y, uint32_t seed, int period, int periodY) {
    if (periodY < 0) periodY = period;
    float fx = std::floor(x), fy = std::floor(y);
    int32_t ix = (int32_t)fx, iy = (int32_t)fy;
    float dx = x - fx, dy = y - fy;
    auto g = [&](int32_t ox, int32_t oy) {
        // Only the hashed coordinates are wrapped; the offsets dx and dy come from the real
        // position, so the noise stays continuous across a tile seam.
        return Gradient2(Wrap(ix + ox, period), Wrap(iy + oy, periodY), seed, dx - (float)ox,
                         dy - (float)oy);
    };
    float tx = Fade(dx), ty = Fade(dy);
    float bottom = g(0, 0) + (g(1, 0) - g(0, 0)) * tx;
    float top = g(0, 1) + (g(1, 1) - g(0, 1)) * tx;
    // Scaled by √2 to stretch the raw range toward [-1, 1].
    return (bottom + (top - bottom) * ty) * 1.41421f;
}

float GradientNoise3(float x, float y, float z, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    int32_t ix = (int32_t)fx, iy = (int32_t)fy, iz = (int32_t)fz;
    float dx = x - fx, dy = y - fy, dz = z - fz;
    auto g = [&](int32_t ox, int32_t oy, int32_t oz) {
        return Gradient3(ix + ox, iy + oy, iz + oz, seed, dx - (float)ox, dy - (float)oy,
                         dz - (float)oz);
    };
    float tx = Fade(dx), ty = Fade(dy), tz = Fade(dz);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float near = lerp(lerp(g(0, 0, 0), g(1, 0, 0), tx), lerp(g(0, 1, 0), g(1, 1, 0), tx), ty);
    float far = lerp(lerp(g(0, 0, 1), g(1, 0, 1), tx), lerp(g(0, 1, 1), g(1, 1, 1), tx), ty);
    return lerp(near, far, tz);
}

float Fbm2(float x, float y, int octaves, uint32_t seed, int period, int periodY) {
    if (periodY < 0) periodY = period;
    float sum = 0, amplitude = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave's seed is offset by 101 per octave, so octaves are not copies of one another
        // at another scale.
        sum += amplitude * GradientNoise2(x, y, seed + (uint32_t)o * 101u, period, periodY);
        total += amplitude;
        x *= 2, y *= 2, amplitude *= 0.5f;
        // The period doubles with the frequency, so each octave tiles over the same span as the
        // first.
        if (period > 0) period *= 2;
        if (periodY > 0) periodY *= 2;
    }
    // Dividing by the summed amplitudes keeps the range: for 3 octaves the total is 1.75. Zero
    // octaves return 0.
    return total > 0 ? sum / total : 0;
}

float Fbm3(float x, float y, float z, int octaves, uint32_t seed) {
    float sum = 0, amplitude = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * GradientNoise3(x, y, z, seed + (uint32_t)o * 101u);
        total += amplitude;
        x *= 2, y *= 2, z *= 2, amplitude *= 0.5f;
    }
    return total > 0 ? sum / total : 0;
}

float Ridged2(float x, float y, int octaves, uint32_t seed, int period, int periodY) {
    if (periodY < 0) periodY = period;
    float sum = 0, amplitude = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        float n = 1 - std::fabs(GradientNoise2(x, y, seed + (uint32_t)o * 101u, period, periodY));
        // Squaring 1 - |n| sharpens the crests where the noise crosses zero.
        sum += amplitude * n * n;
        total += amplitude;
        x *= 2, y *= 2, amplitude *= 0.5f;
        if (period > 0) period *= 2;
        if (periodY > 0) periodY *= 2;
    }
    // sum / total lies in [0, 1] and is mapped to [-1, 1].
    return total > 0 ? sum / total * 2 - 1 : 0;
}

CELLDISTANCE CellNoise2(float x, float y, uint32_t seed, int period) {
    float fx = std::floor(x), fy = std::floor(y);
    int32_t ix = (int32_t)fx, iy = (int32_t)fy;
    CELLDISTANCE result = {1e9f, 1e9f, 0};
    for (int32_t oy = -1; oy <= 1; ++oy)
        for (int32_t ox = -1; ox <= 1; ++ox) {
            int32_t cx = Wrap(ix + ox, period), cy = Wrap(iy + oy, period);
            // The feature point's offset inside its cell comes from the hash with z = 1 and 2, the
            // id from z = 3, so the three are independent. Hashing wrapped cells repeats the
            // points across a tile.
            float px = (float)(ix + ox) + HashUnit(cx, cy, 1, seed);
            float py = (float)(iy + oy) + HashUnit(cx, cy, 2, seed);
            float d = std::hypot(px - x, py - y);
            // Distances start at 1e9 so the first cell always wins. A new nearest pushes the old
            // one into second.
            if (d < result.nearest) {
                result.second = result.nearest;
                result.nearest = d;
                result.id = HashCell(cx, cy, 3, seed);
            } else if (d < result.second) {
                result.second = d;
            }
        }
    return result;
}
