// From the targeting view to the head (81 to 169 s). The targeting view
// ticks and beeps faster over a low pulse and a riser until the explosion
// lands; a choir rises out of its smoke. The man's scenes are half-time and
// sparse, electric piano and a soft lead, with a low blow when the man falls.
// The night city brings the groove back with the theme's answer over a major
// seventh progression; the head is the quietest stretch: bells, a plaintive
// lead, a heartbeat, fading out with the picture.
#include "tools/content/music/song.h"

namespace {
void Targeting(SONGCONTEXT& song) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    const GRID grid = GRID::Fit(cue::kTargeting, cue::kExplosion, 14);
    // Lengths 2 + 1 + 0.5 fill the grid's 3.5 bars; hat, kick and beeps fill only the first three,
    // leaving the last half bar to the riser and the reversed cymbal.
    auto chords = ParseProgression("Dm:2 Bb E:0.5");
    w.Voicing().clear();
    w.Pads(b.darkPad, grid, 0, chords, 4, 50, 69, 0.8f);
    w.Bass(b.subBass, grid, 0, chords, "R . R . R . R .", 0.55f, 26);
    w.Drums(b.hat, grid, 0, 3, "xoxoxoxoxoxoxoxo", 0.5f, 64.0f, 0.03f);
    w.Drums(b.kick, grid, 0, 3, "x..x............", 0.7f, 58.0f);
    // The lock-on beep quickens: quarters, eighths, then sixteenths.
    const double beeps[3] = {1.0, 0.5, 0.25};
    // Each bar steps by its own interval: 4 beeps, then 8, then 16, at velocities 0.35, 0.45 and
    // 0.55; the steps are powers of two, so the sums reach exactly 4.0 and every bar stops on
    // time.
    for (int bar = 0; bar < 3; ++bar)
        for (double beat = 0.0; beat < 4.0; beat += beeps[bar])
            w.Hit(b.bell, grid.At(bar, beat), 0.1, (float)NoteNumber("A6"), 0.35f + 0.1f * bar, 0.4f);
    w.Hit(b.riser, cue::kExplosion, 4.0, 50.0f, 0.8f);
    w.Hit(b.reverseCymbal, cue::kExplosion, 2.0, 60.0f, 0.7f);
}

void Explosion(SONGCONTEXT& song) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    // The explosion, its sub drop and crash start together on the cue; the choir and strings below
    // wait one second and hold Am then F until the man appears.
    w.Hit(b.explosion, cue::kExplosion, 5.5, 60.0f, 1.0f);
    w.Hit(b.subDrop, cue::kExplosion, 3.0, 38.0f, 1.0f);
    w.Hit(b.crash, cue::kExplosion, 3.0, 52.0f, 1.0f);
    const GRID smoke = GRID::Fit(cue::kExplosion + 1.0, cue::kMan, 8);
    w.Voicing().clear();
    w.Pads(b.choir, smoke, 0, ParseProgression("Am:1 F:1"), 3, 57, 72, 0.9f, 0.5f);
    // Cleared again so the strings voice the same two chords within their own note bounds rather
    // than following the choir's.
    w.Voicing().clear();
    w.Pads(b.strings, smoke, 0, ParseProgression("Am:1 F:1"), 4, 45, 67, 0.8f, 0.5f);
}

void ManWatches(SONGCONTEXT& song) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    // Keys and bass play the four chords from bar 0 while the drums enter a bar late; the melody
    // opens on four rests.
    const GRID grid = GRID::Fit(cue::kMan, cue::kManScene, 16);
    auto chords = ParseProgression("Am Fmaj7 Dm7 E");
    w.Voicing().clear();
    w.Stabs(b.keys, grid, 0, chords, "X.......x..x....", 4, 55, 72, 0.75f, 6.0f);
    w.Bass(b.subBass, grid, 0, chords, "R - - - - - 5 -", 0.55f, 28);
    w.Drums(b.kick, grid, 1, 3, "X.........x.....", 0.7f);
    w.Drums(b.rim, grid, 1, 3, "........x.......", 0.7f, 60.0f, 0.1f);
    w.Drums(b.hat, grid, 1, 3, "x.o.x.o.x.o.x.o.", 0.45f, 58.0f, 0.04f);
    int phrase = w.Score().NewPhrase();
    w.Melody(b.softLead, grid, 0, 0.5,
             ". . . . E5 - D5 C5 | A4 - - - - - . . | . . F5 - E5 - D5 - | E5 - - - - - . .", 0.75f, phrase);
    // The man falls: a low blow out of a reversed cymbal.
    w.Hit(b.reverseCymbal, cue::kManFalls, 1.5, 60.0f, 0.6f);
    // The fall is placed by seconds at 100.0, inside this grid's span but not on one of its bars.
    w.Hit(b.subDrop, cue::kManFalls, 2.0, 40.0f, 0.8f);
    w.Hit(b.tom, cue::kManFalls, 0.5, 38.0f, 0.9f);
    w.Hit(b.crash, cue::kManFalls, 2.0, 50.0f, 0.5f);
}

