// The demo's content set-up and the global state it owns.
#pragma once

#include "platform/audio.h"

class SPRITE2D;

// Loads and presents the loading picture, constructs the effects and puts them
// on the timeline, and starts the music. Called once by the entry point after
// the first Clear and before StartTimer.
void SetupDemo();

// The loading picture, "fscreen.jpg"; kept for the whole run because the city
// effect fades it out. Null until SetupDemo has loaded it.
extern SPRITE2D* g_LoadingPicture;

// The music stream; 0 when the file could not be opened (the demo then runs
// silently with the same timing).
extern HSTREAM g_Music;
