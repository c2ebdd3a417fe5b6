// How the song is written down (see notation.h).
#include "tools/content/music/notation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {
// Splits on whitespace and drops standalone bar lines, so "|" takes no step. A bar line glued to a
// note ("A4|") stays inside that token.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::istringstream words(text);
    std::string word;
    while (words >> word)
        if (word != "|") tokens.push_back(word);
    return tokens;
}

// Semitones above the root for a bass degree; -1 for none.
int DegreeInterval(const std::string& degree, const CHORD& chord) {
    // The chord counts as minor when any of its intervals is 3 semitones. That picks the third (3,
    // else 4) and the sixth (8, else 9). "b3" is always 3.
    bool minor = false;
    for (int interval : chord.intervals) minor |= interval == 3;
    if (degree == "R") return 0;
    if (degree == "3") return minor ? 3 : 4;
    if (degree == "b3") return 3;
    if (degree == "4") return 5;
    if (degree == "5") return 7;
    if (degree == "6") return minor ? 8 : 9;
    if (degree == "b7") return 10;
    if (degree == "7") return 11;
    if (degree == "8") return 12;
    if (degree == "9") return 14;
    if (degree == "-5") return -5;
    // Any other text gives -1, including "-", "." and an accented or glided degree. Bass turns -1
    // into a hold or a rest.
    return -1;  // not a degree
}
}  // namespace

// The beat is the span shared evenly. For example, start 10 s, end 26 s and 32 beats give 0.5 s
// per beat (120 bpm).
GRID GRID::Fit(double start, double end, double beats, int beatsPerBar) {
    GRID grid;
    grid.start = start;
    grid.beat = (end - start) / beats;
    grid.beatsPerBar = beatsPerBar;
    return grid;
}

double ProgressionBars(const std::vector<CHORDSPAN>& chords) {
    double bars = 0.0;
    for (const CHORDSPAN& span : chords) bars += span.bars;
    return bars;
}

// Walks the cumulative span ends and returns the first span ending more than 1e-6 bars after
// barsIn, so a position exactly on a boundary gets the next chord. For spans of 2 and 2 bars,
// barsIn 2.0 gives the second. Past the end it gives the last chord. chords must not be empty:
// Bass, Arp and Stabs return early when it is.
const CHORD& WRITER::ChordAt(const std::vector<CHORDSPAN>& chords, double barsIn) const {
    double end = 0.0;
    for (const CHORDSPAN& span : chords) {
        end += span.bars;
        if (barsIn < end - 1e-6) return span.chord;
    }
    return chords.back().chord;
}

double WRITER::Melody(int patch, const GRID& grid, double bar, double stepBeats, const std::string& text,
                      float velocity, int phrase, int transpose) {
    // step is the token index the note starts on, steps how many tokens it lasts, and open whether
    // a following '-' may still lengthen it.
    struct EVENT {
        size_t step;
        int steps;
        int pitch;
        float level;
        bool glide;
        bool open;
    };
    std::vector<std::string> tokens = Tokens(text);
    std::vector<EVENT> events;
    for (size_t i = 0; i < tokens.size(); ++i) {
        std::string token = tokens[i];
        // A hold with no open note is ignored. Its token still occupies a step, because start
        // times come from token indices.
        if (token == "-") {
            if (!events.empty() && events.back().open) ++events.back().steps;
            continue;
        }
        if (token == ".") {
            if (!events.empty()) events.back().open = false;
            continue;
        }
        bool glide = token[0] == '~';
        if (glide) token = token.substr(1);
        float level = velocity;
        // Marks at the end multiply the level: "A4!!" gives 1.5625 times the velocity, "A4?" 0.7
        // times, and "A4!?" 0.875 times.
        while (!token.empty() && (token.back() == '!' || token.back() == '?')) {
            level *= token.back() == '!' ? 1.25f : 0.7f;
            token.pop_back();
        }
        int pitch = NoteNumber(token);
        // An unreadable token keeps its step silent. It does not close the previous note, so a
        // later '-' can still extend that note.
        if (pitch < 0) continue;
        // A new note closes the previous one, so later holds lengthen only this note.
        if (!events.empty()) events.back().open = false;
        events.push_back({i, 1, pitch + transpose, level, glide, true});
    }
    // A step in seconds: 0.5 beats at 0.5 s per beat gives 0.25 s.
    const double step = stepBeats * grid.beat;
    const double origin = grid.At(bar);
    for (size_t e = 0; e < events.size(); ++e) {
        const EVENT& event = events[e];
        NOTE note;
        note.patch = patch;
        note.start = origin + event.step * step;
        note.length = event.steps * step;
        // A note that the next glides into overlaps it a little (legato); any
        // other stops a little early, so a phrase voice restarts its envelopes.
        bool joined = e + 1 < events.size() && events[e + 1].glide &&
                      events[e + 1].step == event.step + (size_t)event.steps;
        // Legato adds 10 ms. Otherwise the note loses the smaller of 30 ms and a fifth of its
        // length: 0.25 s becomes 0.22 s, and 0.1 s becomes 0.08 s.
        note.length += joined ? 0.01 : -std::min(0.03, 0.2 * note.length);
        note.pitch = (float)event.pitch;
        // Humanised to 94–100% of the level.
        note.velocity = event.level * m_Random.Range(0.94f, 1.0f);
        note.phrase = phrase;
        m_Score->Add(note);
    }
    // The end counts every token, including rests and trailing holds. A following part can start
    // there.
    return origin + tokens.size() * step;
}

