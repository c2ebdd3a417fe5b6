// The demo's two frame animations, painted frame by frame on the screen canvas
// (frames.h) and stored as CVI files:
//   "explode.cvi"  80 frames: a blast over the city at night — flash, fireball
//                  rolling up and cooling to smoke, embers, dark again at the end
//                  so that it starts over cleanly (played at 16 frames a second);
//   "launch.cvi"  100 frames: a rocket lifting off its pad at dusk in flame and
//                  billowing smoke, climbing out of the top of the picture
//                  (played at 33 frames a second).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/content/content_set.h"
#include "tools/content/pictures/canvas.h"

enum { EXPLOSION_FRAMES = 80, LAUNCH_FRAMES = 100 };

// Frame `index` as the viewer sees it, on a SCREEN_WIDTH x SCREEN_HEIGHT canvas.
paint::CANVAS PaintExplosionFrame(int index);
paint::CANVAS PaintLaunchFrame(int index);

// The whole CVI files.
std::vector<uint8_t> MakeExplosion();
std::vector<uint8_t> MakeLaunch();

// Adds "explode.cvi" and "launch.cvi" to the set.
void BuildAnimations(CONTENTSET* set);
