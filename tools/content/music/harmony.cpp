// Harmony (see harmony.h).
#include "tools/content/music/harmony.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace {
int PitchClassOfLetter(char letter) {
    switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    }
    return -1;
}

// Reads a root like "F#" or "Bb" at text[*position]; -1 if none.
int ReadRoot(const std::string& text, size_t* position) {
    if (*position >= text.size()) return -1;
    int pitch = PitchClassOfLetter(text[*position]);
    if (pitch < 0) return -1;
    ++*position;
    if (*position < text.size() && text[*position] == '#') { ++pitch; ++*position; }
    else if (*position < text.size() && text[*position] == 'b') { --pitch; ++*position; }
    // Adding 12 before the modulo keeps a flat of C at 11 instead of -1, and a sharp of B wraps to
    // 0.
    return (pitch + 12) % 12;
}

std::vector<int> QualityIntervals(const std::string& quality) {
    static const struct { const char* name; std::vector<int> intervals; } kQualities[] = {
        {"", {0, 4, 7}},        {"m", {0, 3, 7}},          {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}},  {"maj7", {0, 4, 7, 11}},   {"m9", {0, 3, 7, 10, 14}},
        {"add9", {0, 4, 7, 14}}, {"madd9", {0, 3, 7, 14}}, {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},    {"dim", {0, 3, 6}},        {"5", {0, 7}},
        {"6", {0, 4, 7, 9}},    {"m6", {0, 3, 7, 9}},      {"7sus4", {0, 5, 7, 10}},
    };
    for (const auto& entry : kQualities)
        if (quality == entry.name) return entry.intervals;
    // An unknown quality falls back to a major triad on the parsed root.
    return {0, 4, 7};
}

// Every way of picking `count` notes from the candidates in rising order.
void Choose(const std::vector<int>& candidates, int count, size_t from, std::vector<int>* current,
            std::vector<std::vector<int>>* out) {
    // Each level picks one candidate after the previous pick, so each subset comes out once,
    // lowest notes first; with n candidates there are C(n, count) results, which grows fast with a
    // wide range.
    if ((int)current->size() == count) {
        out->push_back(*current);
        return;
    }
    for (size_t i = from; i < candidates.size(); ++i) {
        current->push_back(candidates[i]);
        Choose(candidates, count, i + 1, current, out);
        current->pop_back();
    }
}

// How well a voicing holds the chord: every pitch class present (the root
// and third first), no clusters at the bottom, and small steps from the last.
int VoicingCost(const std::vector<int>& voicing, const CHORD& chord, const std::vector<int>& previous, int centre) {
    std::vector<int> classes = PitchClasses(chord);
    int cost = 0;
    for (size_t i = 0; i < classes.size(); ++i) {
        bool present = std::any_of(voicing.begin(), voicing.end(), [&](int note) { return note % 12 == classes[i]; });
        // The first two pitch classes of the chord cost 40 each when missing, any later one 12.
        if (!present) cost += i < 2 ? 40 : 12;
    }
    // A gap under 3 semitones between the two lowest notes costs 10, but only when the bottom note
    // is below MIDI 60.
    if (voicing.size() >= 2 && voicing[1] - voicing[0] < 3 && voicing[0] < 60) cost += 10;
    // With as many notes as the previous voicing, the cost is the summed distance voice by voice:
    // 57,60,64 after 55,59,62 adds 2+1+2 = 5. Otherwise the integer average note is measured
    // against the range centre.
    if (previous.size() == voicing.size()) {
        for (size_t i = 0; i < voicing.size(); ++i) cost += std::abs(voicing[i] - previous[i]);
    } else {
        int sum = 0;
        for (int note : voicing) sum += note;
        cost += std::abs(sum / (int)voicing.size() - centre);
    }
    return cost;
}
}  // namespace