void ManScene(SONGCONTEXT& song) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    const GRID grid = GRID::Fit(cue::kManScene, cue::kNightTitle, 20);
    auto chords = ParseProgression("Dm Am Bb F E");
    w.Voicing().clear();
    w.Pads(b.strings, grid, 0, chords, 4, 52, 72, 0.75f);
    w.Voicing().clear();
    // The choir enters at bar 2 on the last three chords, so it ends with the strings' five.
    w.Pads(b.choir, grid, 2, ParseProgression("Bb F E"), 3, 57, 74, 0.6f);
    w.Bass(b.subBass, grid, 0, chords, "R - - - - - - -", 0.55f, 28);
    // The keys arpeggio covers only the first two chords, bars 0 and 1.
    w.Arp(b.keys, grid, 0, ParseProgression("Dm Am"), "0 1 2 1 3 2 1 2", 0.5, 57, 76, 0.5f, 0.9f);
    w.Drums(b.kick, grid, 0, 2, "X.........x.....", 0.65f);
    w.Drums(b.rim, grid, 0, 2, "........x.......", 0.65f, 60.0f, 0.1f);
    int phrase = w.Score().NewPhrase();
    w.Melody(b.softLead, grid, 0, 0.5,
             "D5 - - - F5 - E5 - | C5 - - - - - . . | D5 - - - Bb4 - A4 - | A4 - - - - - . .", 0.75f, phrase);
    // The riser sits on kNightTitle, where this grid ends.
    w.Hit(b.riser, cue::kNightTitle, 3.0, 48.0f, 0.5f);
}

void NightTitle(SONGCONTEXT& song) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    for (const char* name : {"F3", "A3", "C4", "E4"})
        w.Hit(b.pad, cue::kNightTitle, cue::kNightCity - cue::kNightTitle + 0.3, (float)NoteNumber(name), 0.7f);
    w.Hit(b.bell, cue::kNightTitle + 0.1, 1.0, (float)NoteNumber("E6"), 0.5f, -0.3f);
    w.Hit(b.reverseCymbal, cue::kNightCity, 1.6, 60.0f, 0.7f);
}

void NightCity(SONGCONTEXT& song) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    // Fourteen chords, one per bar from 114 to 142 s: bars 0 and 1 have pads, arpeggio and a
    // sparse bass; the groove and busier bass start at bar 2 on the remaining twelve chords.
    const GRID grid = GRID::Fit(cue::kNightCity, cue::kNightEnd, 56);
    auto all = ParseProgression("Fmaj7 G Em Am Fmaj7 G Em Am Fmaj7 G Em Am Dm E");
    w.Voicing().clear();
    w.Pads(b.pad, grid, 0, all, 4, 55, 74, 0.75f);
    w.Arp(b.pluck, grid, 0, all, "0 2 1 3 2 4 3 2", 0.5, 60, 79, 0.7f, 0.8f);
    // The two Bass calls split the fourteen chords 2 + 12 so the pattern changes exactly where the
    // drums enter.
    w.Bass(b.bass, grid, 0, ParseProgression("Fmaj7 G"), "R - - - R - - -", 0.75f, 29);
    w.Bass(b.bass, grid, 2, ParseProgression("Em Am Fmaj7 G Em Am Fmaj7 G Em Am Dm E"),
           "R - R 8 . R 8 R", 0.85f, 29);
    w.Drums(b.kick, grid, 2, 10, "X...x...x...x...", 0.9f);
    w.Drums(b.clap, grid, 2, 10, "....x.......x...", 0.8f, 60.0f, 0.2f);
    w.Drums(b.hat, grid, 2, 10, "oxxxoxxxoxxxoxxX", 0.65f, 61.0f, 0.035f);
    w.Drums(b.openHat, grid, 6, 6, "..x...x...x...x.", 0.5f, 60.0f, 0.25f);
    // A snare roll builds through bar 13, the final E, while the kick drops to two hits a bar for
    // bars 12 and 13.
    w.Drums(b.snare, grid, 13, 1, "o.o.o.o.ooxxxXXX", 0.75f, 60.0f, 0.12f);
    w.Drums(b.kick, grid, 12, 2, "X.......X.......", 0.8f);
    for (int bar : {2, 6, 10}) w.Hit(b.crash, grid.At(bar), 2.0, 60.0f, 0.7f);
    int phrase = w.Score().NewPhrase();
    // The theme's answer runs eight bars from bar 4, ending with the groove at bar 12.
    w.Melody(b.lead, grid, 4, 0.5,
             "A5 - - - G5 - E5 - | F5 - - - D5 - B4 ~C5 | E5 - - - G5 - B5 - | A5 - - - - - . . | "
             "C6 - - - B5 - A5 - | B5 - - - D6 - G5 - | G5 - E5 - B4 - E5 - | A5! - - - - - . .",
             0.8f, phrase);
}

