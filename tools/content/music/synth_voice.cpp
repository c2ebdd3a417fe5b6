// The pitched voices (see synth_voice.h).
#include "tools/content/music/synth_voice.h"

#include <algorithm>
#include <cmath>

#include "tools/content/music/dsp_constants.h"
#include "tools/content/music/filter.h"

namespace {
// Pitch, filter and LFO changes are worked out once per block of this many
// samples: fine enough for envelopes, and it keeps exp2 and tan out of the
// per-sample loop.
constexpr int kControlBlock = 16;

// One oscillator copy with its detune and its share of each side.
struct COPY {
    // The oscillator keeps its own phase, so each copy runs independently.
    OSCILLATOR oscillator;
    // The frequency multiplier from the unison detune, e.g. 2^(10/1200) for a copy at +10 cents.
    double ratio = 1.0;
    // Per-side gains: the unison spread, already scaled by 0.8/sqrt(unison).
    float left = 1.0f, right = 1.0f;
};

// A gate change at a sample offset from the phrase's first note; note indexes the phrase's notes.
struct GATE {
    int sample;
    bool on;
    int note;
};

bool IsLegato(const std::vector<NOTE>& notes, size_t i) {
    // A note is legato when it starts less than 2 ms after the previous one ends, or overlaps it.
    // For a previous note at 1.0 s lasting 0.5 s, a note at 1.501 s is legato and one at 1.503 s
    // is not. The first note never is.
    return i > 0 && notes[i].start < notes[i - 1].start + notes[i - 1].length + 0.002;
}

// Gate changes of the phrase in sample order: legato notes change pitch only.
std::vector<GATE> PhraseGates(const std::vector<NOTE>& notes) {
    std::vector<GATE> gates;
    const double start = notes[0].start;
    for (size_t i = 0; i < notes.size(); ++i) {
        // Offsets are counted from the first note's start, which is frame 0 of the rendered sound.
        int on = (int)std::lround((notes[i].start - start) * kSampleRate);
        int off = (int)std::lround((notes[i].start + notes[i].length - start) * kSampleRate);
        gates.push_back({on, true, (int)i});
        bool nextLegato = i + 1 < notes.size() && IsLegato(notes, i + 1);
        // No gate-off is pushed when the next note is legato, so the envelopes stay open through
        // the line. The max keeps a zero-length note's off one sample after its on.
        if (!nextLegato) gates.push_back({std::max(off, on + 1), false, (int)i});
    }
    std::stable_sort(gates.begin(), gates.end(), [](const GATE& a, const GATE& b) { return a.sample < b.sample; });
    return gates;
}

std::vector<COPY> MakeCopies(const SYNTHSETTINGS& s, PRNG* random) {
    std::vector<COPY> copies;
    // Unison is limited to 1 to 3 copies. For 3 copies the offsets are -1, 0 and +1, so with
    // unisonCents 10 they sit at -10, 0 and +10 cents.
    int unison = std::clamp(s.unison, 1, 3);
    for (int j = 0; j < unison; ++j) {
        COPY copy;
        float offset = unison == 1 ? 0.0f : (float)j - 0.5f * (unison - 1);
        float spread = unison == 1 ? 0.0f : offset / (0.5f * (unison - 1));
        copy.oscillator = OSCILLATOR(s.wave1, random->Uniform(), random->Next());
        copy.ratio = std::exp2(offset * s.unisonCents / 1200.0);
        // A spread of -1 with width 0.5 gives left min(1, 1.5) = 1 and right 0.5, so outer copies
        // lean to one side without exceeding unit gain.
        copy.left = std::min(1.0f, 1.0f - spread * s.width);
        copy.right = std::min(1.0f, 1.0f + spread * s.width);
        // Dividing by sqrt(unison) keeps the summed power of the decorrelated copies about level:
        // each of 3 copies is scaled by about 0.46.
        copy.left *= 0.8f / std::sqrt((float)unison);
        copy.right *= 0.8f / std::sqrt((float)unison);
        copies.push_back(copy);
    }
    return copies;
}

class SYNTHVOICE {
public:
    SYNTHVOICE(const PATCH& patch, uint64_t seed)
        : m_Settings(patch.synth), m_Fm(patch.kind == VOICEKIND::FM), m_Random(seed),
          m_AmpEnv(patch.synth.ampEnv), m_FilterEnv(patch.synth.filterEnv),
          m_Vibrato(patch.synth.vibratoRate, m_Random.Uniform()),
          m_FilterLfo(patch.synth.filterLfoRate, m_Random.Uniform()),
          m_Pwm(patch.synth.pwmRate, m_Random.Uniform(), LFOWAVE::TRIANGLE) {
        m_Copies = MakeCopies(m_Settings, &m_Random);
        m_Second = OSCILLATOR(m_Fm ? WAVE::SINE : m_Settings.wave2, m_Random.Uniform(), m_Random.Next());
        m_Sub = OSCILLATOR(WAVE::SINE, 0.0);
        m_Modulator = OSCILLATOR(WAVE::SINE, 0.0);
        // Only a stereo voice runs the right filter. Otherwise right copies left after filtering,
        // which is enough because with one copy or zero width both sides carry the same signal.
        m_Stereo = m_Fm ? m_Settings.width > 0.0f : (m_Copies.size() > 1 && m_Settings.width > 0.0f);
        for (SVF* filter : {&m_FilterLeft, &m_FilterRight}) filter->SetMode(m_Settings.filterMode);
        // After glide seconds the pitch has covered 1 - e^-3, about 95%, of the gap, since (1 -
        // c)^(glide*rate/16) = e^-3. With no glide the coefficient is 1, so the pitch jumps within
        // one block.
        m_GlideCoefficient = m_Settings.glide > 0.0f
            ? 1.0f - std::exp(-3.0f * kControlBlock / (m_Settings.glide * kSampleRate)) : 1.0f;
        double semitones = m_Fm ? 0.0 : m_Settings.osc2Semitones;
        // For example, 7 semitones and 5 cents give 2^(705/1200), about 1.502. FM drops the
        // semitones and keeps only the cents detune.
        m_SecondRatio = std::exp2((semitones * 100.0 + m_Settings.osc2Cents) / 1200.0);
        m_DriveGain = 1.0f + 4.0f * m_Settings.drive;
        // Scales the drive so that an input of 1 still comes out at 1. At drive 0.5 the gain is 3,
        // and SoftClip(3) is exactly 1, so the normal is 1.
        m_DriveNormal = 1.0f / SoftClip(m_DriveGain);
    }