int NoteNumber(const std::string& name) {
    size_t position = 0;
    // An empty name goes through ' ', which is no letter, and gives -1.
    int pitch = PitchClassOfLetter(name.empty() ? ' ' : name[0]);
    if (pitch < 0) return -1;
    ++position;
    if (position < name.size() && name[position] == '#') { ++pitch; ++position; }
    else if (position < name.size() && name[position] == 'b') { --pitch; ++position; }
    if (position >= name.size()) return -1;
    char* end = nullptr;
    long octave = std::strtol(name.c_str() + position, &end, 10);
    // The octave must fill the rest of the string and lie in 0..9, so "A-1" or "A4x" are rejected.
    if (*end != '\0' || octave < 0 || octave > 9) return -1;
    // "A4": pitch 9, octave 4 gives 5*12 + 9 = 69; "C#3" gives 4*12 + 1 = 49.
    return (int)(octave + 1) * 12 + pitch;
}

CHORD ParseChord(const std::string& symbol) {
    CHORD chord;
    size_t position = 0;
    int root = ReadRoot(symbol, &position);
    // A symbol with no readable root returns root and bass 0 with a major triad, that is C major.
    if (root < 0) {
        chord.intervals = {0, 4, 7};
        return chord;
    }
    size_t slash = symbol.find('/', position);
    // The quality is the text between the root and the first slash: "G/B" gives root 7, quality ""
    // and then bass 11.
    std::string quality = symbol.substr(position, slash == std::string::npos ? std::string::npos : slash - position);
    chord.root = root;
    chord.bass = root;
    chord.intervals = QualityIntervals(quality);
    if (slash != std::string::npos) {
        size_t bassPosition = slash + 1;
        int bass = ReadRoot(symbol, &bassPosition);
        // An unreadable bass after the slash leaves the bass on the root.
        if (bass >= 0) chord.bass = bass;
    }
    return chord;
}

std::vector<int> PitchClasses(const CHORD& chord) {
    std::vector<int> classes;
    for (int interval : chord.intervals) {
        // Intervals above an octave fold back: A m9 gives 9 + 14 = 23, pitch class 11. Duplicates
        // are dropped and the order follows the intervals.
        int pitchClass = (chord.root + interval) % 12;
        if (std::find(classes.begin(), classes.end(), pitchClass) == classes.end()) classes.push_back(pitchClass);
    }
    return classes;
}

std::vector<int> VoiceChord(const CHORD& chord, int count, int low, int high, const std::vector<int>& previous) {
    std::vector<int> classes = PitchClasses(chord);
    std::vector<int> candidates;
    // Candidates are every MIDI note in low..high, inclusive, whose pitch class is in the chord.
    for (int note = low; note <= high; ++note)
        if (std::find(classes.begin(), classes.end(), note % 12) != classes.end()) candidates.push_back(note);
    // With too few candidates all of them are returned, so the result can hold fewer than count
    // notes.
    if ((int)candidates.size() < count) return candidates;
    std::vector<std::vector<int>> voicings;
    std::vector<int> current;
    Choose(candidates, count, 0, &current, &voicings);
    int best = INT_MAX;
    std::vector<int> chosen;
    for (const std::vector<int>& voicing : voicings) {
        // Wide gaps sound hollow in the middle of a pad.
        bool tooWide = false;
        // Any adjacent gap over 9 semitones rejects the whole voicing.
        for (size_t i = 1; i < voicing.size(); ++i) tooWide |= voicing[i] - voicing[i - 1] > 9;
        if (tooWide) continue;
        int cost = VoicingCost(voicing, chord, previous, (low + high) / 2);
        // The strict comparison keeps the earliest of equally costly voicings in Choose's order.
        if (cost < best) {
            best = cost;
            chosen = voicing;
        }
    }
    // If every voicing was too wide, the lowest count candidates are used.
    return chosen.empty() ? std::vector<int>(candidates.begin(), candidates.begin() + count) : chosen;
}

int BassNote(const CHORD& chord, int low) {
    int note = low;
    while (note % 12 != chord.bass) ++note;
    return note;
}

std::vector<CHORDSPAN> ParseProgression(const std::string& text) {
    std::vector<CHORDSPAN> spans;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        // "|" bar lines are skipped.
        if (word == "|") continue;
        double bars = 1.0;
        size_t colon = word.find(':');
        if (colon != std::string::npos) {
            // atof reads "C:0.5" as 0.5 bars; a suffix that is not a number gives 0 bars.
            bars = std::atof(word.c_str() + colon + 1);
            word = word.substr(0, colon);
        }
        // Every other word becomes a span, even one that does not parse, which then plays C major.
        spans.push_back({ParseChord(word), bars});
    }
    return spans;
}
