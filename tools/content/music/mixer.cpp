// The mixer (see mixer.h).
#include "tools/content/music/mixer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/content/music/delay.h"
#include "tools/content/music/drums.h"
#include "tools/content/music/dsp_constants.h"
#include "tools/content/music/dynamics.h"
#include "tools/content/music/effects.h"
#include "tools/content/music/filter.h"
#include "tools/content/music/prng.h"
#include "tools/content/music/reverb.h"
#include "tools/content/music/synth_voice.h"

namespace {
// How long before the asked-for stretch rendering starts.
constexpr double kWarmUp = 6.0;
// Upper bounds of how far a sound reaches before its note (a preroll) and
// after its written end (release, decay): notes outside are not rendered.
constexpr double kLongestLead = 6.0;
// Sounds uses these bounds to skip voices that cannot reach the rendered stretch.
constexpr double kLongestTail = 14.0;

// Every vector holds frames samples; frame 0 is at timeline second start.
struct BUSES {
    double start = 0.0;      // timeline seconds of frame 0
    size_t frames = 0;
    std::vector<float> left, right, reverb, echo;
    std::vector<float> kickDuck, effectDuck;

    // The frame is rounded and can be negative or past the end for times outside the buses;
    // callers check. With start 4 s, 4.5 s is half a second of samples in.
    long Frame(double seconds) const { return std::lround((seconds - start) * kSampleRate); }
};

bool IsDrum(VOICEKIND kind) {
    return kind == VOICEKIND::KICK || kind == VOICEKIND::SNARE || kind == VOICEKIND::CLAP ||
           kind == VOICEKIND::HAT || kind == VOICEKIND::TOM || kind == VOICEKIND::CYMBAL;
}
bool IsImpact(VOICEKIND kind) {
    return kind == VOICEKIND::STRIKE || kind == VOICEKIND::LAUNCH || kind == VOICEKIND::EXPLOSION;
}

// Raises curve to at least level from frame `from` for `frames` frames.
void RaiseCurve(std::vector<float>* curve, long from, long frames, float (*shape)(float, void*), void* data) {
    for (long i = 0; i < frames; ++i) {
        long n = from + i;
        // Frames outside the curve are skipped, so a shape may begin before frame 0.
        if (n < 0 || n >= (long)curve->size()) continue;
        float level = shape((float)i / kSampleRate, data);
        // Overlapping shapes keep the larger value rather than adding, so the curve stays at or
        // below 1.
        if (level > (*curve)[n]) (*curve)[n] = level;
    }
}

// The kick pushes the music down at once and lets it back over 150 ms.
float KickShape(float t, void*) {
    // A 4 ms linear rise to 1, then a decay with a 150 ms time constant: about 0.37 at 154 ms.
    return t < 0.004f ? t / 0.004f : std::exp(-(t - 0.004f) / 0.15f);
}

struct IMPACTSHAPE {
    float lead;   // seconds of rise before the impact
    float hold;   // seconds held after it
    float fall;   // time constant of the recovery
};
float ImpactShape(float t, void* data) {
    const IMPACTSHAPE* shape = (const IMPACTSHAPE*)data;
    // The rise goes only to half depth; the full duck arrives with the impact.
    if (t < shape->lead) return 0.5f * t / shape->lead;
    t -= shape->lead;
    if (t < shape->hold) return 1.0f;
    return std::exp(-(t - shape->hold) / shape->fall);
}

void BuildDuckCurves(const SCORE& score, BUSES* buses) {
    buses->kickDuck.assign(buses->frames, 0.0f);
    buses->effectDuck.assign(buses->frames, 0.0f);
    for (const NOTE& note : score.Notes()) {
        VOICEKIND kind = score.Patch(note.patch).kind;
        if (kind == VOICEKIND::KICK) {
            // The kick's duck is drawn for 0.8 s, by which point the decay is about exp(-5.3),
            // near 0.005.
            RaiseCurve(&buses->kickDuck, buses->Frame(note.start), SecondsToSamples(0.8), KickShape, nullptr);
        } else if (IsImpact(kind)) {
            // This is the strike's shape; the launch dips for 2.5 s beforehand, and the explosion
            // holds longer and recovers slowly.
            IMPACTSHAPE shape = {0.05f, 0.35f, 0.7f};
            if (kind == VOICEKIND::LAUNCH) shape = {2.5f, 2.0f, 1.5f};
            if (kind == VOICEKIND::EXPLOSION) shape = {0.05f, 2.0f, 1.6f};
            // The curve starts lead seconds before the note, so the music dips ahead of the
            // impact.
            long from = buses->Frame(note.start - shape.lead);
            // Six time constants bring the fall to exp(-6), about 0.0025; for an explosion that is
            // 0.05 + 2 + 9.6 = 11.65 s.
            long frames = SecondsToSamples(shape.lead + shape.hold + 6.0 * shape.fall);
            RaiseCurve(&buses->effectDuck, from, frames, ImpactShape, &shape);
        }
    }
}

// Synth and FM voices render the whole phrase; drums and effects only the first note. Voices never
// makes an empty list, so notes[0] exists.
void Render(const PATCH& patch, const std::vector<NOTE>& notes, uint64_t seed, SOUND* sound) {
    if (patch.kind == VOICEKIND::SYNTH || patch.kind == VOICEKIND::FM)
        RenderSynthPhrase(patch, notes, seed, sound);
    else if (IsDrum(patch.kind))
        RenderDrum(patch, notes[0], seed, sound);
    else
        RenderEffect(patch, notes[0], seed, sound);
}

// Adds a rendered sound at its note's place with the patch's level, pan,
// ducking and sends.
void Place(const PATCH& patch, const NOTE& first, const SOUND& sound, BUSES* buses) {
    // Equal-power pan: pan 0 gives an angle of pi/4, where cos and sin are about 0.707, and the
    // sqrt(2) factor restores a gain of 1 per side; pan -1 sends sqrt(2) times the level to the
    // left only.
    float pan = std::clamp(patch.pan + first.pan, -1.0f, 1.0f);
    float angle = (float)((pan + 1.0f) * kPi / 4.0);
    // Pitched voices shape their own velocity (filter and level); drums and
    // effects take it here.
    bool pitched = patch.kind == VOICEKIND::SYNTH || patch.kind == VOICEKIND::FM;
    float level = patch.gain * (pitched ? 1.0f : first.velocity);
    float gainLeft = level * (float)std::sqrt(2.0) * std::cos(angle);
    float gainRight = level * (float)std::sqrt(2.0) * std::sin(angle);
    // The sound's first preroll frames play before the note's start, so its frame 0 lands preroll
    // frames earlier on the buses.
    long origin = buses->Frame(first.start) - (long)sound.preroll;
    long begin = std::max(0L, -origin);
    // begin and end clip the sound to the buses at both ends.
    long end = std::min((long)sound.Frames(), (long)buses->frames - origin);
    for (long i = begin; i < end; ++i) {
        long n = origin + i;
        // The two ducks multiply: a kick duck of 0.45 at curve 1 gives 0.55, an effect duck of
        // 0.85 at curve 0.5 gives 0.575, about 0.32 together.
        float duck = (1.0f - patch.kickDuck * buses->kickDuck[n]) * (1.0f - patch.effectDuck * buses->effectDuck[n]);
        float left = sound.left[i] * gainLeft * duck;
        float right = sound.right[i] * gainRight * duck;
        buses->left[n] += left;
        buses->right[n] += right;
        // The sends are taken after ducking, from the mono sum.
        float mono = 0.5f * (left + right);
        buses->reverb[n] += mono * patch.reverbSend;
        buses->echo[n] += mono * patch.delaySend;
    }
}

// The notes grouped into what one voice plays: a phrase, or a single note.
std::vector<std::vector<NOTE>> Voices(const SCORE& score, std::vector<size_t>* firstIndices) {
    std::vector<std::vector<NOTE>> voices;
    // Maps a (patch, phrase) pair to its place in voices; phrase 0 marks a note that stands alone.
    std::map<std::pair<int, int>, size_t> phrases;
    const std::vector<NOTE>& notes = score.Notes();
    for (size_t i = 0; i < notes.size(); ++i) {
        const NOTE& note = notes[i];
        if (note.phrase != 0) {
            auto key = std::make_pair(note.patch, note.phrase);
            auto found = phrases.find(key);
            if (found != phrases.end()) {
                voices[found->second].push_back(note);
                continue;
            }
            phrases[key] = voices.size();
        }
        voices.push_back({note});
        // firstIndices runs parallel to voices and holds the score index of each voice's first
        // note in score order.
        firstIndices->push_back(i);
    }
    for (std::vector<NOTE>& voice : voices)
        std::stable_sort(voice.begin(), voice.end(), [](const NOTE& a, const NOTE& b) { return a.start < b.start; });
    return voices;
}

bool Sounds(const std::vector<NOTE>& voice, const BUSES& buses) {
    // Sounds keeps any voice that could still be heard: its earliest possible lead-in before its
    // first note and its longest tail after its last note are tested against the buses' span.
    double first = voice.front().start - kLongestLead;
    double last = voice.back().start + voice.back().length + kLongestTail;
    double end = buses.start + (double)buses.frames / kSampleRate;
    return last > buses.start && first < end;
}

void RenderNotes(const SCORE& score, BUSES* buses) {
    std::vector<size_t> firstIndices;
    std::vector<std::vector<NOTE>> voices = Voices(score, &firstIndices);
    SOUND sound;
    for (size_t v = 0; v < voices.size(); ++v) {
        if (!Sounds(voices[v], *buses)) continue;
        const PATCH& patch = score.Patch(voices[v][0].patch);
        // The seed comes from the score index and patch, not from from or to, so a voice sounds
        // the same in any rendered stretch.
        Render(patch, voices[v], MixSeed(firstIndices[v], (uint64_t)voices[v][0].patch), &sound);
        Place(patch, voices[v][0], sound, buses);
    }
}

// Reverb, echo, a highpass under the lowest notes, the bus compressor and the
// limiter, frame by frame; the limiter's look-ahead is taken back out.
// Master gain of the closing fade: a half cosine from 1 to 0.
float FadeGain(const SCORE& score, double seconds) {
    if (seconds <= score.FadeStart()) return 1.0f;
    if (seconds >= score.FadeEnd()) return 0.0f;
    double u = (seconds - score.FadeStart()) / (score.FadeEnd() - score.FadeStart());
    // u runs from 0 to 1 across the fade; at its midpoint the gain is 0.5.
    return (float)(0.5 + 0.5 * std::cos(kPi * u));
}

std::vector<float> Master(const SCORE& score, const BUSES& buses) {
    REVERBSETTINGS hall;
    hall.decaySeconds = 3.2f;
    hall.damping = 5500.0f;
    hall.preDelay = 0.025f;
    REVERB reverb(hall);
    PINGPONGDELAY echo(0.375f, 0.45f, 3500.0f);
    ONEPOLE subLeft, subRight;
    subLeft.Set(22.0f);
    subRight.Set(22.0f);
    COMPRESSOR compressor{COMPRESSORSETTINGS()};
    LIMITER limiter(kMasterCeiling, 0.003f, 0.12f);
    const long latency = limiter.Delay();

    std::vector<float> out(buses.frames * 2, 0.0f);
    // The loop runs latency frames past the end, feeding silence, so the limiter releases what it
    // still holds; output frame n - latency gets the result.
    for (long n = 0; n < (long)buses.frames + latency; ++n) {
        float left = 0.0f, right = 0.0f;
        if (n < (long)buses.frames) {
            left = buses.left[n];
            right = buses.right[n];
            // The sends go through echo and reverb before the highpass and the fade, so the tails
            // fade too.
            echo.Process(buses.echo[n], buses.echo[n], &left, &right);
            reverb.Process(buses.reverb[n], buses.reverb[n], &left, &right);
            float fade = FadeGain(score, buses.start + (double)n / kSampleRate);
            // A 22 Hz one-pole highpass per channel, kept apart so left and right do not share
            // state.
            left = subLeft.Highpass(left) * fade;
            right = subRight.Highpass(right) * fade;
            compressor.Process(&left, &right);
        }
        float limitedLeft, limitedRight;
        limiter.Process(left, right, &limitedLeft, &limitedRight);
        long frame = n - latency;
        if (frame >= 0) {
            out[2 * frame] = limitedLeft;
            out[2 * frame + 1] = limitedRight;
        }
    }
    return out;
}
}  // namespace

