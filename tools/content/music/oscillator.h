// Band-limited oscillators. Saw and pulse waves have their steps smoothed by
// polynomial band-limited steps (polyBLEP) and the triangle its corners by
// band-limited ramps (polyBLAMP), so high notes do not fold back into audible
// aliases; the sine comes from a table. Phases are doubles: a note of several
// seconds keeps its pitch exact.
#pragma once

#include <cmath>
#include <cstdint>

#include "tools/content/music/dsp_constants.h"
#include "tools/content/music/prng.h"

enum class WAVE { SINE, SAW, PULSE, TRIANGLE, NOISE };

constexpr int kSineTableSize = 4096;
// sin(2 pi i / kSineTableSize) for i = 0 .. kSineTableSize (one extra entry).
extern const float* const kSineTable;

// sin(2 pi phase) for any phase, from the table with linear interpolation
// (error below 1e-6). Inline: every voice calls it per sample.
inline float SineOfPhase(double phase) {
    double position = (phase - std::floor(phase)) * kSineTableSize;
    int index = (int)position;
    if (index >= kSineTableSize) index = kSineTableSize - 1;
    float fraction = (float)(position - index);
    return kSineTable[index] + (kSineTable[index + 1] - kSineTable[index]) * fraction;
}

// The two-sample polynomial residuals: t is the phase in [0, 1), dt the
// phase step per sample.
inline float PolyBlep(double t, double dt) {
    if (t < dt) {
        double x = t / dt;
        return (float)(x + x - x * x - 1.0);
    }
    if (t > 1.0 - dt) {
        double x = (t - 1.0) / dt;
        return (float)(x * x + x + x + 1.0);
    }
    return 0.0f;
}

inline float PolyBlamp(double t, double dt) {
    if (t < dt) {
        double x = t / dt - 1.0;
        return (float)(-x * x * x / 3.0);
    }
    if (t > 1.0 - dt) {
        double x = (t - 1.0) / dt + 1.0;
        return (float)(x * x * x / 3.0);
    }
    return 0.0f;
}

class OSCILLATOR {
public:
    OSCILLATOR() = default;
    OSCILLATOR(WAVE wave, double phase, uint64_t seed = 1) : m_Wave(wave), m_Phase(phase), m_Noise(seed) {}

    void SetWave(WAVE wave) { m_Wave = wave; }
    void SetPhase(double phase) { m_Phase = phase; }
    // Duty cycle of the pulse wave, kept within (0.02, 0.98).
    void SetPulseWidth(float width);

    // The next sample (about -1..1) at the given frequency in hertz, with an
    // optional phase offset for phase modulation (sine only).
    inline float Next(double hz, double phaseOffset = 0.0);

private:
    WAVE m_Wave = WAVE::SINE;
    double m_Phase = 0.0;
    float m_PulseWidth = 0.5f;
    PRNG m_Noise;
};

float OSCILLATOR::Next(double hz, double phaseOffset) {
    double dt = hz / kSampleRate;
    if (dt > 0.49) dt = 0.49;
    if (dt < 0.0) dt = 0.0;
    const double t = m_Phase;
    float value = 0.0f;
    switch (m_Wave) {
    case WAVE::SINE:
        value = SineOfPhase(t + phaseOffset);
        break;
    case WAVE::SAW:
        value = (float)(2.0 * t - 1.0) - PolyBlep(t, dt);
        break;
    case WAVE::PULSE: {
        value = t < m_PulseWidth ? 1.0f : -1.0f;
        value += PolyBlep(t, dt);
        double falling = t + 1.0 - m_PulseWidth;
        value -= PolyBlep(falling >= 1.0 ? falling - 1.0 : falling, dt);
        break;
    }
    case WAVE::TRIANGLE: {
        // The slope turns by 8 per period at each corner, 8 dt per sample;
        // PolyBlamp is the integral of the residual of a step of 2, so the
        // corner takes 4 dt of it.
        value = t < 0.5 ? (float)(4.0 * t - 1.0) : (float)(3.0 - 4.0 * t);
        double half = t + 0.5;
        value += (float)(4.0 * dt) * (PolyBlamp(t, dt) - PolyBlamp(half >= 1.0 ? half - 1.0 : half, dt));
        break;
    }
    case WAVE::NOISE:
        value = m_Noise.Bipolar();
        break;
    }
    m_Phase += dt;
    if (m_Phase >= 1.0) m_Phase -= 1.0;
    return value;
}
