// Title, the city at dusk and the strikes on it (0 to 33.8 s). A pad swells
// under the title; at the first cut the city's groove builds bar by bar under
// an arpeggio until the lead states the main theme; the theme ends on the
// dominant as the strikes fall, four impacts on the downbeats of a darker
// progression, and a snare roll and riser carry into the missile base.
#include "tools/content/music/song.h"

namespace {
// Places every sound at absolute seconds rather than on a grid. The pad chord runs from 0 to 0.4 s
// past cue::kTitleEnd, so it is still sounding across the cut. The reversed cymbal starts at the
// cut.
void Title(SONGCONTEXT& song) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    for (const char* name : {"A2", "E3", "A3", "C4", "E4"})
        w.Hit(b.darkPad, 0.0, cue::kTitleEnd + 0.4, (float)NoteNumber(name), 0.75f);
    w.Hit(b.reverseCymbal, cue::kTitleEnd, 1.9, 60.0f, 0.8f);
    // The two bells are 0.75 s apart and sit on opposite sides (pan 0.3 and -0.3).
    w.Hit(b.bell, 0.05, 1.5, (float)NoteNumber("E5"), 0.5f, 0.3f);
    w.Hit(b.bell, 0.8, 1.5, (float)NoteNumber("A5"), 0.4f, -0.3f);
}

void DuskBand(SONGCONTEXT& song, const GRID& grid) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    // The two progressions share their first two chords and differ only in the last two; "last"
    // ends on E, under the theme's closing G#4 and B4.
    auto first = ParseProgression("Am F C G");
    auto last = ParseProgression("Am F G E");
    w.Voicing().clear();
    // The pads restate "first" at 4 and switch to "last" at 8, each pass louder than the one
    // before (0.6, 0.75, 0.8). The arpeggio follows the same three starts.
    w.Pads(b.pad, grid, 0, first, 4, 55, 72, 0.6f);
    w.Pads(b.pad, grid, 4, first, 4, 55, 72, 0.75f);
    w.Pads(b.pad, grid, 8, last, 4, 55, 72, 0.8f);
    // At 4 the arpeggio halves its step from 0.5 to 0.25 and switches from a plain rise and fall
    // to a pattern of two up, one back.
    w.Arp(b.arp, grid, 0, first, "0 1 2 3 4 3 2 1", 0.5, 64, 80, 0.45f);
    w.Arp(b.arp, grid, 4, first, "0 2 1 3 2 4 3 5", 0.25, 64, 80, 0.6f);
    w.Arp(b.arp, grid, 8, last, "0 2 1 3 2 4 3 5", 0.25, 64, 80, 0.7f);
    // The bass enters at 2 with only C and G, the second half of "first", and plays the whole
    // progressions from 4 on.
    w.Bass(b.bass, grid, 2, ParseProgression("C G"), "R - - - R - - 5", 0.7f, 33);
    w.Bass(b.bass, grid, 4, first, "R - . R 8 . R 5", 0.85f, 33);
    w.Bass(b.bass, grid, 8, last, "R - . R 8 . R 5", 0.9f, 33);
}

void DuskDrums(SONGCONTEXT& song, const GRID& grid) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    w.Drums(b.kick, grid, 2, 2, "x...x...x...x...", 0.7f);
    w.Drums(b.hat, grid, 2, 2, "..x...x...x...x.", 0.6f, 60.0f, 0.05f);
    // The kick runs from 4 for seven units. At 11 a variant with extra off-beat kicks takes over,
    // under the snare build that starts in the same unit.
    w.Drums(b.kick, grid, 4, 7, "X...x...x...x...", 0.9f);
    w.Drums(b.kick, grid, 11, 1, "X...x...x.x.x.x.", 0.9f);
    w.Drums(b.clap, grid, 4, 8, "....x.......x...", 0.8f, 60.0f, 0.18f);
    w.Drums(b.hat, grid, 4, 8, "o.x.o.x.o.x.o.xo", 0.8f, 60.0f, 0.045f);
    w.Drums(b.openHat, grid, 8, 3, "..x...x...x...x.", 0.6f, 62.0f, 0.22f);
    w.Drums(b.snare, grid, 11, 1, "........o.o.xxXX", 0.8f, 60.0f, 0.14f);
    // Crashes mark the section starts at 4 and 8; the second is a little lower and quieter (58 and
    // 0.7).
    w.Hit(b.crash, grid.At(4), 1.8, 60.0f, 0.8f);
    w.Hit(b.crash, grid.At(8), 1.8, 58.0f, 0.7f);
    // The reversed cymbal is placed at the section start with one bar's length, so as a lead-in
    // sound it swells toward that point.
    w.Hit(b.reverseCymbal, grid.At(4), grid.Bar(), 60.0f, 0.7f);
}

