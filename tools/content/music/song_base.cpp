// The missile base, the launch and the rockets in flight (33.8 to 81 s). The
// base runs on a sixteenth-note bass ostinato with a radar ping; the drums
// and brass stabs join, the lead plays a staccato motif of its own, then the
// main theme's answer. Two bars before the launch everything gathers on the
// dominant over a snare roll while the engine's rumble builds; ignition lands
// on a held tonic chord, and the rockets fly to the fastest groove of the
// piece.
#include "tools/content/music/song.h"

namespace {
void BaseRhythm(SONGCONTEXT& song, const GRID& grid) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    const char* ostinato = "R R 8 R R R 8 R R R 8 R R 8 R 8";
    w.Bass(b.pulseBass, grid, 0, ParseProgression("Am Am F G"), ostinato, 0.75f, 33);
    w.Bass(b.pulseBass, grid, 4, ParseProgression("Am C Dm E"), ostinato, 0.85f, 33);
    w.Bass(b.pulseBass, grid, 8, ParseProgression("Dm Am Bb E"), ostinato, 0.9f, 33);
    w.Bass(b.pulseBass, grid, 12, ParseProgression("Am F C E"), ostinato, 0.95f, 33);
    w.Bass(b.subBass, grid, 8, ParseProgression("Dm Am Bb E Am F C E"), "R - - - - - - -", 0.5f, 26);

    w.Drums(b.kick, grid, 0, 16, "X...x...x...x...", 0.9f);
    w.Drums(b.hat, grid, 0, 4, "o.x.o.x.o.x.o.x.", 0.7f, 60.0f, 0.04f);
    w.Drums(b.hat, grid, 4, 12, "oxxxoxxXoxxxoxxx", 0.7f, 60.0f, 0.04f);
    w.Drums(b.snare, grid, 4, 11, "....X..o....X.o.", 0.85f, 60.0f, 0.16f);
    w.Drums(b.snare, grid, 15, 1, "....X..o..X.XXXX", 0.85f, 60.0f, 0.14f);
    w.Drums(b.openHat, grid, 8, 8, "..x...x...x...x.", 0.55f, 62.0f, 0.2f);
    w.Drums(b.tom, grid, 11, 1, "..........x.x.xx", 0.45f, 45.0f, 0.3f);
    for (int bar : {0, 4, 8, 12}) w.Hit(b.crash, grid.At(bar), 2.0, 60.0f, bar == 0 ? 0.9f : 0.7f);
    // The radar's ping, every two bars, answered by its echo.
    for (int bar = 0; bar < 16; bar += 2)
        w.Hit(b.bell, grid.At(bar, 0.5), 0.3, (float)NoteNumber(bar % 8 < 4 ? "E6" : "A6"), 0.55f, 0.5f);
}

void BaseHarmony(SONGCONTEXT& song, const GRID& grid) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    w.Voicing().clear();
    w.Stabs(b.brass, grid, 4, ParseProgression("Am C Dm E"), "X..x..x.....x...", 4, 55, 72, 0.8f, 1.5f);
    w.Stabs(b.brass, grid, 8, ParseProgression("Dm Am Bb E"), "X..x..x.....x...", 4, 55, 72, 0.85f, 1.5f);
    w.Voicing().clear();
    w.Pads(b.pad, grid, 8, ParseProgression("Dm Am Bb E Am F C E"), 4, 55, 74, 0.7f);
    w.Arp(b.arp, grid, 12, ParseProgression("Am F C E"), "0 1 2 3 1 2 3 4", 0.25, 64, 84, 0.7f);
}

void BaseMelody(SONGCONTEXT& song, const GRID& grid) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    int phrase = w.Score().NewPhrase();
    w.Melody(b.lead, grid, 8, 0.5,
             "A4 - D5 - E5 - F5 E5 | E5 - - - C5 - A4 - | D5 - F5 - Bb5! - A5 G5 | G#5 - - - E5 - B4 -",
             0.8f, phrase);
    phrase = w.Score().NewPhrase();
    w.Melody(b.lead, grid, 12, 0.5,
             "A5! - - - G5 - E5 ~F5 | F5 - - - E5 - C5 - | E5 - D5 - C5 - G4 ~A4 | B4 - - - G#4 - E5 -",
             0.85f, phrase);
}