void WRITER::Drums(int patch, const GRID& grid, double bar, int bars, const std::string& pattern,
                   float velocity, float pitch, float decay, float pan) {
    std::string steps;
    for (char c : pattern)
        if (c != ' ' && c != '|') steps += c;
    if (steps.empty()) return;
    // Each remaining character is one step of the bar. For example, 16 characters in a 2 s bar
    // give 0.125 s steps.
    const double step = grid.Bar() / steps.size();
    for (int b = 0; b < bars; ++b) {
        for (size_t i = 0; i < steps.size(); ++i) {
            // Characters other than X, x and o are silence, not only '.'.
            float level = steps[i] == 'X' ? 1.0f : steps[i] == 'x' ? 0.78f : steps[i] == 'o' ? 0.4f : 0.0f;
            if (level == 0.0f) continue;
            NOTE note;
            note.patch = patch;
            note.start = grid.At(bar + b) + i * step;
            // The length is the decay in seconds, independent of the step length.
            note.length = decay;
            note.pitch = pitch;
            note.velocity = velocity * level * m_Random.Range(0.9f, 1.0f);
            note.pan = pan;
            m_Score->Add(note);
        }
    }
}

void WRITER::Bass(int patch, const GRID& grid, double bar, const std::vector<CHORDSPAN>& chords,
                  const std::string& pattern, float velocity, int lowest, int phrase) {
    std::vector<std::string> tokens = Tokens(pattern);
    if (tokens.empty() || chords.empty()) return;
    const double totalBars = ProgressionBars(chords);
    // The pattern fills one bar. With 8 tokens a step is 0.125 bars, and the pattern repeats every
    // bar across the whole progression.
    const double stepBars = 1.0 / tokens.size();
    std::string text;
    for (double at = 0.0; at < totalBars - 1e-6; at += stepBars) {
        // The index is rounded from the position rather than counted. At about 1.125 bars it gives
        // step 9, which is token 1.
        const std::string& token = tokens[(size_t)std::llround(at / stepBars) % tokens.size()];
        std::string accent;
        std::string degree = token;
        while (!degree.empty() && (degree.back() == '!' || degree.back() == '?')) {
            accent += degree.back();
            degree.pop_back();
        }
        // The small nudge keeps a step that falls on a chord change, but accumulated slightly
        // short of it, on the new chord.
        const CHORD& chord = ChordAt(chords, at + 1e-6);
        int interval = DegreeInterval(degree, chord);
        if (degree == "-" || degree == "." || interval == -1) {
            text += (degree == "-" ? "- " : ". ");
            continue;
        }
        // The root degree plays the chord's bass note (G/B plays B); the
        // others count from the chord's root.
        CHORD rootOnly = chord;
        rootOnly.bass = chord.root;
        int midi = degree == "R" ? BassNote(chord, lowest) : BassNote(rootOnly, lowest) + interval;
        static const char* kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
        // Writes the note as text for Melody to parse; accents are kept. For example, MIDI 45
        // becomes "A2".
        text += std::string(kNames[midi % 12]) + std::to_string(midi / 12 - 1) + accent + " ";
    }
    // Step length in beats. In 4/4 with 8 tokens, each step is 0.5 beats.
    Melody(patch, grid, bar, grid.beatsPerBar * stepBars, text, velocity, phrase);
}