void Theme(SONGCONTEXT& song, const GRID& grid) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    // Each statement takes a new phrase number, so the two statements stay separate phrases for
    // the lead.
    int phrase = w.Score().NewPhrase();
    w.Melody(b.lead, grid, 4, 0.5,
             "E5 - - - C5 - D5 ~E5 | F5 - E5 - C5 - A4 - | G4 - - - C5 - E5 - | D5 - - - - - . .",
             0.8f, phrase);
    phrase = w.Score().NewPhrase();
    // The second statement repeats the first bar, then climbs to an accented A5 instead of
    // falling.
    w.Melody(b.lead, grid, 8, 0.5,
             "E5 - - - C5 - D5 ~E5 | F5 - E5 - F5 - A5! - | G5 - - - F5 - E5 ~D5 | E5 - - - G#4 - B4 -",
             0.85f, phrase);
}

void Strikes(SONGCONTEXT& song) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    // This grid is separate from the dusk grid: it spans from the first strike to cue::kBase in 16
    // steps. Most parts start at 0; the pluck starts at 2, and the roll and tom fill at 3.
    const GRID grid = GRID::Fit(cue::kStrikes[0], cue::kBase, 16);
    // Each strike gets its own tone and pan, so the four impacts do not sound identical.
    const float tones[4] = {0.0f, 0.3f, -0.2f, 0.5f};
    const float pans[4] = {-0.25f, 0.3f, -0.1f, 0.15f};
    for (int i = 0; i < 4; ++i) {
        w.Hit(b.strike, cue::kStrikes[i], 1.9, 60.0f, 1.0f, pans[i], tones[i]);
        // A low kick at pitch 57 lands together with each strike.
        w.Hit(b.kick, cue::kStrikes[i], 0.5, 57.0f, 1.0f);
    }
    auto chords = ParseProgression("Dm Bb F E");
    w.Voicing().clear();
    w.Pads(b.darkPad, grid, 0, chords, 4, 50, 67, 0.45f);
    w.Bass(b.subBass, grid, 0, chords, "R - - - - - - -", 0.6f, 26);
    // The two tom lines use different pitches (45 and 40) and opposite pans (-0.2 and 0.25).
    w.Drums(b.tom, grid, 0, 3, "......x...x.x.x.", 0.25f, 45.0f, 0.35f, -0.2f);
    w.Drums(b.tom, grid, 0, 3, ".........x....x.", 0.22f, 40.0f, 0.4f, 0.25f);
    w.Drums(b.hat, grid, 0, 3, "..x...x...x...x.", 0.5f, 58.0f, 0.05f);
    w.Drums(b.snare, grid, 3, 1, "....oooxoxxxXXXX", 0.8f, 60.0f, 0.12f);
    w.Drums(b.tom, grid, 3, 1, "..........x.x.xx", 0.6f, 41.0f, 0.3f);
    // The riser is placed at cue::kBase itself; as a lead-in sound it plays its preroll before
    // that point.
    w.Hit(b.riser, cue::kBase, 4.0, 48.0f, 0.9f);
    w.Arp(b.pluck, grid, 2, ParseProgression("F E"), "0 . 1 . 2 . 1 . 0 2 1 3 2 . 3 4", 0.25, 62, 76, 0.5f);
}
}  // namespace

void ComposeOpening(SONGCONTEXT& song) {
    Title(song);
    // Title works in seconds and Strikes builds its own grid. Only the three dusk sections share
    // this grid, fitted in 48 steps from the title's end to the first strike.
    const GRID dusk = GRID::Fit(cue::kTitleEnd, cue::kStrikes[0], 48);
    DuskBand(song, dusk);
    DuskDrums(song, dusk);
    Theme(song, dusk);
    Strikes(song);
}