// Two bars on the dominant: the roll, the rumble, the strings rising.
void Countdown(SONGCONTEXT& song, const GRID& grid) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    w.Voicing().clear();
    w.Pads(b.strings, grid, 16, ParseProgression("Esus4 E"), 4, 52, 71, 0.7f);
    w.Bass(b.bass, grid, 16, ParseProgression("E:2"), "R R R R R R R R", 0.7f, 28);
    w.Drums(b.kick, grid, 16, 2, "x...x...x...x.x.", 0.6f);
    w.Drums(b.snare, grid, 16, 1, "o.o.o.o.oooooooo", 0.5f, 60.0f, 0.12f);
    w.Drums(b.snare, grid, 17, 1, "xxxxxxxxXXXXXXXX", 0.55f, 60.0f, 0.1f);
    w.Drums(b.tom, grid, 17, 1, "x...x...x.x.xxxx", 0.35f, 43.0f, 0.3f);
    w.Hit(b.riser, cue::kLaunch, 4.0, 52.0f, 0.5f);
}

void Launch(SONGCONTEXT& song) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    w.Hit(b.launch, cue::kLaunch, 8.0, 60.0f, 1.0f);
    w.Hit(b.subDrop, cue::kLaunch, 2.5, 40.0f, 0.9f);
    w.Hit(b.crash, cue::kLaunch, 3.0, 55.0f, 1.0f);
    w.Hit(b.kick, cue::kLaunch, 0.6, 55.0f, 1.0f);
    const GRID hold = GRID::Fit(cue::kLaunch, cue::kRockets, 6);
    w.Voicing().clear();
    w.Pads(b.strings, hold, 0, ParseProgression("Am:1.5"), 5, 45, 76, 1.0f, 0.3f);
    w.Voicing().clear();
    w.Pads(b.choir, hold, 0, ParseProgression("Am:1.5"), 3, 57, 76, 1.0f, 0.3f);
    w.Stabs(b.brass, hold, 0, ParseProgression("Am:1.5"), "X...", 4, 52, 72, 1.0f, 5.0f);
}

void Rockets(SONGCONTEXT& song) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    const GRID grid = GRID::Fit(cue::kRockets, cue::kTargeting, 18);
    auto chords = ParseProgression("Am F G E");
    w.Bass(b.bass, grid, 0, chords, "R 8 R 8 R 8 R 8 R 8 R 8 R 8 5 8", 0.9f, 33);
    w.Drums(b.kick, grid, 0, 4, "X...x...x...x...", 1.0f);
    w.Drums(b.clap, grid, 0, 4, "....x.......x...", 0.9f, 60.0f, 0.15f);
    w.Drums(b.snare, grid, 0, 4, "....x..o....x..o", 0.7f, 60.0f, 0.14f);
    w.Drums(b.hat, grid, 0, 4, "xxXxxxXxxxXxxxXx", 0.75f, 62.0f, 0.035f);
    w.Drums(b.tom, grid, 4, 1, "xxxxXXXX........", 0.55f, 47.0f, 0.25f);
    w.Hit(b.crash, grid.At(0), 2.0, 62.0f, 0.9f);
    w.Hit(b.crash, grid.At(2), 1.5, 60.0f, 0.6f);
    w.Voicing().clear();
    w.Pads(b.pad, grid, 0, chords, 4, 57, 76, 0.8f);
    w.Arp(b.arp, grid, 0, chords, "0 1 2 3 4 3 2 1", 0.25, 64, 88, 0.75f);
    int phrase = w.Score().NewPhrase();
    w.Melody(b.lead, grid, 0, 0.5,
             "E5 - - - C5 - D5 ~E5 | F5 - E5 - C5 - A5! - | G5 - - - B5 - D6 - | E6! - - - - - . .",
             0.9f, phrase);
}
}  // namespace

void ComposeBase(SONGCONTEXT& song) {
    const GRID base = GRID::Fit(cue::kBase, cue::kLaunch, 72);
    BaseRhythm(song, base);
    BaseHarmony(song, base);
    BaseMelody(song, base);
    Countdown(song, base);
    Launch(song);
    Rockets(song);
}
