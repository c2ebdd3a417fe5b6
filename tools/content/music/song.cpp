// The demo's piece (see song.h): the band, then every section in order.
#include "tools/content/music/song.h"

SCORE ComposeSong() {
    SCORE score;
    INSTRUMENTS band = AddInstruments(&score);
    WRITER writer(&score, 0x51a7e5c0ffeeULL);
    SONGCONTEXT song{&writer, &band};
    ComposeOpening(song);
    ComposeBase(song);
    ComposeTarget(song);
    ComposeMan(song);
    ComposeNight(song);
    ComposeHead(song);
    ComposeShips(song);
    ComposeUnderwater(song);
    ComposeDawn(song);
    score.SetLength(cue::kEnd);
    score.SetFadeOut(cue::kEnd - 3.0, cue::kEnd - 0.3);
    return score;
}
