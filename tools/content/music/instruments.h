// The band: every instrument the song uses, designed once and added to the
// score. Sections pick them by name.
#pragma once

#include "tools/content/music/score.h"

struct INSTRUMENTS {
    // drums
    int kick, snare, clap, hat, openHat, crash, ride, tom, rim;
    // pitched
    int bass, pulseBass, subBass, pad, darkPad, strings, lead, softLead, pluck, arp, bell, keys, choir, brass;
    // sound effects and transitions
    int strike, launch, explosion, riser, reverseCymbal, subDrop;
};

INSTRUMENTS AddInstruments(SCORE* score);
