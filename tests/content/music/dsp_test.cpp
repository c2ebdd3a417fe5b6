// The synthesiser's building blocks: what is easy to get wrong in each.
// Oscillators must not alias, filters must stay stable however they are
// driven, envelopes must reach their levels on time, the limiter must hold its
// ceiling, and the reverb must fade.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/content/music/dsp_constants.h"
#include "tools/content/music/dynamics.h"
#include "tools/content/music/envelope.h"
#include "tools/content/music/filter.h"
#include "tools/content/music/oscillator.h"
#include "tools/content/music/prng.h"
#include "tools/content/music/reverb.h"

namespace {
// Share of a one-second signal's power that lies off the harmonics of an
// integer fundamental: with 44,100 samples every harmonic falls on a DFT bin,
// so what is elsewhere is aliasing (folded harmonics above Nyquist).
double AliasShareDb(const std::vector<float>& signal, int fundamental) {
    double total = 0.0;
    for (float x : signal) total += (double)x * x;
    double harmonic = 0.0;
    const size_t n = signal.size();
    for (int k = fundamental; k < kSampleRate / 2; k += fundamental) {
        // Goertzel: the power at bin k.
        double w = 2.0 * kPi * k / n, coefficient = 2.0 * std::cos(w);
        double s1 = 0.0, s2 = 0.0;
        for (float x : signal) {
            double s0 = x + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
        harmonic += 2.0 * power / n;
    }
    double mean = 0.0;
    for (float x : signal) mean += x;
    harmonic += mean * mean / n;
    return 10.0 * std::log10(std::fmax(total - harmonic, 1e-12) / total);
}

std::vector<float> Oscillate(WAVE wave, int hz) {
    OSCILLATOR oscillator(wave, 0.0);
    oscillator.SetPulseWidth(0.3f);
    std::vector<float> out(kSampleRate);
    for (float& x : out) x = oscillator.Next(hz);
    return out;
}

// The same waves drawn without band limiting, as a yardstick.
std::vector<float> Naive(WAVE wave, int hz) {
    std::vector<float> out(kSampleRate);
    double phase = 0.0;
    for (float& x : out) {
        if (wave == WAVE::SAW) x = (float)(2.0 * phase - 1.0);
        else if (wave == WAVE::PULSE) x = phase < 0.3 ? 1.0f : -1.0f;
        else x = phase < 0.5 ? (float)(4.0 * phase - 1.0) : (float)(3.0 - 4.0 * phase);
        phase += (double)hz / kSampleRate;
        phase -= std::floor(phase);
    }
    return out;
}

struct ALIASCASE {
    const char* name;
    WAVE wave;
    int hz;
    double ceilingDb;     // alias share must stay under this
    double gainOverNaive; // and this many dB under the naive wave's
};

class OscillatorAliasing : public ::testing::TestWithParam<ALIASCASE> {};

TEST_P(OscillatorAliasing, StaysFarBelowTheNaiveWave) {
    const ALIASCASE& c = GetParam();
    double limited = AliasShareDb(Oscillate(c.wave, c.hz), c.hz);
    double naive = AliasShareDb(Naive(c.wave, c.hz), c.hz);
    EXPECT_LT(limited, c.ceilingDb) << "naive " << naive;
    EXPECT_LT(limited, naive - c.gainOverNaive) << "naive " << naive;
}

INSTANTIATE_TEST_SUITE_P(Waves, OscillatorAliasing, ::testing::Values(
    ALIASCASE{"SawLow", WAVE::SAW, 441, -45.0, 10.0},
    ALIASCASE{"SawHigh", WAVE::SAW, 3001, -25.0, 10.0},
    ALIASCASE{"PulseHigh", WAVE::PULSE, 2503, -25.0, 10.0},
    ALIASCASE{"TriangleHigh", WAVE::TRIANGLE, 3001, -47.0, 10.0}),
    [](const ::testing::TestParamInfo<ALIASCASE>& info) { return std::string(info.param.name); });

TEST(Oscillator, SineTableMatchesTheSineFunction) {
    double worst = 0.0;
    for (int i = 0; i < 100000; ++i) {
        double phase = i * 0.0000731 - 2.0;
        worst = std::fmax(worst, std::fabs(SineOfPhase(phase) - std::sin(2.0 * kPi * phase)));
    }
    EXPECT_LT(worst, 1e-5);
}

TEST(Oscillator, KeepsItsPitch) {
    // Zero crossings of a 1 kHz saw over one second: one per period.
    OSCILLATOR saw(WAVE::SAW, 0.25);
    int rising = 0;
    float last = saw.Next(1000.0);
    for (int i = 1; i < kSampleRate; ++i) {
        float x = saw.Next(1000.0);
        if (last < 0.0f && x >= 0.0f) ++rising;
        last = x;
    }
    EXPECT_EQ(rising, 1000);
}

struct FILTERCASE {
    const char* name;
    FILTERMODE mode;
    float cutoff;
    float resonance;
};

class FilterStability : public ::testing::TestWithParam<FILTERCASE> {};

// An impulse dies away, even at full resonance and at the extremes of cutoff.
TEST_P(FilterStability, ImpulseResponseDecays) {
    const FILTERCASE& c = GetParam();
    SVF filter;
    filter.SetMode(c.mode);
    filter.Set(c.cutoff, c.resonance);
    double early = 0.0, late = 0.0;
    for (int n = 0; n < 4 * kSampleRate; ++n) {
        float y = filter.Process(n == 0 ? 1.0f : 0.0f);
        ASSERT_TRUE(std::isfinite(y));
        if (n < kSampleRate / 10) early = std::fmax(early, std::fabs(y));
        if (n >= 3 * kSampleRate) late = std::fmax(late, std::fabs(y));
    }
    EXPECT_GT(early, 0.0);
    EXPECT_LT(late, 1e-6);
}

// Cutoff jumping at random every sample, as a fast envelope or noise
// modulation does, cannot build up energy.
TEST_P(FilterStability, RandomlyModulatedCutoffStaysBounded) {
    const FILTERCASE& c = GetParam();
    SVF filter;
    filter.SetMode(c.mode);
    PRNG random(7);
    float peak = 0.0f;
    for (int n = 0; n < kSampleRate; ++n) {
        filter.Set(20.0f * std::exp2(random.Uniform() * 10.0f), c.resonance);
        float y = filter.Process(random.Bipolar());
        ASSERT_TRUE(std::isfinite(y));
        peak = std::fmax(peak, std::fabs(y));
    }
    EXPECT_LT(peak, 60.0f);
}

INSTANTIATE_TEST_SUITE_P(Settings, FilterStability, ::testing::Values(
    FILTERCASE{"LowpassPlain", FILTERMODE::LOWPASS, 1000.0f, 0.0f},
    FILTERCASE{"LowpassFullResonance", FILTERMODE::LOWPASS, 1000.0f, 1.0f},
    FILTERCASE{"LowpassNearNyquist", FILTERMODE::LOWPASS, 30000.0f, 1.0f},
    FILTERCASE{"LowpassBelowRange", FILTERMODE::LOWPASS, 1.0f, 0.9f},
    FILTERCASE{"BandpassResonant", FILTERMODE::BANDPASS, 5000.0f, 0.95f},
    FILTERCASE{"HighpassResonant", FILTERMODE::HIGHPASS, 200.0f, 0.95f},
    FILTERCASE{"NotchTop", FILTERMODE::NOTCH, 20000.0f, 0.5f}),
    [](const ::testing::TestParamInfo<FILTERCASE>& info) { return std::string(info.param.name); });

// Steady-state gain of a sine through the filter.
double SineGain(FILTERMODE mode, float cutoff, double hz) {
    SVF filter;
    filter.SetMode(mode);
    filter.Set(cutoff, 0.0f);
    OSCILLATOR sine(WAVE::SINE, 0.0);
    double peak = 0.0;
    for (int n = 0; n < kSampleRate / 2; ++n) {
        float y = filter.Process(sine.Next(hz));
        if (n > kSampleRate / 4) peak = std::fmax(peak, std::fabs(y));
    }
    return peak;
}

TEST(Filter, PassesAndStopsWhereItShould) {
    EXPECT_NEAR(SineGain(FILTERMODE::LOWPASS, 1000.0f, 50.0), 1.0, 0.02);
    EXPECT_NEAR(SineGain(FILTERMODE::LOWPASS, 1000.0f, 1000.0), 0.5, 0.03);  // Q 0.5 at cutoff
    EXPECT_LT(SineGain(FILTERMODE::LOWPASS, 1000.0f, 10000.0), 0.02);         // 12 dB per octave
    EXPECT_NEAR(SineGain(FILTERMODE::HIGHPASS, 1000.0f, 15000.0), 1.0, 0.03);
    EXPECT_LT(SineGain(FILTERMODE::HIGHPASS, 1000.0f, 100.0), 0.02);
}

struct ADSRCASE {
    const char* name;
    ADSRSHAPE shape;
    float holdSeconds;
};

class EnvelopeShape : public ::testing::TestWithParam<ADSRCASE> {};

// Full level at the end of the attack, within 1% of sustain at the end of the
// decay, exactly zero at the end of the release; each stage moves one way
// and the level never leaves 0..1.
TEST_P(EnvelopeShape, ReachesEachLevelOnTime) {
    const ADSRCASE& c = GetParam();
    ADSR envelope(c.shape);
    envelope.GateOn();
    const int attack = (int)(c.shape.attack * kSampleRate);
    const int hold = (int)(c.holdSeconds * kSampleRate);
    int reachedFull = -1;
    float last = 0.0f;
    for (int n = 0; n < hold; ++n) {
        float level = envelope.Next();
        ASSERT_GE(level, 0.0f);
        ASSERT_LE(level, 1.0f);
        if (reachedFull < 0) {
            ASSERT_GE(level, last) << "attack falls at " << n;
            if (level >= 1.0f) reachedFull = n;
        } else {
            ASSERT_LE(std::fabs(level - c.shape.sustain), std::fabs(last - c.shape.sustain) + 1e-6f)
                << "decay moves away from sustain at " << n;
        }
        if (n == attack + (int)(c.shape.decay * kSampleRate) + 2) {
            EXPECT_NEAR(level, c.shape.sustain, 0.011f * (1.0f - c.shape.sustain) + 1e-4f);
        }
        last = level;
    }
    EXPECT_NEAR(reachedFull, attack, 2 + attack / 100);
    envelope.GateOff();
    int released = 0;
    while (!envelope.Finished() && released < 10 * kSampleRate) {
        float level = envelope.Next();
        ASSERT_LE(level, last + 1e-7f);
        last = level;
        ++released;
    }
    EXPECT_EQ(envelope.Level(), 0.0f);
    // The release runs its full time from full level, proportionally less
    // from a lower one, never longer.
    EXPECT_LE(released, (int)(c.shape.release * kSampleRate) + 2);
    if (c.shape.sustain == 1.0f) {
        EXPECT_GE(released, (int)(c.shape.release * kSampleRate) - 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, EnvelopeShape, ::testing::Values(
    ADSRCASE{"Pluck", {0.001f, 0.2f, 0.0f, 0.1f}, 0.5f},
    ADSRCASE{"Pad", {0.8f, 1.0f, 0.85f, 1.6f}, 2.5f},
    ADSRCASE{"Organ", {0.01f, 0.1f, 1.0f, 0.3f}, 0.5f},
    ADSRCASE{"Instant", {0.0f, 0.0f, 0.5f, 0.0f}, 0.1f}),
    [](const ::testing::TestParamInfo<ADSRCASE>& info) { return std::string(info.param.name); });

TEST(Envelope, RetriggerRisesFromTheCurrentLevel) {
    ADSR envelope({0.1f, 0.1f, 0.5f, 0.5f});
    envelope.GateOn();
    for (int n = 0; n < kSampleRate / 2; ++n) envelope.Next();
    envelope.GateOff();
    for (int n = 0; n < kSampleRate / 20; ++n) envelope.Next();
    float before = envelope.Level();
    envelope.GateOn();
    EXPECT_GT(envelope.Next(), before);
}

TEST(Limiter, HoldsTheCeilingAndPassesQuietSoundUntouched) {
    const float ceiling = 0.84f;
    LIMITER limiter(ceiling, 0.003f, 0.1f);
    PRNG random(3);
    std::vector<float> input(2 * kSampleRate);
    for (size_t n = 0; n < input.size(); ++n) {
        bool burst = (n / 4000) % 5 == 2;
        input[n] = random.Bipolar() * (burst ? 4.0f : 0.3f);
    }
    // Quiet stretches that follow a burst by more than the release are
    // let through at unity gain.
    float peak = 0.0f;
    int unchanged = 0, quietChecked = 0;
    const int delay = limiter.Delay();
    for (size_t n = 0; n < input.size() + delay; ++n) {
        float in = n < input.size() ? input[n] : 0.0f;
        float left, right;
        limiter.Process(in, -in, &left, &right);
        peak = std::fmax(peak, std::fmax(std::fabs(left), std::fabs(right)));
        if (n >= (size_t)delay && n - delay < 4000) {
            ++quietChecked;
            if (left == input[n - delay]) ++unchanged;
        }
    }
    EXPECT_LE(peak, ceiling);
    EXPECT_EQ(unchanged, quietChecked);
}

TEST(Compressor, LeavesQuietSignalsAtMakeupGainAndTamesLoudOnes) {
    COMPRESSORSETTINGS settings;
    settings.thresholdDb = -20.0f;
    settings.ratio = 4.0f;
    settings.makeupDb = 0.0f;
    auto steady = [&](float amplitude) {
        COMPRESSOR compressor(settings);
        OSCILLATOR sine(WAVE::SINE, 0.0);
        float peak = 0.0f;
        for (int n = 0; n < kSampleRate; ++n) {
            float left = amplitude * sine.Next(440.0), right = left;
            compressor.Process(&left, &right);
            if (n > kSampleRate / 2) peak = std::fmax(peak, std::fabs(left));
        }
        return peak;
    };
    EXPECT_NEAR(steady(0.05f), 0.05f, 0.002f);
    // A 0.7 sine is 14 dB (mean power) to 17 dB (peaks) over the threshold,
    // and the detector, quick to rise and slow to fall, sits between the two:
    // 4:1 takes 10.5 to 12.8 dB off.
    float loud = steady(0.7f);
    EXPECT_LT(loud, 0.7f * DbToGain(-10.0f));
    EXPECT_GT(loud, 0.7f * DbToGain(-13.5f));
}

TEST(Reverb, TailFallsSixtyDecibelsInTheDecayTime) {
    REVERBSETTINGS settings;
    settings.decaySeconds = 1.5f;
    settings.damping = 20000.0f;
    REVERB reverb(settings);
    auto windowPower = [](const std::vector<float>& x, int from, int length) {
        double sum = 0.0;
        for (int n = from; n < from + length; ++n) sum += (double)x[n] * x[n];
        return 10.0 * std::log10(sum / length + 1e-30);
    };
    std::vector<float> left(4 * kSampleRate), right(4 * kSampleRate);
    for (int n = 0; n < 4 * kSampleRate; ++n) {
        float l = 0.0f, r = 0.0f;
        reverb.Process(n == 0 ? 1.0f : 0.0f, n == 0 ? 1.0f : 0.0f, &l, &r);
        ASSERT_TRUE(std::isfinite(l) && std::isfinite(r));
        left[n] = l;
        right[n] = r;
    }
    const int window = kSampleRate / 10;
    double start = windowPower(left, kSampleRate / 10, window);
    double after = windowPower(left, kSampleRate / 10 + (int)(1.5f * kSampleRate), window);
    EXPECT_NEAR(start - after, 60.0, 8.0);
    // The two sides differ: the reverb is wide, not a mono tail.
    double difference = 0.0, sum = 0.0;
    for (int n = 0; n < kSampleRate; ++n) {
        difference += std::fabs(left[n] - right[n]);
        sum += std::fabs(left[n]) + std::fabs(right[n]);
    }
    EXPECT_GT(difference, 0.3 * sum);
}

TEST(Prng, SameSeedSameNumbersOtherSeedOthers) {
    PRNG a(42), b(42), c(43);
    bool allEqual = true, anyDifferent = false;
    for (int i = 0; i < 1000; ++i) {
        uint32_t x = a.Next();
        allEqual &= x == b.Next();
        anyDifferent |= x != c.Next();
    }
    EXPECT_TRUE(allEqual);
    EXPECT_TRUE(anyDifferent);
}
}  // namespace
