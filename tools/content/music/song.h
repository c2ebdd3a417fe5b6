// The demo's piece, composed to the picture: sections start at the cuts of
// the timeline, and the strikes on the city, the launch and the explosion are
// sound effects placed on their moments. ComposeSong writes the whole score;
// the sections live in song_*.cpp, in the order they play.
#pragma once

#include "tools/content/music/instruments.h"
#include "tools/content/music/notation.h"
#include "tools/content/music/score.h"

// The moments of the picture the music follows, in seconds.
namespace cue {
constexpr double kTitleEnd = 2.0;
constexpr double kStrikes[4] = {25.8, 27.8, 29.8, 31.8};
constexpr double kBase = 33.8;
constexpr double kLaunch = 69.5;
constexpr double kRockets = 72.5;
constexpr double kTargeting = 81.0;
constexpr double kExplosion = 88.0;
constexpr double kMan = 93.1;
constexpr double kManFalls = 100.0;
constexpr double kManScene = 101.5;
constexpr double kNightTitle = 112.2;
constexpr double kNightCity = 114.0;
constexpr double kNightEnd = 142.0;
constexpr double kHead = 145.0;
constexpr double kShips = 169.0;
constexpr double kFisher = 218.1;
constexpr double kUnderwater = 220.0;
constexpr double kDawn = 232.1;
constexpr double kCredits = 244.1;
constexpr double kEnd = 250.5;
}  // namespace cue

SCORE ComposeSong();

// The sections, each writing its stretch of the score.
struct SONGCONTEXT {
    WRITER* writer;
    const INSTRUMENTS* band;
};
void ComposeOpening(SONGCONTEXT& song);     // title, city at dusk, strikes
void ComposeBase(SONGCONTEXT& song);        // missile base, launch, rockets
void ComposeTarget(SONGCONTEXT& song);      // targeting view, explosion
void ComposeMan(SONGCONTEXT& song);         // a man watches, a head, a man falls
void ComposeNight(SONGCONTEXT& song);       // the city at night
void ComposeHead(SONGCONTEXT& song);        // a head
void ComposeShips(SONGCONTEXT& song);       // ships leave across the sea
void ComposeUnderwater(SONGCONTEXT& song);  // a fisherman, fish, a skull
void ComposeDawn(SONGCONTEXT& song);        // dawn and the credits