    void Start(const NOTE& note, bool legato) {
        m_Target = note.pitch;
        m_Velocity = note.velocity;
        m_Brightness = note.brightness;
        // Without glide the pitch jumps at once. A legato note with glide keeps the old pitch, and
        // Control slides it toward m_Target.
        if (!legato || m_Settings.glide <= 0.0f) m_Pitch = note.pitch;
        if (!legato) {
            m_AmpEnv.GateOn();
            m_FilterEnv.GateOn();
            // Only a fresh gate restarts the time used by the vibrato delay and the FM decay;
            // legato notes continue the previous note's timing.
            m_SinceGate = 0;
        }
    }
    void Stop() {
        m_AmpEnv.GateOff();
        m_FilterEnv.GateOff();
    }
    bool Finished() const { return m_AmpEnv.Finished(); }

    // Pitch, frequencies and filter for the next block.
    void Control() {
        m_Pitch += m_GlideCoefficient * (m_Target - m_Pitch);
        float seconds = (float)m_SinceGate / kSampleRate;
        // The vibrato fades in over 0.5 s after the delay. With a delay of 0.3 s, it is at half
        // depth at 0.55 s.
        float vibratoFade = std::clamp((seconds - m_Settings.vibratoDelay) * 2.0f, 0.0f, 1.0f);
        float vibrato = m_Vibrato.Next() * m_Settings.vibratoCents * vibratoFade / 100.0f;
        // The LFO is stepped once per sample to keep its rate in per-sample terms, but only the
        // block's first value is used.
        for (int i = 1; i < kControlBlock; ++i) m_Vibrato.Next();
        m_Hz = PitchToHz(m_Pitch + vibrato);

        float lfo = m_FilterLfo.Next();
        for (int i = 1; i < kControlBlock; ++i) m_FilterLfo.Next();
        // Key tracking is measured from pitch 60: with keyTrack 1, pitch 72 adds one octave and
        // doubles the cutoff. The filter envelope's depth is scaled from 0.6 to 1.0 by velocity.
        float octaves = m_Settings.keyTrack * (m_Pitch - 60.0f) / 12.0f
            + m_Settings.envOctaves * m_FilterEnv.Level() * (0.6f + 0.4f * m_Velocity)
            + m_Settings.filterLfoOctaves * lfo + m_Brightness;
        float cutoff = m_Settings.cutoff * std::exp2(octaves);
        m_FilterLeft.Set(cutoff, m_Settings.resonance);
        m_FilterRight.Set(cutoff, m_Settings.resonance);
        // The PWM LFO only advances when some oscillator is a pulse.
        if (m_Settings.wave1 == WAVE::PULSE || m_Settings.wave2 == WAVE::PULSE) {
            float width = m_Settings.pulseWidth + m_Settings.pwmDepth * m_Pwm.Next();
            for (int i = 1; i < kControlBlock; ++i) m_Pwm.Next();
            for (COPY& copy : m_Copies) copy.oscillator.SetPulseWidth(width);
            m_Second.SetPulseWidth(width);
        }
        if (m_Fm) {
            // The index eases from fmIndex toward fmSustainIndex with time constant fmDecay. At t
            // = fmDecay about 37% of the gap remains. The 0.001 floor guards the division.
            float decay = std::exp(-seconds / std::max(0.001f, m_Settings.fmDecay));
            m_Index = m_Settings.fmSustainIndex + (m_Settings.fmIndex - m_Settings.fmSustainIndex) * decay;
        }
    }

