// How the song is written down: a grid of bars and beats placed in seconds,
// and short text patterns for each kind of part, so a section reads like a
// lead sheet and a drum chart rather than lists of numbers.
//
//   melody  "A4 - - C5 | B4 . ~G4 -"  one token per step: a note, '-' holds
//           it, '.' rests, '|' is only a bar line for the reader; '~' glides
//           into the note, '!' after it accents it, '?' plays it softly
//   drums   "x...x...X..x.o.."       one character per step: x hit, X accent,
//           o ghost, . nothing
//   bass    "R - . R 5 . 8 b7"       degrees of the current chord: R root, 3
//           (or b3) third, 5 fifth, 8 octave, b7/7 seventh, 9 ninth; '-' and
//           '.' as in melodies
//   arp     "0 1 2 3 2 1"            indices into the chord's voicing, past
//           its top going up an octave; '.' rests
#pragma once

#include <string>
#include <vector>

#include "tools/content/music/harmony.h"
#include "tools/content/music/prng.h"
#include "tools/content/music/score.h"

// A stretch of timeline with its own tempo: bar b (from 0), beat n of it.
struct GRID {
    double start = 0.0;
    double beat = 0.5;       // seconds per beat
    int beatsPerBar = 4;

    // A grid that fits `beats` beats between start and end.
    static GRID Fit(double start, double end, double beats, int beatsPerBar = 4);
    double At(double bar, double beatInBar = 0.0) const {
        return start + (bar * beatsPerBar + beatInBar) * beat;
    }
    double Bar() const { return beat * beatsPerBar; }
};

class WRITER {
public:
    WRITER(SCORE* score, uint64_t seed) : m_Score(score), m_Random(seed) {}

    // Places a melody; steps are `stepBeats` long, from (bar, beat). A phrase
    // (non-zero) makes it one monophonic voice. Returns the time it ends.
    double Melody(int patch, const GRID& grid, double bar, double stepBeats, const std::string& text,
                  float velocity, int phrase = 0, int transpose = 0);

    // A drum pattern repeated over `bars` bars, its steps spread evenly over a
    // bar; pitch and decay are the drum's tuning and length.
    void Drums(int patch, const GRID& grid, double bar, int bars, const std::string& pattern,
               float velocity, float pitch = 60.0f, float decay = 0.3f, float pan = 0.0f);

    // A bass line over a progression: the pattern (one bar of steps) is
    // played against whichever chord sounds at each step.
    void Bass(int patch, const GRID& grid, double bar, const std::vector<CHORDSPAN>& chords,
              const std::string& pattern, float velocity, int lowest = 33, int phrase = 0);

    // Held chords, voice-led, each chord as long as its span.
    void Pads(int patch, const GRID& grid, double bar, const std::vector<CHORDSPAN>& chords, int voices,
              int low, int high, float velocity, float overlap = 0.05f);

    // An arpeggio over the progression, steps of `stepBeats`.
    void Arp(int patch, const GRID& grid, double bar, const std::vector<CHORDSPAN>& chords,
             const std::string& pattern, double stepBeats, int low, int high, float velocity,
             float gate = 0.5f);

    // Short chords on the steps marked in a one-bar pattern ('x', 'X' accent),
    // each `lengthSteps` steps long, voice-led like pads.
    void Stabs(int patch, const GRID& grid, double bar, const std::vector<CHORDSPAN>& chords,
               const std::string& pattern, int voices, int low, int high, float velocity, float lengthSteps = 1.0f);

    // One note or hit at a time in seconds.
    void Hit(int patch, double start, double length, float pitch, float velocity, float pan = 0.0f,
             float brightness = 0.0f);

    // The voicing the last Pads or Arp call ended on, so the next section
    // continues from it.
    std::vector<int>& Voicing() { return m_Voicing; }
    PRNG& Random() { return m_Random; }
    SCORE& Score() { return *m_Score; }

private:
    SCORE* m_Score;
    PRNG m_Random;
    std::vector<int> m_Voicing;

    const CHORD& ChordAt(const std::vector<CHORDSPAN>& chords, double barsIn) const;
};

// Total bars of a progression.
double ProgressionBars(const std::vector<CHORDSPAN>& chords);
