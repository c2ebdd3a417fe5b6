// The band (see instruments.h). Levels are set so that at velocity 1 the
// instruments sit together as a mix: drums and bass in front, pads behind,
// the lead on top; sound effects far louder, to stand out over the music.
#include "tools/content/music/instruments.h"

namespace {
// The music's share of the master: it sits about 10 dB under the limiter's
// ceiling, which leaves the impacts room to stand out.
constexpr float kMusicLevel = 0.6f;

// The name is set on the copy passed in; the value AddPatch returns is what the INSTRUMENTS fields
// hold and what notes later refer to.
int Add(SCORE* score, const char* name, PATCH patch) {
    patch.name = name;
    return score->AddPatch(patch);
}

// Drum levels go through kMusicLevel: the kick's 0.5 becomes 0.3 in the mix.
PATCH Drum(VOICEKIND kind, float gain, float reverb) {
    PATCH patch;
    patch.kind = kind;
    patch.gain = gain * kMusicLevel;
    patch.reverbSend = reverb;
    return patch;
}

void AddDrums(SCORE* score, INSTRUMENTS* band) {
    band->kick = Add(score, "kick", Drum(VOICEKIND::KICK, 0.5f, 0.03f));
    band->snare = Add(score, "snare", Drum(VOICEKIND::SNARE, 0.4f, 0.22f));
    band->clap = Add(score, "clap", Drum(VOICEKIND::CLAP, 0.3f, 0.3f));
    // The open hat starts as a copy of this patch, so it inherits the hat's kind and reverb send.
    PATCH hat = Drum(VOICEKIND::HAT, 0.22f, 0.06f);
    hat.pan = 0.25f;
    band->hat = Add(score, "hat", hat);
    // Drum is not called again for the open hat, so kMusicLevel has to be applied by hand: 0.18 *
    // 0.6 = 0.108.
    hat.gain = 0.18f * kMusicLevel;
    hat.pan = -0.2f;
    band->openHat = Add(score, "openHat", hat);
    PATCH crash = Drum(VOICEKIND::CYMBAL, 0.28f, 0.25f);
    crash.pan = -0.3f;
    band->crash = Add(score, "crash", crash);
    // Crash and ride are the same CYMBAL voice; gain, pan, send and tone tell them apart.
    PATCH ride = Drum(VOICEKIND::CYMBAL, 0.12f, 0.1f);
    ride.pan = 0.35f;
    ride.tone = 0.5f;
    band->ride = Add(score, "ride", ride);
    band->tom = Add(score, "tom", Drum(VOICEKIND::TOM, 0.4f, 0.3f));
    // The rim is the snare voice with its tone set to 1 instead of the default tone.
    PATCH rim = Drum(VOICEKIND::SNARE, 0.25f, 0.2f);
    rim.tone = 1.0f;
    rim.pan = -0.3f;
    band->rim = Add(score, "rim", rim);

}

// Every pitched patch starts here: level scaled by kMusicLevel and an effect duck of 0.85, so at
// the peak of an impact's curve these patches drop to 15% of their level.
PATCH Synth(float gain, float reverb, float delay, float kickDuck) {
    PATCH patch;
    patch.kind = VOICEKIND::SYNTH;
    patch.gain = gain * kMusicLevel;
    patch.reverbSend = reverb;
    patch.delaySend = delay;
    patch.kickDuck = kickDuck;
    patch.effectDuck = 0.85f;
    return patch;
}

void AddBasses(SCORE* score, INSTRUMENTS* band) {
    // A kick duck of 0.45 leaves the bass at 55% at the kick's peak.
    PATCH bass = Synth(0.17f, 0.0f, 0.0f, 0.45f);
    // s refers into bass.synth, so the edits below change the bass patch itself.
    SYNTHSETTINGS& s = bass.synth;
    s.wave1 = WAVE::SAW;
    s.wave2 = WAVE::PULSE;
    s.osc2Level = 0.5f;
    s.osc2Cents = -6.0f;
    s.subLevel = 0.8f;
    s.cutoff = 260.0f;
    s.keyTrack = 0.6f;
    s.resonance = 0.35f;
    s.envOctaves = 2.6f;
    s.filterEnv = {0.002f, 0.22f, 0.1f, 0.12f};
    s.ampEnv = {0.003f, 0.3f, 0.8f, 0.06f};
    s.drive = 0.35f;
    s.glide = 0.04f;
    band->bass = Add(score, "bass", bass);

    // Copying the finished bass keeps its sub level, drive, glide, ducking and amp envelope; only
    // the fields written here change.
    PATCH pulse = bass;
    // The copy does not pass through Synth, so the level is rescaled by hand: 0.15 * 0.6 = 0.09.
    pulse.gain = 0.15f * kMusicLevel;
    pulse.synth.wave1 = WAVE::PULSE;
    pulse.synth.pulseWidth = 0.3f;
    pulse.synth.pwmDepth = 0.15f;
    pulse.synth.cutoff = 380.0f;
    pulse.synth.filterEnv = {0.002f, 0.12f, 0.05f, 0.1f};
    pulse.synth.envOctaves = 3.0f;
    band->pulseBass = Add(score, "pulseBass", pulse);

    // The sub bass starts fresh from Synth, so it takes none of the bass settings above: its
    // second oscillator, resonance and drive are left as SYNTHSETTINGS has them.
    PATCH sub = Synth(0.3f, 0.0f, 0.0f, 0.3f);
    sub.synth.wave1 = WAVE::TRIANGLE;
    sub.synth.subLevel = 0.6f;
    sub.synth.cutoff = 300.0f;
    sub.synth.envOctaves = 0.5f;
    sub.synth.ampEnv = {0.02f, 0.5f, 0.9f, 0.5f};
    band->subBass = Add(score, "subBass", sub);
}

void AddPads(SCORE* score, INSTRUMENTS* band) {
    // The pad's 0.075 becomes 0.045 after kMusicLevel.
    PATCH pad = Synth(0.075f, 0.45f, 0.0f, 0.35f);
    SYNTHSETTINGS& s = pad.synth;
    s.wave1 = WAVE::SAW;
    s.unison = 3;
    s.unisonCents = 14.0f;
    s.width = 0.9f;
    s.wave2 = WAVE::PULSE;
    s.osc2Level = 0.3f;
    s.osc2Semitones = 12.0f;
    s.pwmDepth = 0.2f;
    s.cutoff = 1100.0f;
    s.keyTrack = 0.3f;
    s.resonance = 0.15f;
    s.envOctaves = 1.0f;
    s.filterEnv = {0.8f, 1.5f, 0.5f, 1.5f};
    s.ampEnv = {0.6f, 1.0f, 0.85f, 1.6f};
    s.filterLfoOctaves = 0.4f;
    s.filterLfoRate = 0.13f;
    band->pad = Add(score, "pad", pad);

    // The dark pad, strings and choir copy the pad as it stands here; later edits through s would
    // not reach them.
    PATCH dark = pad;
    dark.gain = 0.12f * kMusicLevel;
    dark.synth.cutoff = 450.0f;
    dark.synth.osc2Level = 0.0f;
    dark.synth.ampEnv = {1.5f, 1.0f, 0.9f, 2.5f};
    dark.synth.filterLfoOctaves = 0.6f;
    band->darkPad = Add(score, "darkPad", dark);

    // Strings keep the pad's three-voice unison, width and filter LFO, and add a delayed vibrato.
    PATCH strings = pad;
    strings.gain = 0.08f * kMusicLevel;
    strings.reverbSend = 0.6f;
    strings.synth.osc2Level = 0.0f;
    strings.synth.unisonCents = 10.0f;
    strings.synth.cutoff = 1800.0f;
    strings.synth.ampEnv = {1.2f, 1.0f, 0.9f, 2.0f};
    strings.synth.filterEnv = {1.5f, 2.0f, 0.6f, 2.0f};
    strings.synth.vibratoCents = 8.0f;
    strings.synth.vibratoRate = 4.8f;
    strings.synth.vibratoDelay = 0.6f;
    band->strings = Add(score, "strings", strings);

    // The choir swaps the lowpass for a bandpass around 900 Hz, narrowed by resonance 0.35 and
    // barely following the key, with slow pulse-width movement.
    PATCH choir = pad;
    choir.gain = 0.1f * kMusicLevel;
    choir.reverbSend = 0.7f;
    choir.synth.wave1 = WAVE::PULSE;
    choir.synth.pulseWidth = 0.4f;
    choir.synth.pwmDepth = 0.25f;
    choir.synth.pwmRate = 0.4f;
    choir.synth.osc2Level = 0.0f;
    choir.synth.filterMode = FILTERMODE::BANDPASS;
    choir.synth.cutoff = 900.0f;
    choir.synth.keyTrack = 0.1f;
    choir.synth.resonance = 0.35f;
    choir.synth.envOctaves = 0.3f;
    choir.synth.vibratoCents = 12.0f;
    choir.synth.vibratoRate = 5.3f;
    choir.synth.ampEnv = {1.0f, 1.0f, 0.9f, 1.8f};
    band->choir = Add(score, "choir", choir);
}

void AddLeads(SCORE* score, INSTRUMENTS* band) {
    // A kick duck of 0 leaves the lead untouched by the kick.
    PATCH lead = Synth(0.17f, 0.28f, 0.22f, 0.0f);
    SYNTHSETTINGS& s = lead.synth;
    s.wave1 = WAVE::SAW;
    s.unison = 2;
    s.unisonCents = 8.0f;
    s.width = 0.35f;
    s.wave2 = WAVE::PULSE;
    s.osc2Level = 0.45f;
    s.osc2Semitones = -12.0f;
    s.cutoff = 1500.0f;
    s.keyTrack = 0.7f;
    s.resonance = 0.3f;
    s.envOctaves = 1.6f;
    s.filterEnv = {0.01f, 0.4f, 0.45f, 0.3f};
    s.ampEnv = {0.008f, 0.3f, 0.85f, 0.25f};
    s.vibratoCents = 18.0f;
    s.vibratoRate = 5.6f;
    s.vibratoDelay = 0.25f;
    s.glide = 0.07f;
    s.drive = 0.15f;
    // This overrides Synth's 0.85, so impacts push the lead down less than the other pitched
    // parts; the soft lead and brass copy it.
    lead.effectDuck = 0.6f;
    band->lead = Add(score, "lead", lead);

    // The soft lead keeps the lead's glide, vibrato, keyTrack and effect duck.
    PATCH soft = lead;
    soft.gain = 0.16f * kMusicLevel;
    soft.reverbSend = 0.4f;
    soft.delaySend = 0.3f;
    soft.synth.wave1 = WAVE::TRIANGLE;
    // One unison voice: unisonCents and width from the lead have nothing to spread.
    soft.synth.unison = 1;
    soft.synth.wave2 = WAVE::SINE;
    soft.synth.osc2Semitones = 12.0f;
    soft.synth.osc2Level = 0.25f;
    soft.synth.cutoff = 2000.0f;
    soft.synth.envOctaves = 0.6f;
    soft.synth.drive = 0.0f;
    soft.synth.ampEnv = {0.04f, 0.5f, 0.8f, 0.5f};
    band->softLead = Add(score, "softLead", soft);

    PATCH brass = lead;
    brass.gain = 0.08f * kMusicLevel;
    brass.reverbSend = 0.35f;
    brass.delaySend = 0.0f;
    brass.synth.unison = 3;
    brass.synth.unisonCents = 10.0f;
    brass.synth.width = 0.7f;
    brass.synth.osc2Level = 0.0f;
    brass.synth.cutoff = 700.0f;
    brass.synth.envOctaves = 2.0f;
    brass.synth.filterEnv = {0.08f, 0.5f, 0.5f, 0.4f};
    brass.synth.ampEnv = {0.05f, 0.4f, 0.85f, 0.4f};
    brass.synth.vibratoCents = 6.0f;
    // Brass clears the glide it would otherwise inherit from the lead.
    brass.synth.glide = 0.0f;
    band->brass = Add(score, "brass", brass);
}

void AddPlucks(SCORE* score, INSTRUMENTS* band) {
    PATCH pluck = Synth(0.14f, 0.3f, 0.35f, 0.3f);
    SYNTHSETTINGS& s = pluck.synth;
    s.wave1 = WAVE::SAW;
    s.wave2 = WAVE::PULSE;
    s.osc2Level = 0.4f;
    s.osc2Cents = 9.0f;
    s.cutoff = 500.0f;
    s.keyTrack = 0.6f;
    s.resonance = 0.4f;
    s.envOctaves = 3.2f;
    // A sustain of 0 in both envelopes makes the pluck die away while the note is still held.
    s.filterEnv = {0.001f, 0.16f, 0.0f, 0.15f};
    s.ampEnv = {0.001f, 0.35f, 0.0f, 0.2f};
    pluck.pan = -0.15f;
    band->pluck = Add(score, "pluck", pluck);

    PATCH arp = pluck;
    arp.gain = 0.11f * kMusicLevel;
    arp.pan = 0.2f;
    arp.synth.wave1 = WAVE::PULSE;
    arp.synth.pulseWidth = 0.25f;
    arp.synth.osc2Level = 0.0f;
    arp.synth.cutoff = 900.0f;
    arp.synth.envOctaves = 2.4f;
    arp.synth.filterEnv = {0.001f, 0.09f, 0.0f, 0.08f};
    arp.synth.ampEnv = {0.001f, 0.18f, 0.0f, 0.1f};
    band->arp = Add(score, "arp", arp);

    // The kind is switched to FM after Synth, so the bell still gets Synth's level scaling and
    // ducking.
    PATCH bell = Synth(0.13f, 0.5f, 0.3f, 0.0f);
    bell.kind = VOICEKIND::FM;
    bell.synth.fmRatio = 3.5f;
    bell.synth.fmIndex = 3.0f;
    bell.synth.fmSustainIndex = 0.3f;
    bell.synth.fmDecay = 0.25f;
    bell.synth.width = 0.6f;
    bell.synth.osc2Cents = 4.0f;
    bell.synth.cutoff = 9000.0f;
    bell.synth.keyTrack = 0.0f;
    // With keyTrack and envOctaves both 0 the filter sits at 9000 Hz for every note.
    bell.synth.envOctaves = 0.0f;
    bell.synth.ampEnv = {0.002f, 2.5f, 0.0f, 1.5f};
    band->bell = Add(score, "bell", bell);

    // Keys copy the bell, so they remain an FM voice with its width and detune.
    PATCH keys = bell;
    keys.gain = 0.16f * kMusicLevel;
    keys.reverbSend = 0.3f;
    keys.delaySend = 0.1f;
    keys.synth.fmRatio = 1.0f;
    keys.synth.fmIndex = 1.8f;
    keys.synth.fmSustainIndex = 0.25f;
    keys.synth.fmDecay = 0.4f;
    // Unlike the bell, keys sustain at 0.25 while held.
    keys.synth.ampEnv = {0.003f, 1.8f, 0.25f, 0.4f};
    keys.synth.cutoff = 3500.0f;
    band->keys = Add(score, "keys", keys);
}

// Effects skip kMusicLevel, so they sit about 1/0.6 louder than music patches of the same gain,
// and only the riser sets a duck amount.
PATCH Effect(VOICEKIND kind, float gain, float reverb) {
    PATCH patch;
    patch.kind = kind;
    patch.gain = gain;
    patch.reverbSend = reverb;
    return patch;
}

void AddEffects(SCORE* score, INSTRUMENTS* band) {
    band->strike = Add(score, "strike", Effect(VOICEKIND::STRIKE, 0.95f, 0.35f));
    band->launch = Add(score, "launch", Effect(VOICEKIND::LAUNCH, 0.9f, 0.2f));
    band->explosion = Add(score, "explosion", Effect(VOICEKIND::EXPLOSION, 1.0f, 0.35f));
    PATCH riser = Effect(VOICEKIND::RISER, 0.22f, 0.3f);
    // An effect duck of 1 silences the riser when an impact's curve reaches 1.
    riser.effectDuck = 1.0f;
    band->riser = Add(score, "riser", riser);
    band->reverseCymbal = Add(score, "reverseCymbal", Effect(VOICEKIND::REVERSECYMBAL, 0.22f, 0.2f));
    band->subDrop = Add(score, "subDrop", Effect(VOICEKIND::SUBDROP, 0.7f, 0.1f));
}
}  // namespace

// The calls run in a fixed order, so the patches are added to the score in the same order on every
// call.
INSTRUMENTS AddInstruments(SCORE* score) {
    INSTRUMENTS band;
    AddDrums(score, &band);
    AddBasses(score, &band);
    AddPads(score, &band);
    AddLeads(score, &band);
    AddPlucks(score, &band);
    AddEffects(score, &band);
    return band;
}
