// Harmony and notation: note names and chord symbols as a player reads them,
// voice leading that moves by small steps, and patterns that land on the
// right beats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tools/content/music/harmony.h"
#include "tools/content/music/notation.h"
#include "tools/content/music/score.h"

namespace {
TEST(Harmony, NoteNames) {
    const struct { const char* name; int number; } cases[] = {
        {"A4", 69}, {"C4", 60}, {"C#3", 49}, {"Bb2", 46}, {"E1", 28}, {"B9", 131},
        {"H4", -1}, {"A", -1}, {"A4x", -1}, {"", -1}, {"C-1", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(NoteNumber(c.name), c.number) << c.name;
}

TEST(Harmony, ChordSymbols) {
    const struct { const char* symbol; int root; int bass; std::vector<int> classes; } cases[] = {
        {"Am", 9, 9, {9, 0, 4}},
        {"F", 5, 5, {5, 9, 0}},
        {"Fmaj7", 5, 5, {5, 9, 0, 4}},
        {"G/B", 7, 11, {7, 11, 2}},
        {"Em/G", 4, 7, {4, 7, 11}},
        {"Bb", 10, 10, {10, 2, 5}},
        {"Esus4", 4, 4, {4, 9, 11}},
        {"Dm7", 2, 2, {2, 5, 9, 0}},
        {"Aadd9", 9, 9, {9, 1, 4, 11}},
    };
    for (const auto& c : cases) {
        CHORD chord = ParseChord(c.symbol);
        EXPECT_EQ(chord.root, c.root) << c.symbol;
        EXPECT_EQ(chord.bass, c.bass) << c.symbol;
        EXPECT_EQ(PitchClasses(chord), c.classes) << c.symbol;
    }
}

TEST(Harmony, VoiceLeadingMovesBySmallSteps) {
    std::vector<int> voicing;
    int largestMove = 0;
    for (const CHORDSPAN& span : ParseProgression("Am F C G Am F G E Dm Bb")) {
        std::vector<int> next = VoiceChord(span.chord, 4, 55, 72, voicing);
        ASSERT_EQ(next.size(), 4u);
        std::vector<int> classes = PitchClasses(span.chord);
        for (int note : next) {
            EXPECT_GE(note, 55);
            EXPECT_LE(note, 72);
            EXPECT_NE(std::find(classes.begin(), classes.end(), note % 12), classes.end());
        }
        // Root and third are always there.
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(std::any_of(next.begin(), next.end(), [&](int n) { return n % 12 == classes[i]; }));
        if (!voicing.empty())
            for (size_t v = 0; v < 4; ++v) largestMove = std::max(largestMove, std::abs(next[v] - voicing[v]));
        voicing = next;
    }
    EXPECT_LE(largestMove, 5);
}

TEST(Harmony, ProgressionsCarryTheirLengths) {
    std::vector<CHORDSPAN> spans = ParseProgression("Am F:2 | C:0.5 G:0.5");
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_DOUBLE_EQ(ProgressionBars(spans), 4.0);
    EXPECT_EQ(spans[1].chord.root, 5);
}

TEST(Notation, MelodyStepsHoldsRestsAndGlides) {
    SCORE score;
    int patch = score.AddPatch(PATCH());
    WRITER writer(&score, 1);
    GRID grid = GRID::Fit(10.0, 12.0, 4);  // one bar of two seconds
    double end = writer.Melody(patch, grid, 0, 0.5, "A4 - . C5 | D5 ~E5 - -", 1.0f, 7);
    EXPECT_DOUBLE_EQ(end, 12.0);
    const std::vector<NOTE>& notes = score.Notes();
    ASSERT_EQ(notes.size(), 4u);
    // Steps are eighths of a quarter-second each.
    EXPECT_DOUBLE_EQ(notes[0].start, 10.0);
    EXPECT_NEAR(notes[0].length, 0.5 - 0.03, 1e-9);       // held two steps, stops a little early
    EXPECT_DOUBLE_EQ(notes[1].start, 10.75);
    EXPECT_EQ(notes[1].pitch, 72.0f);
    EXPECT_NEAR(notes[2].start + notes[2].length, 11.26, 1e-9);  // D5 runs into the glide
    EXPECT_EQ(notes[3].pitch, 76.0f);
    EXPECT_NEAR(notes[3].length, 0.75 - 0.03, 1e-9);
    for (const NOTE& note : notes) EXPECT_EQ(note.phrase, 7);
}

TEST(Notation, DrumPatternsAndBassDegrees) {
    SCORE score;
    int drum = score.AddPatch(PATCH());
    int bass = score.AddPatch(PATCH());
    WRITER writer(&score, 1);
    GRID grid = GRID::Fit(0.0, 4.0, 8);  // two bars of two seconds
    writer.Drums(drum, grid, 0, 2, "x...X...", 1.0f);
    writer.Bass(bass, grid, 0, ParseProgression("Am G/B"), "R 5 8 b7", 1.0f, 33);
    std::vector<double> hits;
    std::vector<float> pitches;
    for (const NOTE& note : score.Notes()) {
        if (note.patch == drum) hits.push_back(note.start);
        else pitches.push_back(note.pitch);
    }
    EXPECT_EQ(hits, (std::vector<double>{0.0, 1.0, 2.0, 3.0}));
    // A1 E2 A2 G2, then the slash chord's bass B1 and G's degrees above G1.
    EXPECT_EQ(pitches, (std::vector<float>{33, 40, 45, 43, 35, 50, 55, 53}));
}
}  // namespace