    void Next(float* left, float* right) {
        float l = 0.0f, r = 0.0f;
        if (m_Fm) Operators(&l, &r); else Oscillators(&l, &r);
        float amp = m_AmpEnv.Next() * m_Velocity;
        // The filter envelope is stepped every sample even though Control reads it only once per
        // block, so its timing matches the amp envelope.
        m_FilterEnv.Next();
        l = m_FilterLeft.Process(l);
        r = m_Stereo ? m_FilterRight.Process(r) : l;
        if (m_Settings.drive > 0.0f) {
            l = SoftClip(l * m_DriveGain) * m_DriveNormal;
            r = SoftClip(r * m_DriveGain) * m_DriveNormal;
        }
        *left = l * amp;
        *right = r * amp;
        ++m_SinceGate;
    }

private:
    SYNTHSETTINGS m_Settings;
    bool m_Fm;
    PRNG m_Random;
    ADSR m_AmpEnv, m_FilterEnv;
    LFO m_Vibrato, m_FilterLfo, m_Pwm;
    std::vector<COPY> m_Copies;
    OSCILLATOR m_Second, m_Sub, m_Modulator;
    SVF m_FilterLeft, m_FilterRight;
    bool m_Stereo = false;
    float m_Pitch = 60.0f, m_Target = 60.0f, m_Velocity = 1.0f, m_Brightness = 0.0f;
    float m_GlideCoefficient = 1.0f;
    float m_DriveGain = 1.0f, m_DriveNormal = 1.0f;
    double m_Hz = 261.6;
    double m_SecondRatio = 1.0;   // second oscillator's frequency over the first's
    float m_Index = 0.0f;
    int m_SinceGate = 0;

    void Oscillators(float* l, float* r) {
        for (COPY& copy : m_Copies) {
            float value = copy.oscillator.Next(m_Hz * copy.ratio);
            *l += value * copy.left;
            *r += value * copy.right;
        }
        float shared = 0.0f;
        if (m_Settings.osc2Level > 0.0f) {
            shared += m_Settings.osc2Level * m_Second.Next(m_Hz * m_SecondRatio);
        }
        if (m_Settings.subLevel > 0.0f) shared += m_Settings.subLevel * m_Sub.Next(m_Hz * 0.5);
        if (m_Settings.noiseLevel > 0.0f) shared += m_Settings.noiseLevel * m_Random.Bipolar();
        *l += shared;
        *r += shared;
    }

    // A sine carrier phase-modulated by a sine at fmRatio; with width, a
    // second carrier detuned by osc2Cents plays on the right.
    void Operators(float* l, float* r) {
        // The modulator runs at fmRatio times the note frequency; the index is scaled by 1/(2π)
        // before being passed to the carrier.
        float modulation = m_Index * m_Modulator.Next(m_Hz * m_Settings.fmRatio) * (float)(0.5 / kPi);
        float carrier = m_Copies[0].oscillator.Next(m_Hz, modulation);
        if (!m_Stereo) {
            *l = *r = carrier;
            return;
        }
        float second = m_Second.Next(m_Hz * m_SecondRatio, modulation);
        *l = carrier * (1.0f - 0.5f * m_Settings.width) + second * 0.5f * m_Settings.width;
        *r = second * (1.0f - 0.5f * m_Settings.width) + carrier * 0.5f * m_Settings.width;
    }
};
}  // namespace

void RenderSynthPhrase(const PATCH& patch, const std::vector<NOTE>& notes, uint64_t seed, SOUND* out) {
    out->Resize(0);
    if (notes.empty()) return;
    PATCH voicePatch = patch;
    if (patch.kind == VOICEKIND::FM) voicePatch.synth.wave1 = WAVE::SINE;
    SYNTHVOICE voice(voicePatch, seed);
    std::vector<GATE> gates = PhraseGates(notes);
    const NOTE& last = notes.back();
    // The sound covers the phrase's span plus the amp release and a 50 ms tail; the extra frame
    // covers truncation.
    double seconds = last.start + last.length - notes[0].start + patch.synth.ampEnv.release + 0.05;
    out->Resize((size_t)(seconds * kSampleRate) + 1);

    size_t nextGate = 0;
    int frames = (int)out->Frames();
    for (int n = 0; n < frames; ++n) {
        // Gates at or before this sample are applied before Control runs, so the first block
        // already uses the first note's pitch.
        while (nextGate < gates.size() && gates[nextGate].sample <= n) {
            const GATE& gate = gates[nextGate++];
            if (gate.on) voice.Start(notes[gate.note], IsLegato(notes, gate.note));
            else voice.Stop();
        }
        // Once every gate is applied and the amp envelope has finished, rendering stops early; the
        // remaining frames stay zero from Resize.
        if (nextGate == gates.size() && voice.Finished()) break;
        if (n % kControlBlock == 0) voice.Control();
        voice.Next(&out->left[n], &out->right[n]);
    }
}
