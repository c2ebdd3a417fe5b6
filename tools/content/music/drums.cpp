// Drum voices (see drums.h).
#include "tools/content/music/drums.h"

#include <cmath>

#include "tools/content/music/dsp_constants.h"
#include "tools/content/music/filter.h"
#include "tools/content/music/oscillator.h"

namespace {
// Equals 1 at t = 0 and about 0.37 after one time constant; e^-5 ≈ 0.007 after five.
float Decay(float seconds, float timeConstant) { return std::exp(-seconds / timeConstant); }

// Tuning factor of a drum note: 60 plays the drum as designed.
double Tune(const NOTE& note) { return std::exp2((note.pitch - 60.0) / 12.0); }

void Kick(const NOTE& note, float tone, PRNG* random, SOUND* out) {
    const double tune = Tune(note);
    const float decay = (float)note.length;
    // The tail is sized from the note length; for example, length 0.5 gives (0.8 + 0.05) s = 37485
    // frames.
    out->Resize((size_t)((decay * 1.6f + 0.05f) * kSampleRate));
    OSCILLATOR body(WAVE::SINE, 0.0);
    SVF click;
    click.SetMode(FILTERMODE::BANDPASS);
    // Tone is in octaves: each +1 doubles the click's centre, so tone 1 puts it at 6000 Hz.
    click.Set(3000.0f * std::exp2(tone), 0.3f);
    for (size_t n = 0; n < out->Frames(); ++n) {
        float t = (float)n / kSampleRate;
        // The pitch drops fast from a punch to the body's note.
        double hz = tune * (48.0 + 170.0 * Decay(t, 0.028f) + 30.0 * Decay(t, 0.12f));
        // The fmin ramp fades the body in over the first 0.5 ms so the waveform does not start
        // with a step.
        float value = body.Next(hz) * Decay(t, decay * 0.45f) * std::fmin(1.0f, t * 2000.0f);
        value += 0.35f * click.Process(random->Bipolar()) * Decay(t, 0.004f);
        out->left[n] = SoftClip(1.6f * value) * 0.9f;
    }
    out->MonoToStereo();
}

void Snare(const NOTE& note, float tone, PRNG* random, SOUND* out) {
    const double tune = Tune(note);
    const float decay = (float)note.length;
    // Five time constants of the noise decay, leaving it under 1% of its start by the end.
    out->Resize((size_t)((decay * 5.0f + 0.05f) * kSampleRate));
    OSCILLATOR low(WAVE::SINE, 0.0), high(WAVE::SINE, 0.25);
    SVF noiseShape;
    noiseShape.SetMode(FILTERMODE::BANDPASS);
    noiseShape.Set(4500.0f * std::exp2(tone), 0.1f);
    ONEPOLE lowCut;
    lowCut.Set(400.0f);
    for (size_t n = 0; n < out->Frames(); ++n) {
        float t = (float)n / kSampleRate;
        // Both body sines start 1.5 times higher and settle to their tuned pitch within a few tens
        // of milliseconds.
        float pitchDrop = 1.0f + 0.5f * Decay(t, 0.01f);
        float bodyLevel = Decay(t, 0.045f);
        float value = 0.55f * low.Next(tune * 185.0 * pitchDrop) * bodyLevel
                    + 0.35f * high.Next(tune * 330.0 * pitchDrop) * bodyLevel * Decay(t, 0.03f);
        // Bandpassed noise plus some broadband noise, both through a 400 Hz highpass that removes
        // the low end.
        float noise = lowCut.Highpass(noiseShape.Process(random->Bipolar()) * 2.2f + 0.4f * random->Bipolar());
        value += noise * Decay(t, decay);
        out->left[n] = SoftClip(1.3f * value);
    }
    out->MonoToStereo();
}

void Clap(const NOTE& note, float tone, PRNG* random, SOUND* out) {
    const float decay = (float)note.length;
    out->Resize((size_t)((decay * 5.0f + 0.06f) * kSampleRate));
    SVF band;
    band.SetMode(FILTERMODE::BANDPASS);
    band.Set(1250.0f * (float)Tune(note) * std::exp2(tone), 0.35f);
    // Three 4 ms bursts start at 0, 11 and 22 ms, each cut off at the next start; a final burst
    // from 34 ms decays with the note length.
    const float burstStarts[4] = {0.0f, 0.011f, 0.022f, 0.034f};
    for (size_t n = 0; n < out->Frames(); ++n) {
        float t = (float)n / kSampleRate;
        float level = 0.0f;
        // b stops at 2 because burstStarts[b + 1] is read, which keeps the index inside the array
        // of four.
        for (int b = 0; b < 3; ++b)
            if (t >= burstStarts[b] && t < burstStarts[b + 1]) level = Decay(t - burstStarts[b], 0.004f);
        if (t >= burstStarts[3]) level = Decay(t - burstStarts[3], decay);
        out->left[n] = 2.5f * band.Process(random->Bipolar()) * level;
    }
    // The right side is the same clap a hair later, a room's width.
    out->right.assign(out->Frames(), 0.0f);
    const size_t offset = 180;
    // 180 frames is about 4.1 ms at 44100 Hz; the first 180 right frames stay silent.
    for (size_t n = offset; n < out->Frames(); ++n) out->right[n] = out->left[n - offset];
}

// Six square waves at the inharmonic ratios of struck metal; hats and
// cymbals differ in filtering and decay.
void Metal(const NOTE& note, float tone, bool cymbal, PRNG* random, SOUND* out) {
    static const double kRatios[6] = {1.0, 1.483, 1.932, 2.546, 2.630, 3.897};
    // With tune 1 the six pulses run at 300, 444.9, 579.6, 763.8, 789 and 1169.1 Hz.
    const double base = 300.0 * Tune(note);
    const float decay = (float)note.length;
    out->Resize((size_t)((decay * 5.0f + 0.02f) * kSampleRate));
    OSCILLATOR squares[6];
    // The starting phases come from the seeded generator, so the same seed gives the same metal.
    for (int i = 0; i < 6; ++i) squares[i] = OSCILLATOR(WAVE::PULSE, random->Uniform());
    SVF band, high;
    band.SetMode(FILTERMODE::BANDPASS);
    band.Set((cymbal ? 7500.0f : 9500.0f) * std::exp2(tone), 0.25f);
    high.SetMode(FILTERMODE::HIGHPASS);
    high.Set(cymbal ? 4000.0f : 6500.0f, 0.1f);
    for (size_t n = 0; n < out->Frames(); ++n) {
        float t = (float)n / kSampleRate;
        float metal = 0.0f;
        for (int i = 0; i < 6; ++i) metal += squares[i].Next(base * kRatios[i]);
        float noise = random->Bipolar();
        float mix = cymbal ? 0.12f * metal + 0.8f * noise : 0.15f * metal + 0.5f * noise;
        // The cymbal level mixes 70% of the long decay with 30% of a decay 0.15 times as long, for
        // a sharp hit over a sustained wash.
        float level = cymbal ? 0.7f * Decay(t, decay) + 0.3f * Decay(t, decay * 0.15f) : Decay(t, decay);
        // The fmin ramp fades in over 0.25 ms.
        out->left[n] = high.Process(band.Process(mix) * 1.5f) * level * std::fmin(1.0f, t * 4000.0f);
    }
    out->MonoToStereo();
}

void Tom(const NOTE& note, float tone, PRNG* random, SOUND* out) {
    // Unlike the other drums, the note pitch is played directly as the tom's frequency, so pitch
    // 60 sounds at about 261.6 Hz; tone only moves the noise band.
    const double hz = PitchToHz(note.pitch);
    const float decay = (float)note.length;
    out->Resize((size_t)((decay * 5.0f + 0.05f) * kSampleRate));
    OSCILLATOR body(WAVE::SINE, 0.0), overtone(WAVE::SINE, 0.0);
    SVF noiseShape;
    noiseShape.Set(2500.0f * std::exp2(tone), 0.1f);
    for (size_t n = 0; n < out->Frames(); ++n) {
        float t = (float)n / kSampleRate;
        // The bend starts at 1.6 and settles to 1 with a time constant of 50 ms.
        double bend = 1.0 + 0.6 * Decay(t, 0.05f);
        float value = body.Next(hz * bend) * Decay(t, decay)
                    + 0.25f * overtone.Next(hz * 1.59 * bend) * Decay(t, decay * 0.4f)
                    + 0.3f * noiseShape.Process(random->Bipolar()) * Decay(t, 0.03f);
        out->left[n] = SoftClip(1.4f * value);
    }
    out->MonoToStereo();
}
}  // namespace

void RenderDrum(const PATCH& patch, const NOTE& note, uint64_t seed, SOUND* out) {
    // A fresh generator from the seed on every call makes the same patch, note and seed render
    // identical samples.
    PRNG random(seed);
    // Tone is summed in octaves and used as a power of two by every voice. An unknown kind leaves
    // an empty sound.
    const float tone = patch.tone + note.brightness;
    switch (patch.kind) {
    case VOICEKIND::KICK: Kick(note, tone, &random, out); break;
    case VOICEKIND::SNARE: Snare(note, tone, &random, out); break;
    case VOICEKIND::CLAP: Clap(note, tone, &random, out); break;
    case VOICEKIND::HAT: Metal(note, tone, false, &random, out); break;
    case VOICEKIND::CYMBAL: Metal(note, tone, true, &random, out); break;
    case VOICEKIND::TOM: Tom(note, tone, &random, out); break;
    default: out->Resize(0); break;
    }
}
