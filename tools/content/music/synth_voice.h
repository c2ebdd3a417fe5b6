// The pitched voices: subtractive (up to three detuned copies of a first
// oscillator, a second oscillator, a sub sine and noise, through a resonant
// filter with its own envelope) and two-operator FM. A voice plays a phrase:
// one note, or a monophonic line whose legato notes glide into each other
// without restarting the envelopes.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/content/music/patch.h"
#include "tools/content/music/score.h"
#include "tools/content/music/sound.h"

// Renders the notes (sorted by start) into out, which starts at the first
// note's start and lasts until the release of the last has ended.
void RenderSynthPhrase(const PATCH& patch, const std::vector<NOTE>& notes, uint64_t seed, SOUND* out);
