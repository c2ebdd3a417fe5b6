// From the ships to the credits (169 to 250 s). The ships are the swell of
// the piece: strings alone, then taiko-like toms, then the whole band with
// the main theme, and a peak on the theme's answer an octave up before it
// falls away. Under water the pads darken and bells bubble through echoes;
// the skull lands as a dissonant low blow. Dawn turns the key to major for a
// last, gentle statement of the theme, and the credits ring out on it.
#include "tools/content/music/song.h"

namespace {
// Bars 0 to 7 of the shared ships grid: strings alone for four bars, then a wider five-voice
// spread with toms entering at bar 4 and a fill in bar 7.
void ShipsSwell(SONGCONTEXT& song, const GRID& grid) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    // The strings play these same eight chords as two four-chord runs, and the sub bass holds
    // under all eight.
    auto opening = ParseProgression("F C G Am F C G E");
    w.Voicing().clear();
    w.Pads(b.strings, grid, 0, ParseProgression("F C G Am"), 4, 53, 72, 0.55f);
    w.Pads(b.strings, grid, 4, ParseProgression("F C G E"), 5, 48, 76, 0.65f);
    w.Bass(b.subBass, grid, 0, opening, "R - - - - - - -", 0.5f, 29);
    // The pluck starts at bar 2 on the last six chords of the opening progression, so it ends with
    // the swell at bar 8.
    w.Arp(b.pluck, grid, 2, ParseProgression("G Am F C G E"), "0 1 2 3 2 1 0 1", 0.5, 60, 79, 0.5f, 0.8f);
    w.Drums(b.tom, grid, 4, 3, "x..x..x.x...x...", 0.35f, 40.0f, 0.5f, -0.2f);
    w.Drums(b.tom, grid, 4, 3, "......x.....x.x.", 0.3f, 45.0f, 0.4f, 0.25f);
    w.Drums(b.tom, grid, 7, 1, "x.x.x.x.xxxxXXXX", 0.45f, 43.0f, 0.35f);
    // The reversed cymbal starts on bar 8, where ShipsTheme begins, and lasts one bar of this
    // grid.
    w.Hit(b.reverseCymbal, grid.At(8), grid.Bar(), 60.0f, 0.8f);
}

// Bars 8 to 15: strings, stabs, bass, drums and the main theme all span the same eight chords; the
// brass stabs follow the strings without clearing the voicing left on the writer.
void ShipsTheme(SONGCONTEXT& song, const GRID& grid) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    auto chords = ParseProgression("Am F C G Am F G E");
    w.Voicing().clear();
    w.Pads(b.strings, grid, 8, chords, 5, 48, 76, 0.7f);
    w.Stabs(b.brass, grid, 8, chords, "X.....x.....x...", 4, 55, 72, 0.7f, 2.0f);
    w.Bass(b.bass, grid, 8, chords, "R - . R 8 . R 5", 0.8f, 33);
    w.Drums(b.kick, grid, 8, 8, "X.........x.....", 0.9f);
    w.Drums(b.snare, grid, 8, 8, "........X.......", 0.8f, 58.0f, 0.2f);
    w.Drums(b.tom, grid, 8, 8, "......x.....x.x.", 0.4f, 43.0f, 0.4f);
    w.Drums(b.hat, grid, 8, 8, "x.x.x.x.x.x.x.x.", 0.5f, 60.0f, 0.05f);
    w.Hit(b.crash, grid.At(8), 2.5, 58.0f, 0.9f);
    w.Hit(b.crash, grid.At(12), 2.0, 60.0f, 0.6f);
    int phrase = w.Score().NewPhrase();
    w.Melody(b.lead, grid, 8, 0.5,
             "E5 - - - C5 - D5 ~E5 | F5 - E5 - C5 - A4 - | G4 - - - C5 - E5 - | D5 - - - - - . . | "
             "E5 - - - C5 - D5 ~E5 | F5 - E5 - F5 - A5! - | G5 - - - F5 - E5 ~D5 | E5 - - - G#4 - B4 -",
             0.85f, phrase);
}

