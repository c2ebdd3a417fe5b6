// Sound effects (see effects.h). Each is built from a few layers that a
// sound designer would stack: a low boom for weight, a bright crack for the
// moment of impact, noise shaped by moving filters for air and debris, and
// scattered crackles; left and right take separate noise so they spread wide.
#include "tools/content/music/effects.h"

#include <cmath>

#include "tools/content/music/dsp_constants.h"
#include "tools/content/music/filter.h"
#include "tools/content/music/oscillator.h"

namespace {
// Equals 1 at t = 0 and about 0.37 after one time constant.
float Decay(float seconds, float timeConstant) { return std::exp(-seconds / timeConstant); }

// A falling sine: the body of every impact.
struct BOOM {
    OSCILLATOR sine{WAVE::SINE, 0.0};
    float Next(float t, float fromHz, float toHz, float fall) {
        // The frequency glides exponentially from fromHz to toHz. For example, 110 to 34 Hz with
        // fall 0.09 is about 62 Hz at t = 0.09 s.
        return sine.Next(toHz + (fromHz - toHz) * Decay(t, fall));
    }
};

// Random clicks, each a short decaying burst, at a given rate per second.
struct CRACKLE {
    float level = 0.0f;
    float Next(PRNG* random, float rate) {
        // The chance per sample is rate / kSampleRate, so rate 60 gives about 60 clicks per second
        // on average. Each click restarts the level somewhere between 0.3 and 1.
        if (random->Uniform() < rate / kSampleRate) level = random->Range(0.3f, 1.0f);
        // Multiplying by 0.992 per sample halves the level in about 86 samples, roughly 2 ms.
        level *= 0.992f;
        return level * random->Bipolar();
    }
};

// Stereo noise through its own filter per side.
struct WIDENOISE {
    // Each side keeps its own filter state and draws its own noise sample, so left and right
    // decorrelate.
    SVF left, right;
    void Set(float cutoff, float resonance) {
        left.Set(cutoff, resonance);
        right.Set(cutoff, resonance);
    }
    void Mode(FILTERMODE mode) {
        left.SetMode(mode);
        right.SetMode(mode);
    }
    // Adds into *l and *r rather than assigning, so several layers can stack into one frame.
    void Next(PRNG* random, float level, float* l, float* r) {
        *l += level * left.Process(random->Bipolar());
        *r += level * right.Process(random->Bipolar());
    }
};

// An incoming projectile's falling whistle, then the impact.
void Strike(const NOTE& note, float tone, PRNG* random, SOUND* out) {
    const float whistle = 0.7f;
    // 0.7 s is 30870 frames of whistle before the note start; the buffer is that plus the note
    // length.
    const size_t preroll = (size_t)(whistle * kSampleRate);
    out->Resize(preroll + (size_t)(note.length * kSampleRate));
    out->preroll = preroll;
    OSCILLATOR whistleTone(WAVE::TRIANGLE, 0.0);
    BOOM boom;
    WIDENOISE crack, crunch, debris;
    crack.Set(6000.0f * std::exp2(tone), 0.1f);
    crunch.Mode(FILTERMODE::BANDPASS);
    crunch.Set(900.0f * std::exp2(tone), 0.3f);
    CRACKLE crackles[2];
    for (size_t n = 0; n < out->Frames(); ++n) {
        // t is negative through the preroll and reaches 0 at the frame of impact.
        float t = ((float)n - (float)preroll) / kSampleRate;
        float l = 0.0f, r = 0.0f;
        if (t < 0.0f) {
            float u = 1.0f + t / whistle;   // 0..1 over the whistle
            // The whistle falls from 1900 Hz to 800 Hz as u goes from 0 to 1, and its level grows
            // as u².
            float value = 0.12f * u * u * whistleTone.Next(1900.0 - 1100.0 * u);
            // The gains move from (1, 0.4) to (0.4, 1), so the projectile pans from left to right
            // as it arrives.
            l += value * (1.0f - 0.6f * u);
            r += value * (0.4f + 0.6f * u);
        } else {
            float body = 1.1f * boom.Next(t, 110.0f, 34.0f, 0.09f) * Decay(t, 0.35f) * std::fmin(1.0f, t * 3000.0f);
            l += body;
            r += body;
            crack.Next(random, 1.4f * Decay(t, 0.05f), &l, &r);
            crunch.Next(random, 2.2f * Decay(t, 0.25f), &l, &r);
            // The debris cutoff sweeps down from 1600 Hz toward 200 Hz as the impact settles.
            debris.Set(200.0f + 1400.0f * Decay(t, 0.25f), 0.2f);
            debris.Next(random, 0.9f * Decay(t, 0.4f), &l, &r);
            float crackleRate = 60.0f * Decay(t, 0.35f);
            l += 0.25f * crackles[0].Next(random, crackleRate);
            r += 0.25f * crackles[1].Next(random, crackleRate);
        }
        out->left[n] = SoftClip(l * 1.2f);
        out->right[n] = SoftClip(r * 1.2f);
    }
}

// A rocket engine: a rumble that builds for the preroll, the ignition at the
// note's start, then the roar of lift-off receding over the note's length.
void Launch(const NOTE& note, float tone, PRNG* random, SOUND* out) {
    const float build = 4.5f;
    // The 4.5 s build is 198450 frames ahead of ignition.
    const size_t preroll = (size_t)(build * kSampleRate);
    const float length = (float)note.length;
    out->Resize(preroll + (size_t)(length * kSampleRate));
    out->preroll = preroll;
    WIDENOISE rumble, roar, crack;
    crack.Set(7000.0f, 0.1f);
    OSCILLATOR whine(WAVE::SAW, 0.0), sub(WAVE::SINE, 0.0);
    SVF whineFilter;
    whineFilter.Set(900.0f, 0.4f);
    BOOM boom;
    CRACKLE crackles[2];
    for (size_t n = 0; n < out->Frames(); ++n) {
        float t = ((float)n - (float)preroll) / kSampleRate;
        float l = 0.0f, r = 0.0f;
        if (t < 0.0f) {
            float u = 1.0f + t / build;     // 0..1 over the build
            // The cubic curve keeps the build quiet for most of the preroll; at u = 0.5 it is only
            // 1/8 of full level.
            float level = u * u * u;
            rumble.Set(70.0f + 260.0f * u, 0.3f);
            rumble.Next(random, 0.45f * level, &l, &r);
            float value = 0.06f * level * whineFilter.Process(whine.Next(140.0 + 260.0 * u * u))
                        + 0.2f * level * sub.Next(32.0 + 10.0 * u);
            l += value;
            r += value;
        } else {
            // Fade stays at 1 until 40% of the note has passed, then falls linearly to 0 at the
            // end; for example, with length 5 it starts falling at t = 2.
            float fade = std::fmin(1.0f, (length - t) / (0.6f * length));
            // Ignition ramps in over 1/60 s.
            float attack = std::fmin(1.0f, t * 60.0f);
            float body = 1.0f * boom.Next(t, 90.0f, 30.0f, 0.12f) * Decay(t, 0.7f) * attack;
            l += body;
            r += body;
            crack.Next(random, 1.0f * Decay(t, 0.08f), &l, &r);
            float opening = 1.0f - Decay(t, 0.35f);
            // The roar's cutoff opens as 1 - exp(-t/0.35) and closes again to 35% as fade falls.
            roar.Set((350.0f + 2600.0f * opening * std::exp2(tone)) * (0.35f + 0.65f * fade), 0.15f);
            roar.Next(random, 1.5f * fade * attack, &l, &r);
            rumble.Set(120.0f, 0.3f);
            rumble.Next(random, 2.2f * fade, &l, &r);
            float crackleRate = 220.0f * fade;
            l += 0.3f * fade * crackles[0].Next(random, crackleRate);
            r += 0.3f * fade * crackles[1].Next(random, crackleRate);
        }
        out->left[n] = SoftClip(l);
        out->right[n] = SoftClip(r);
    }
}

void Explosion(const NOTE& note, float tone, PRNG* random, SOUND* out) {
    const float length = (float)note.length;
    out->Resize((size_t)(length * kSampleRate));
    BOOM boom;
    WIDENOISE flash, blast, rumble;
    flash.Set(9000.0f, 0.1f);
    LFO roll(0.9f, random->Uniform());
    CRACKLE crackles[2];
    for (size_t n = 0; n < out->Frames(); ++n) {
        float t = (float)n / kSampleRate;
        // Tail falls linearly to zero over the last second. If the note is shorter than a second,
        // it starts below 1; for example, 0.5 at t = 0 for a 0.5 s note.
        float tail = std::fmin(1.0f, (length - t) / 1.0f);
        float l = 0.0f, r = 0.0f;
        float body = 1.6f * boom.Next(t, 85.0f, 24.0f, 0.25f) * Decay(t, 1.1f) * std::fmin(1.0f, t * 2000.0f);
        l += body;
        r += body;
        flash.Next(random, 1.5f * Decay(t, 0.07f), &l, &r);
        blast.Set((150.0f + 6000.0f * Decay(t, 0.5f)) * std::exp2(tone), 0.15f);
        blast.Next(random, 1.4f * Decay(t, 1.3f), &l, &r);
        rumble.Set(160.0f, 0.3f);
        // The rumble's level moves with the roll LFO and ramps in over the first 0.25 s.
        rumble.Next(random, 1.6f * (0.6f + 0.4f * roll.Next()) * Decay(t, 2.2f) * std::fmin(1.0f, t * 4.0f), &l, &r);
        float crackleRate = 120.0f * Decay(t, 1.0f);
        l += 0.3f * crackles[0].Next(random, crackleRate);
        r += 0.3f * crackles[1].Next(random, crackleRate);
        out->left[n] = SoftClip(l) * tail;
        out->right[n] = SoftClip(r) * tail;
    }
}

// Noise through a band that sweeps up, growing until the cut at the start.
void Riser(const NOTE& note, float tone, PRNG* random, SOUND* out) {
    const size_t frames = (size_t)(note.length * kSampleRate);
    out->Resize(frames);
    // The preroll is the whole buffer, so the riser ends exactly at the note start.
    out->preroll = frames;
    WIDENOISE band;
    band.Mode(FILTERMODE::BANDPASS);
    OSCILLATOR pitch(WAVE::SAW, 0.0);
    SVF pitchFilter;
    for (size_t n = 0; n < frames; ++n) {
        // Because n < frames, u runs from 0 up to just below 1.
        float u = (float)n / frames;
        float l = 0.0f, r = 0.0f;
        // With tone 0 the band centre sweeps 4.8 octaves, from 300 Hz toward about 8357 Hz.
        band.Set(300.0f * std::exp2(4.8f * u + tone), 0.55f);
        band.Next(random, 1.2f * u * u, &l, &r);
        pitchFilter.Set(600.0f + 5000.0f * u, 0.3f);
        // The saw glides up two octaves (24 semitones) above the note pitch while its filter
        // opens.
        float rising = 0.12f * u * u * pitchFilter.Process(pitch.Next(PitchToHz(note.pitch + 24.0f * u)));
        out->left[n] = l + rising;
        out->right[n] = r + rising;
    }
}

// A cymbal backwards: silence swelling into a hiss that stops at the start.
void ReverseCymbal(const NOTE& note, float tone, PRNG* random, SOUND* out) {
    const size_t frames = (size_t)(note.length * kSampleRate);
    out->Resize(frames);
    // The preroll is the whole buffer, so the hiss stops exactly at the note start.
    out->preroll = frames;
    WIDENOISE hiss;
    hiss.Mode(FILTERMODE::HIGHPASS);
    hiss.Set(3500.0f * std::exp2(tone), 0.2f);
    for (size_t n = 0; n < frames; ++n) {
        float u = (float)n / frames;
        float l = 0.0f, r = 0.0f;
        // The level exp(6(u - 1)) rises from about 0.0025 at the start to nearly 1 at the end.
        hiss.Next(random, std::exp(6.0f * (u - 1.0f)), &l, &r);
        out->left[n] = l;
        out->right[n] = r;
    }
}

void SubDrop(const NOTE& note, SOUND* out) {
    const float length = (float)note.length;
    out->Resize((size_t)(length * kSampleRate));
    BOOM boom;
    // SubDrop uses no noise and no generator: it glides from the note's pitch down to 40% of it,
    // with the fall and decay scaled by the note length.
    double from = PitchToHz(note.pitch);
    for (size_t n = 0; n < out->Frames(); ++n) {
        float t = (float)n / kSampleRate;
        float value = boom.Next(t, (float)from, (float)from * 0.4f, length * 0.35f)
                    * Decay(t, length * 0.3f) * std::fmin(1.0f, t * 500.0f);
        out->left[n] = value;
    }
    out->MonoToStereo();
}
}  // namespace

void RenderEffect(const PATCH& patch, const NOTE& note, uint64_t seed, SOUND* out) {
    // A fresh generator per call makes a render repeatable from its seed. Any other kind leaves an
    // empty sound.
    PRNG random(seed);
    const float tone = patch.tone + note.brightness;
    switch (patch.kind) {
    case VOICEKIND::STRIKE: Strike(note, tone, &random, out); break;
    case VOICEKIND::LAUNCH: Launch(note, tone, &random, out); break;
    case VOICEKIND::EXPLOSION: Explosion(note, tone, &random, out); break;
    case VOICEKIND::RISER: Riser(note, tone, &random, out); break;
    case VOICEKIND::REVERSECYMBAL: ReverseCymbal(note, tone, &random, out); break;
    case VOICEKIND::SUBDROP: SubDrop(note, out); break;
    default: out->Resize(0); break;
    }
}
