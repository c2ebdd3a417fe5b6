// The mixer: renders every note of a score that sounds within a stretch of the
// timeline, places it with its instrument's level and pan, ducks the music
// under the kick and under the sound effects, sends it to the shared reverb
// and echo, and runs the master through the bus compressor and the limiter.
// Rendering starts a few seconds before the stretch asked for, so reverb tails,
// echoes and the compressor are already in motion at its first sample: an
// excerpt sounds as it does within the whole piece.
#pragma once

#include <vector>

#include "tools/content/music/score.h"

// The limiter's ceiling: 1.5 dB under full scale leaves room for the MP3
// encoder's small overshoots.
constexpr float kMasterCeiling = 0.84f;

// Interleaved stereo samples (left, right) of the score from `from` to `to`
// seconds, full scale 1.0.
std::vector<float> RenderScore(const SCORE& score, double from, double to);
