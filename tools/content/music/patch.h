// What an instrument is: the kind of voice that plays it and that voice's
// settings, plus where the instrument sits in the mix (level, pan, sends, how
// much it ducks under the kick and under the sound effects).
#pragma once

#include "tools/content/music/envelope.h"
#include "tools/content/music/filter.h"
#include "tools/content/music/oscillator.h"

enum class VOICEKIND {
    SYNTH,          // subtractive: oscillators, filter, envelopes
    FM,             // two-operator FM: bells, electric piano, plucked metal
    KICK, SNARE, CLAP, HAT, TOM, CYMBAL,
    STRIKE,         // an impact on the city: a whistle, a boom, debris
    LAUNCH,         // a rocket engine: a rumble that builds, ignition, roar
    EXPLOSION,      // the largest impact, with a long rolling tail
    RISER,          // filtered noise rising into a cut
    REVERSECYMBAL,  // a cymbal played backwards into a downbeat
    SUBDROP,        // a falling sine under a downbeat
};

struct SYNTHSETTINGS {
    WAVE wave1 = WAVE::SAW;
    WAVE wave2 = WAVE::SAW;
    float osc2Semitones = 0.0f;     // interval of the second oscillator
    float osc2Cents = 7.0f;         // its detune
    float osc2Level = 0.0f;
    float subLevel = 0.0f;          // sine an octave below
    float noiseLevel = 0.0f;
    float pulseWidth = 0.5f;
    float pwmDepth = 0.0f;          // pulse width swing, 0..0.45
    float pwmRate = 0.3f;
    int unison = 1;                 // copies of oscillator 1, 1..3
    float unisonCents = 0.0f;       // detune between the copies
    float width = 0.0f;             // 0 mono .. 1 copies hard left and right

    FILTERMODE filterMode = FILTERMODE::LOWPASS;
    float cutoff = 2000.0f;         // hertz at middle C, before the envelope
    float keyTrack = 0.5f;          // 1: the cutoff follows the pitch fully
    float resonance = 0.2f;
    float envOctaves = 2.0f;        // filter envelope depth
    ADSRSHAPE filterEnv;
    ADSRSHAPE ampEnv;
    float filterLfoOctaves = 0.0f;
    float filterLfoRate = 0.2f;

    float vibratoCents = 0.0f;
    float vibratoRate = 5.0f;
    float vibratoDelay = 0.3f;      // seconds before vibrato fades in
    float glide = 0.0f;             // seconds between legato notes
    float drive = 0.0f;             // 0 clean .. 1 strongly saturated

    float fmRatio = 1.0f;           // modulator frequency over carrier
    float fmIndex = 1.0f;           // modulation depth at the attack
    float fmSustainIndex = 0.2f;
    float fmDecay = 0.5f;           // seconds for the index to settle
};

struct PATCH {
    const char* name = "";
    VOICEKIND kind = VOICEKIND::SYNTH;
    SYNTHSETTINGS synth;
    float gain = 0.5f;
    float pan = 0.0f;               // -1 left .. 1 right
    float reverbSend = 0.1f;
    float delaySend = 0.0f;
    float kickDuck = 0.0f;          // 0..1: how far the kick pushes it down
    float effectDuck = 0.0f;        // 0..1: how far sound effects push it down
    float tone = 0.0f;              // drums and effects: brighter (+) or darker (-)
};
