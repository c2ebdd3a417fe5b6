// The sky dome: its painter (gradient by elevation, the horizon warmer towards
// the sun, a glow round it, streaks of cloud) and its four inward quarters.
#include "tools/content/scenes/sky_dome.h"

#include <cmath>
#include <vector>

#include "tools/content/geometry/sweep.h"
#include "tools/content/noise/noise.h"

namespace {
const int kSkySize = 256;
const float kHalfPi = kPi / 2;

float Clamp01(float x) { return std::fmin(std::fmax(x, 0.0f), 1.0f); }

// The angle between two directions given by azimuth and elevation.
float AngleBetween(float az0, float el0, float az1, float el1) {
    float c = std::sin(el0) * std::sin(el1) + std::cos(el0) * std::cos(el1) * std::cos(az0 - az1);
    return std::acos(Clamp(c, -1.0f, 1.0f));
}

// Elevation of texture row v in a quarter whose rim lies at lowest (v = 0 at
// the zenith, as the lathe lays v along the profile from its first point).
float ElevationAt(float v, float lowest) { return kHalfPi - v * (kHalfPi - lowest); }

// Half a texel in from each edge, so that bilinear filtering never reaches
// round to the opposite edge of a quarter.
float Inset(float t) { return (0.5f + t * (kSkySize - 1)) / kSkySize; }

std::string QuarterName(const std::string& prefix, int q) { return prefix + "SKY" + std::to_string(q + 1); }
}  // namespace

COLOUR SkyColour(const SKYSTYLE& s, float azimuth, float elevation) {
    float towardsSun = 0.5f + 0.5f * std::cos(azimuth - s.sunAzimuth);
    COLOUR horizon = Mix(s.horizonAway, s.horizonSun, towardsSun * towardsSun * towardsSun);
    float height = std::fmax(elevation, 0.0f);
    // Horizon colour up to about horizonWidth, then the upper sky, then the zenith.
    COLOUR sky = Mix(horizon, s.upper, Smoothstep(0, s.horizonWidth * 2, height));
    sky = Mix(sky, s.zenith, Smoothstep(0.4f, kHalfPi, height));
    float fromSun = AngleBetween(azimuth, std::fmax(elevation, 0.0f), s.sunAzimuth, s.sunElevation);
    float glow = std::exp(-fromSun / s.glowWidth) * (1 - 0.5f * Smoothstep(0, 0.5f, height));
    sky = sky + s.glow * (0.85f * glow);
    // Streaks: long thin clouds low in the sky, lit on the sun's side.
    if (s.streaks > 0) {
        float x = azimuth / (2 * kPi) * 16, y = elevation * 40;
        float n = Fbm2(x, y, 4, s.seed, 16, 0);
        float band = Smoothstep(0.02f, 0.06f, elevation) * (1 - Smoothstep(0.25f, 0.45f, elevation));
        float cloud = Smoothstep(0.1f, 0.45f, n) * band * s.streaks;
        COLOUR tone = Mix(s.streakShade, s.streakLit, towardsSun * towardsSun);
        sky = Mix(sky, tone + s.glow * (0.5f * glow), Clamp01(cloud));
    }
    if (elevation < 0) {
        COLOUR below = Mix(s.below, s.belowSun, towardsSun * towardsSun);
        sky = Mix(sky, below, Smoothstep(0, s.belowFade, -elevation));
    }
    return sky;
}

void PaintSky(CONTENTSET* set, const std::string& prefix, const SKYSTYLE& style, float lowest) {
    for (int q = 0; q < 4; ++q) {
        CANVAS quarter(kSkySize, kSkySize);
        quarter.Paint([&](float u, float v) {
            // The mesh's (u, v) was inset; undo it to find the direction.
            float tu = (u * kSkySize - 0.5f) / (kSkySize - 1), tv = (v * kSkySize - 0.5f) / (kSkySize - 1);
            return SkyColour(style, ((float)q + tu) * kHalfPi, ElevationAt(tv, lowest));
        });
        AddJpegTexture(set, QuarterName(prefix, q) + ".JPG", quarter);
    }
}

void AddSkyMaterials(SCENEBUILDER* scene, const std::string& prefix) {
    for (int q = 0; q < 4; ++q) scene->AddMaterial(QuarterName(prefix, q), QuarterName(prefix, q) + ".JPG");
}

MESH SkyDome(const std::string& prefix, VEC3 centre, float radius, float lowest) {
    // From the zenith down: running downwards, the lathe faces inwards.
    std::vector<VEC2> profile;
    const int rows = 28;
    for (int i = 0; i <= rows; ++i) {
        float elevation = ElevationAt((float)i / rows, lowest);
        profile.push_back({radius * std::cos(elevation), radius * std::sin(elevation)});
    }
    profile.front().u = 0;
    MESH dome;
    for (int q = 0; q < 4; ++q) {
        size_t first = dome.vertices.size();
        Lathe(&dome, profile, 16, SURFACE(QuarterName(prefix, q)),
              Then(Rotation({0, 0, 1}, (float)q * kHalfPi), Translation(centre)), kHalfPi);
        for (size_t i = first; i < dome.vertices.size(); ++i) {
            VEC2& uv = dome.vertices[i].uv;
            uv = {Inset(uv.u), Inset(uv.v)};
        }
    }
    return dome;
}