std::vector<float> RenderScore(const SCORE& score, double from, double to) {
    if (to <= from) return {};
    BUSES buses;
    // Rendering starts up to kWarmUp seconds early, never before 0, so reverb, echo, dynamics and
    // notes already sounding are in place by from.
    buses.start = std::max(0.0, from - kWarmUp);
    buses.frames = (size_t)std::lround((to - buses.start) * kSampleRate);
    buses.left.assign(buses.frames, 0.0f);
    buses.right.assign(buses.frames, 0.0f);
    buses.reverb.assign(buses.frames, 0.0f);
    buses.echo.assign(buses.frames, 0.0f);
    BuildDuckCurves(score, &buses);
    RenderNotes(score, &buses);
    std::vector<float> mixed = Master(score, buses);
    // skip is the warm-up in frames: from 10 s with start 4 s skips 6 s of frames.
    size_t skip = (size_t)buses.Frame(from);
    size_t frames = (size_t)std::lround((to - from) * kSampleRate);
    // Rounding can leave the buses shorter than from..to, so the count is clamped.
    if (skip + frames > buses.frames) frames = buses.frames - skip;
    // The output is interleaved stereo, left then right, hence the factor 2.
    return std::vector<float>(mixed.begin() + 2 * skip, mixed.begin() + 2 * (skip + frames));
}