void HeadTitle(SONGCONTEXT& song) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    // A bridge from kNightEnd to kHead: Am lasts 1.5 bars, the span of the bell's twelve tokens at
    // eight per bar.
    const GRID grid = GRID::Fit(cue::kNightEnd, cue::kHead, 6);
    w.Voicing().clear();
    w.Pads(b.darkPad, grid, 0, ParseProgression("Am:1.5"), 4, 50, 67, 0.8f, 0.6f);
    w.Melody(b.bell, grid, 0, 0.5, "E5 - D5 - C5 - B4 - - - . .", 0.5f);
}

void Head(SONGCONTEXT& song) {
    WRITER& w = *song.writer;
    const INSTRUMENTS& b = *song.band;
    const GRID grid = GRID::Fit(cue::kHead, cue::kShips, 48);
    // Three rounds of Am Em/G F E, one chord per bar from 145 to 169 s; the bell line covers the
    // first four bars and the soft lead takes over from bar 4.
    auto chords = ParseProgression("Am Em/G F E Am Em/G F E Am Em/G F E");
    w.Voicing().clear();
    w.Stabs(b.keys, grid, 0, chords, "X...........x...", 4, 55, 72, 0.6f, 10.0f);
    w.Bass(b.subBass, grid, 0, chords, "R - - - - - - -", 0.5f, 28);
    w.Melody(b.bell, grid, 0, 0.5,
             "E5 - - - - - - - | D5 - - - B4 - - - | C5 - - - A4 - - - | B4 - - - - - - -", 0.55f);
    w.Drums(b.kick, grid, 4, 7, "x.........x.....", 0.6f);
    w.Drums(b.rim, grid, 4, 7, "........x.......", 0.55f, 60.0f, 0.1f);
    w.Drums(b.hat, grid, 4, 7, "x...x...x...x...", 0.35f, 58.0f, 0.04f);
    w.Voicing().clear();
    // The choir joins only for the third round, bars 8 to 11.
    w.Pads(b.choir, grid, 8, ParseProgression("Am Em/G F E"), 3, 57, 72, 0.55f);
    int phrase = w.Score().NewPhrase();
    w.Melody(b.softLead, grid, 4, 0.5,
             "A4 - - - C5 - E5 - | D5 - - - B4 - G4 - | A4 - - - C5 - F5 - | E5 - - - - - - - | "
             "E5 - - - A5 - G5 - | G5 - - - E5 - D5 - | C5 - - - D5 - E5 - | B4 - - - - - . .",
             0.7f, phrase);
}
}  // namespace

void ComposeTarget(SONGCONTEXT& song) {
    Targeting(song);
    Explosion(song);
}

void ComposeMan(SONGCONTEXT& song) {
    ManWatches(song);
    ManScene(song);
}

void ComposeNight(SONGCONTEXT& song) {
    NightTitle(song);
    NightCity(song);
}

void ComposeHead(SONGCONTEXT& song) {
    HeadTitle(song);
    Head(song);
}