void WRITER::Pads(int patch, const GRID& grid, double bar, const std::vector<CHORDSPAN>& chords, int voices,
                  int low, int high, float velocity, float overlap) {
    double at = bar;
    for (const CHORDSPAN& span : chords) {
        // Each chord is voiced from the voicing before it. This is m_Voicing, shared with Stabs
        // and kept between calls, so voice leading continues across sections.
        m_Voicing = VoiceChord(span.chord, voices, low, high, m_Voicing);
        double start = grid.At(at);
        // Each chord is held for its span plus overlap seconds, so neighbouring chords sound
        // together briefly.
        double length = span.bars * grid.Bar() + overlap;
        for (size_t v = 0; v < m_Voicing.size(); ++v) {
            NOTE note;
            note.patch = patch;
            note.start = start;
            note.length = length;
            note.pitch = (float)m_Voicing[v];
            // Humanised to 92–100%. The pan below spreads over -0.5..0.5: four voices sit at -0.5,
            // -0.17, 0.17 and 0.5.
            note.velocity = velocity * m_Random.Range(0.92f, 1.0f);
            // Low voices left, high voices right: the chord spreads across.
            note.pan = m_Voicing.size() > 1 ? 0.5f * ((float)v / (m_Voicing.size() - 1) * 2.0f - 1.0f) : 0.0f;
            m_Score->Add(note);
        }
        at += span.bars;
    }
}

void WRITER::Arp(int patch, const GRID& grid, double bar, const std::vector<CHORDSPAN>& chords,
                 const std::string& pattern, double stepBeats, int low, int high, float velocity, float gate) {
    std::vector<std::string> tokens = Tokens(pattern);
    if (tokens.empty() || chords.empty()) return;
    const double totalBeats = ProgressionBars(chords) * grid.beatsPerBar;
    size_t index = 0;
    const CHORD* last = nullptr;
    // This voicing is local and starts empty; m_Voicing is left untouched.
    std::vector<int> voicing;
    for (double beat = 0.0; beat < totalBeats - 1e-6; beat += stepBeats, ++index) {
        const CHORD& chord = ChordAt(chords, beat / grid.beatsPerBar + 1e-6);
        // A chord change is detected by address. ChordAt returns references into chords, so each
        // span counts as new, even a repeat of the same chord.
        if (&chord != last) {
            voicing = VoiceChord(chord, (int)PitchClasses(chord).size(), low, high, voicing);
            last = &chord;
        }
        const std::string& token = tokens[index % tokens.size()];
        if (token == "." || voicing.empty()) continue;
        int step = std::atoi(token.c_str());
        int octave = step / (int)voicing.size();
        // Indices past the top wrap up an octave. With a three-note voicing, index 4 plays
        // voicing[1] + 12.
        int pitch = voicing[step % voicing.size()] + 12 * octave;
        NOTE note;
        note.patch = patch;
        note.start = grid.At(bar) + beat * grid.beat;
        note.length = stepBeats * grid.beat * gate;
        note.pitch = (float)pitch;
        // index counts every step from the start of the call, rests included. Every fourth step is
        // played at full level, the others at 85%, and all are humanised to 80–100%.
        note.velocity = velocity * m_Random.Range(0.8f, 1.0f) * (index % 4 == 0 ? 1.0f : 0.85f);
        m_Score->Add(note);
    }
}

void WRITER::Stabs(int patch, const GRID& grid, double bar, const std::vector<CHORDSPAN>& chords,
                   const std::string& pattern, int voices, int low, int high, float velocity, float lengthSteps) {
    std::string steps;
    for (char c : pattern)
        if (c != ' ' && c != '|') steps += c;
    if (steps.empty() || chords.empty()) return;
    const double stepBars = 1.0 / steps.size();
    const CHORD* last = nullptr;
    size_t index = 0;
    for (double at = 0.0; at < ProgressionBars(chords) - 1e-6; at += stepBars, ++index) {
        char mark = steps[index % steps.size()];
        if (mark != 'x' && mark != 'X') continue;
        const CHORD& chord = ChordAt(chords, at + 1e-6);
        // The chord is checked only on marked steps. Revoicing updates m_Voicing, which Pads
        // shares.
        if (&chord != last) {
            m_Voicing = VoiceChord(chord, voices, low, high, m_Voicing);
            last = &chord;
        }
        for (int pitch : m_Voicing) {
            NOTE note;
            note.patch = patch;
            note.start = grid.At(bar + at);
            // Length in seconds: lengthSteps 1 with 16 steps in a 2 s bar gives 0.125 s.
            note.length = lengthSteps * stepBars * grid.Bar();
            note.pitch = (float)pitch;
            note.velocity = velocity * (mark == 'X' ? 1.0f : 0.8f) * m_Random.Range(0.92f, 1.0f);
            m_Score->Add(note);
        }
    }
}

// Placed in absolute seconds with no grid. Hit is the only writer method that sets brightness.
void WRITER::Hit(int patch, double start, double length, float pitch, float velocity, float pan, float brightness) {
    NOTE note;
    note.patch = patch;
    note.start = start;
    note.length = length;
    note.pitch = pitch;
    note.velocity = velocity;
    note.pan = pan;
    note.brightness = brightness;
    m_Score->Add(note);
}
