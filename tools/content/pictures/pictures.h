// The demo's own pictures: the title and loading picture, the two states of the
// targeting reticle and the four credit plates, painted with the 2D toolkit.
// The story pictures are rendered from the scenes by their own parts, which
// finish them with the looks (looks.h).
#pragma once

#include <string>

#include "tools/content/content_set.h"
#include "tools/content/pictures/canvas.h"

// JPEG quality of every picture.
const int kPictureJpegQuality = 90;

// "fscreen.jpg": 640 x 480, shown while loading, then faded out additively.
paint::CANVAS PaintTitle();

// "target1.tga" (state 1) and "target2.tga" (state 2): 256 x 256, drawn
// additively at (192, 112) over the targeting view, so black is transparent;
// the effect blinks between them.
enum { TARGET_SIDE = 256, TARGET_X = 192, TARGET_Y = 112 };
// Nothing is drawn farther than this from the centre of a target picture.
const float kTargetReach = 124.0f;
paint::CANVAS PaintTarget(int state);

// The credit plates, drawn plain (replacing what is there) over a black frame
// in this order, each from its moment on; together one composition.
struct CREDITPLATE {
    const char* name;
    int x, y;           // window position of the top-left corner
    int width, height;  // chosen so that the plate fits the 640 x 480 window
    float shownFrom;    // timeline seconds
};
extern const CREDITPLATE kCreditPlates[4];
paint::CANVAS PaintCreditPlate(const CREDITPLATE& plate);

// Adds every picture above to the set.
void BuildPictures(CONTENTSET* set);