// Bars 16 to 23 close the grid: full drums run 16 to 21 with a tom fill in bar 21, the kick alone
// plays bar 22, and bar 23 has no drums under the lead's final E6.
void ShipsPeak(SONGCONTEXT& song, const GRID& grid) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    auto chords = ParseProgression("F G Am Am F G E E");
    w.Voicing().clear();
    w.Pads(b.strings, grid, 16, chords, 5, 50, 79, 1.0f);
    w.Voicing().clear();
    w.Pads(b.choir, grid, 16, chords, 3, 60, 76, 0.8f);
    w.Stabs(b.brass, grid, 16, chords, "X..x..x...x..x..", 4, 55, 74, 0.8f, 1.5f);
    w.Bass(b.bass, grid, 16, chords, "R R 8 R R R 8 R", 0.9f, 29);
    w.Drums(b.kick, grid, 16, 6, "X...x...x...x...", 1.0f);
    w.Drums(b.clap, grid, 16, 6, "....x.......x...", 0.9f, 60.0f, 0.2f);
    w.Drums(b.hat, grid, 16, 6, "oxXxoxXxoxXxoxXx", 0.7f, 61.0f, 0.04f);
    w.Drums(b.tom, grid, 21, 1, "........x.x.xxXX", 0.6f, 42.0f, 0.3f);
    w.Drums(b.kick, grid, 22, 1, "X.......x.......", 0.9f);
    for (int bar : {16, 20, 22}) w.Hit(b.crash, grid.At(bar), 2.5, 60.0f, 0.85f);
    w.Arp(b.arp, grid, 16, chords, "0 1 2 3 4 3 2 1", 0.25, 64, 88, 0.7f);
    int phrase = w.Score().NewPhrase();
    w.Melody(b.lead, grid, 16, 0.5,
             "A5 - - - C6 - A5 - | B5 - - - D6 - B5 - | C6! - - - B5 - A5 - | E5 - - - - - . . | "
             "F5 - - - A5 - C6 - | D6 - - - C6 - B5 - | G#5 - - - B5 - - - | E6! - - - - - - -",
             0.9f, phrase);
}

// Placed by cue seconds rather than on a grid: three keys notes rolled half a second apart from
// the fisherman's cue, then every skull hit on kUnderwater.
void Fisher(SONGCONTEXT& song) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    w.Hit(b.keys, cue::kFisher, 1.8, (float)NoteNumber("A3"), 0.6f);
    w.Hit(b.keys, cue::kFisher + 0.5, 1.4, (float)NoteNumber("E4"), 0.5f);
    w.Hit(b.keys, cue::kFisher + 1.0, 0.9, (float)NoteNumber("C5"), 0.45f);
    // The skull: a reversed hiss, then a low cluster and a tritone bell.
    w.Hit(b.reverseCymbal, cue::kUnderwater, 1.5, 60.0f, 0.6f);
    w.Hit(b.subDrop, cue::kUnderwater, 2.5, 36.0f, 0.9f);
    // A1 and Bb1 a semitone apart with E2 above, sounded together for two seconds.
    for (const char* name : {"A1", "Bb1", "E2"})
        w.Hit(b.darkPad, cue::kUnderwater, 2.0, (float)NoteNumber(name), 0.9f);
    w.Hit(b.bell, cue::kUnderwater, 2.0, (float)NoteNumber("Eb5"), 0.5f, -0.3f);
    // Starts 0.02 s after the Eb5 so the two bells do not strike at the same instant.
    w.Hit(b.bell, cue::kUnderwater + 0.02, 2.0, (float)NoteNumber("A5"), 0.5f, 0.3f);
}

