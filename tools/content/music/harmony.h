// Harmony for the song: note names, chord symbols and voice leading. Chords
// are written as a player reads them ("Am", "Fmaj7", "G/B", "Esus4"); each new
// chord is voiced as close as it can be to the one before, so the pads and
// strings move by small steps instead of jumping in parallel blocks.
#pragma once

#include <string>
#include <vector>

// MIDI number of a note name such as "A4", "C#3" or "Bb2"; -1 if it is not one.
int NoteNumber(const std::string& name);

struct CHORD {
    int root = 0;                  // pitch class, 0 = C
    int bass = 0;                  // pitch class of the lowest note
    std::vector<int> intervals;    // semitones above the root, root included
};

// Parses a chord symbol: a root (C, F#, Bb), a quality (none, m, 7, m7,
// maj7, m9, add9, madd9, sus2, sus4, dim, 5) and an optional /bass. An
// unknown symbol gives a C major triad.
CHORD ParseChord(const std::string& symbol);

// The chord's pitch classes, root first.
std::vector<int> PitchClasses(const CHORD& chord);

// Voices a chord with `count` notes between low and high (MIDI), moving each
// voice as little as possible from `previous` (empty: centred in the range).
std::vector<int> VoiceChord(const CHORD& chord, int count, int low, int high, const std::vector<int>& previous);

// The lowest note of the chord's bass pitch class at or above `low`.
int BassNote(const CHORD& chord, int low);

// A chord and how many bars it lasts, from "Am F:2 C:0.5 G:0.5": each symbol
// optionally followed by :bars (default 1).
struct CHORDSPAN {
    CHORD chord;
    double bars;
};
std::vector<CHORDSPAN> ParseProgression(const std::string& text);
