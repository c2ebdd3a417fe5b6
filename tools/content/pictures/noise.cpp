// Gradient noise on an integer lattice whose gradients come from hashes of the
// lattice point and the seed (no permutation table), with quintic fading.
#include "tools/content/pictures/noise.h"

#include <cmath>

#include "tools/content/pictures/random.h"

namespace paint {

namespace {
// The quintic 6t⁵ − 15t⁴ + 10t³ goes from 0 to 1, with its first and second derivatives zero at
// both ends, so neighbouring lattice cells meet without creases. Fade(0.5) = 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// One of twelve edge directions of a cube for 3D, one of eight for 2D: fixed
// sets keep the noise isotropic enough and its range known.
float Gradient2(int32_t ix, int32_t iy, uint32_t seed, float dx, float dy) {
    static const float kDirections[8][2] = {{1, 0},       {-1, 0},      {0, 1},        {0, -1},
                                            {0.7071f, 0.7071f}, {-0.7071f, 0.7071f},
                                            {0.7071f, -0.7071f}, {-0.7071f, -0.7071f}};
    // The low three bits of the hash pick one of the eight directions. Equal lattice points and
    // seeds always pick the same one.
    const float* g = kDirections[Hash(ix, iy, 0, seed) & 7];
    return g[0] * dx + g[1] * dy;
}

float Gradient3(int32_t ix, int32_t iy, int32_t iz, uint32_t seed, float dx, float dy, float dz) {
    static const float kDirections[12][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0},
                                             {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1},
                                             {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};
    // The remainder by 12 picks a cube-edge direction; these have length √2, not 1.
    const float* g = kDirections[Hash(ix, iy, iz, seed) % 12];
    return g[0] * dx + g[1] * dy + g[2] * dz;
}

template <typename NOISEFUNCTION>
float SumOctaves(OCTAVES octaves, bool absolute, NOISEFUNCTION noise) {
    // Each octave multiplies the frequency by lacunarity and the amplitude by gain. For the
    // defaults the amplitudes are 1, 0.5, 0.25, 0.125 and 0.0625, with a total of 1.9375.
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f, frequency = 1.0f;
    for (int i = 0; i < octaves.count; ++i) {
        float value = noise(frequency, (uint32_t)i);
        sum += amplitude * (absolute ? std::fabs(value) : value);
        total += amplitude;
        amplitude *= octaves.gain;
        frequency *= octaves.lacunarity;
    }
    // Dividing by the total keeps the range of a single noise. A count of 0 or less gives 0.
    return total > 0.0f ? sum / total : 0.0f;
}
}  // namespace

float Noise2(float x, float y, uint32_t seed) {
    // floor, not truncation, so that negative points land in the right cell. For example, x = -0.3
    // gives cell -1 and dx = 0.7.
    float fx = std::floor(x), fy = std::floor(y);
    int32_t ix = (int32_t)fx, iy = (int32_t)fy;
    float dx = x - fx, dy = y - fy;
    float u = Fade(dx), v = Fade(dy);
    // Each corner dots its gradient with the offset from that corner, so the value is 0 at every
    // lattice point.
    float n00 = Gradient2(ix, iy, seed, dx, dy);
    float n10 = Gradient2(ix + 1, iy, seed, dx - 1, dy);
    float n01 = Gradient2(ix, iy + 1, seed, dx, dy - 1);
    float n11 = Gradient2(ix + 1, iy + 1, seed, dx - 1, dy - 1);
    // Blends the four corners along x and then along y, with faded weights in place of dx and dy.
    float bottom = n00 + (n10 - n00) * u;
    float top = n01 + (n11 - n01) * u;
    // Unit gradients reach at most 1/sqrt(2) between lattice points.
    return 1.4142f * (bottom + (top - bottom) * v);
}

float Noise3(float x, float y, float z, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    int32_t ix = (int32_t)fx, iy = (int32_t)fy, iz = (int32_t)fz;
    float dx = x - fx, dy = y - fy, dz = z - fz;
    float u = Fade(dx), v = Fade(dy), w = Fade(dz);
    // Indexed [z][y][x]: the loops fill the eight corners of the cell around the point.
    float corner[2][2][2];
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                corner[k][j][i] = Gradient3(ix + i, iy + j, iz + k, seed, dx - i, dy - j, dz - k);
    // Blends along x, then along y, then along z, as Noise2 does with one more axis.
    float x00 = corner[0][0][0] + (corner[0][0][1] - corner[0][0][0]) * u;
    float x10 = corner[0][1][0] + (corner[0][1][1] - corner[0][1][0]) * u;
    float x01 = corner[1][0][0] + (corner[1][0][1] - corner[1][0][0]) * u;
    float x11 = corner[1][1][0] + (corner[1][1][1] - corner[1][1][0]) * u;
    float y0 = x00 + (x10 - x00) * v;
    float y1 = x01 + (x11 - x01) * v;
    return 0.9f * (y0 + (y1 - y0) * w);
}

float Fbm2(float x, float y, uint32_t seed, OCTAVES octaves) {
    return SumOctaves(octaves, false, [&](float f, uint32_t i) {
        // Each octave's seed is offset by its index, so the octaves are different patterns and not
        // one pattern at several scales.
        return Noise2(x * f, y * f, seed + i * 1013u);
    });
}

float Fbm3(float x, float y, float z, uint32_t seed, OCTAVES octaves) {
    return SumOctaves(octaves, false, [&](float f, uint32_t i) {
        return Noise3(x * f, y * f, z * f, seed + i * 1013u);
    });
}

float Turbulence3(float x, float y, float z, uint32_t seed, OCTAVES octaves) {
    return SumOctaves(octaves, true, [&](float f, uint32_t i) {
        // Absolute values keep every octave at 0 or above, which gives sharp creases where the
        // noise crosses zero.
        return Noise3(x * f, y * f, z * f, seed + i * 1013u);
    });
}

}  // namespace paint
