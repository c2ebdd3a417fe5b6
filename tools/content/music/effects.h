// The sound effects that belong to the picture: strikes on the city, the
// rocket launch and the explosion, and the transitions that lead into cuts
// (risers, reversed cymbals, sub drops). The note's start is the moment the
// picture shows (the impact, the ignition, the cut); sounds that lead into
// it start earlier (SOUND::preroll).
#pragma once

#include <cstdint>

#include "tools/content/music/patch.h"
#include "tools/content/music/score.h"
#include "tools/content/music/sound.h"

void RenderEffect(const PATCH& patch, const NOTE& note, uint64_t seed, SOUND* out);
