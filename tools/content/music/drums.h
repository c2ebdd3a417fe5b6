// Drum voices, all synthesised: a kick (a sine falling in pitch with a click),
// a snare (two tuned body sines and filtered noise), a clap (noise bursts in
// quick succession), hats and cymbals (six square waves at inharmonic ratios
// through highpass filters, as analogue drum machines make metal), and toms.
// The note's pitch retunes a drum (60 is its natural tuning), its length sets
// the decay, its brightness opens or darkens the tone.
#pragma once

#include <cstdint>

#include "tools/content/music/patch.h"
#include "tools/content/music/score.h"
#include "tools/content/music/sound.h"

void RenderDrum(const PATCH& patch, const NOTE& note, uint64_t seed, SOUND* out);