void Underwater(SONGCONTEXT& song) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    const GRID grid = GRID::Fit(cue::kUnderwater, cue::kDawn, 24);
    auto chords = ParseProgression("Am Fmaj7 Dm E Am:2");
    w.Voicing().clear();
    // The pads enter half a bar in with a half-length Am, so pads and bass both end at bar 6: 0.5
    // + 0.5 + 1 + 1 + 1 + 2 against 1 + 1 + 1 + 1 + 2, taking lengths after the colons and 1
    // otherwise.
    w.Pads(b.darkPad, grid, 0.5, ParseProgression("Am:0.5 Fmaj7 Dm E Am:2"), 4, 52, 71, 0.8f);
    w.Arp(b.bell, grid, 1, ParseProgression("Fmaj7 Dm E Am"), "0 2 1 3 . 2 4 .", 0.5, 69, 88, 0.35f, 0.5f);
    w.Bass(b.subBass, grid, 0, chords, "R - - - - - R -", 0.5f, 28);
    w.Drums(b.kick, grid, 1, 4, "x..x............", 0.55f, 56.0f);
}

void Dawn(SONGCONTEXT& song) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    const GRID grid = GRID::Fit(cue::kDawn, cue::kCredits, 24);
    // Chords of A major; the melody keeps C and F natural over F and G, then turns to C# and F#
    // from its third bar.
    auto chords = ParseProgression("F G A A D A");
    w.Voicing().clear();
    w.Pads(b.strings, grid, 0, chords, 5, 52, 76, 0.8f);
    w.Arp(b.keys, grid, 0, chords, "0 1 2 3 2 1 2 3", 0.5, 57, 79, 0.45f, 0.9f);
    w.Bass(b.subBass, grid, 0, chords, "R - - - - - 5 -", 0.5f, 29);
    // Kick and hat join for bars 2 to 5 only, with the crash on their first bar.
    w.Drums(b.kick, grid, 2, 4, "x...x...x...x...", 0.5f);
    w.Drums(b.hat, grid, 2, 4, "..x...x...x...x.", 0.4f, 60.0f, 0.05f);
    w.Hit(b.crash, grid.At(2), 2.5, 58.0f, 0.5f);
    int phrase = w.Score().NewPhrase();
    w.Melody(b.softLead, grid, 0, 0.5,
             "A4 - - - C5 - F5 - | D5 - - - B4 - G4 - | E5 - - - C#5 - D5 ~E5 | F#5 - E5 - C#5 - A4 - | "
             "F#5 - E5 - D5 - A4 - | A4 - - - - - - -",
             0.75f, phrase);
}

void Credits(SONGCONTEXT& song) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    // A four-second grid from the credits cue; the keys hits at its end start at 248.1 s and ring
    // to 250.6 s, through the master fade ComposeSong sets from 247.5 to 250.2 s.
    const GRID grid = GRID::Fit(cue::kCredits, cue::kCredits + 4.0, 8);
    w.Voicing().clear();
    w.Pads(b.strings, grid, 0, ParseProgression("Aadd9:1.2"), 5, 45, 76, 0.7f);
    w.Arp(b.bell, grid, 0, ParseProgression("Aadd9:2"), "0 1 2 3 4 3 4 5", 0.5, 64, 88, 0.4f, 0.8f);
    w.Hit(b.subBass, cue::kCredits, 3.5, (float)NoteNumber("A1"), 0.5f);
    w.Hit(b.keys, cue::kCredits + 4.0, 2.5, (float)NoteNumber("A4"), 0.4f);
    w.Hit(b.keys, cue::kCredits + 4.0, 2.5, (float)NoteNumber("E5"), 0.35f);
}
}  // namespace

void ComposeShips(SONGCONTEXT& song) {
    // One grid for the three ship sections, which begin at bars 0, 8 and 16; it ends 0.1 s before
    // the fisherman's cue.
    const GRID grid = GRID::Fit(cue::kShips, cue::kFisher - 0.1, 96);
    ShipsSwell(song, grid);
    ShipsTheme(song, grid);
    ShipsPeak(song, grid);
}

void ComposeUnderwater(SONGCONTEXT& song) {
    // Fisher writes the fisherman and the skull, Underwater the drifting stretch; the skull's hits
    // and the underwater grid both start on kUnderwater.
    Fisher(song);
    Underwater(song);
}

void ComposeDawn(SONGCONTEXT& song) {
    Dawn(song);
    Credits(song);
}
