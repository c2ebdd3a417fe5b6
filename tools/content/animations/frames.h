// How an animation frame meets the screen. The demo draws its animations at
// (0, 0) with scale 2.7 x 2.6; a frame narrower than 256 pixels is drawn at
// 1/320 of the window's width per pixel, a 256-pixel-high one at 0.8 of its
// height per 256 rows. A 240 x 256 frame therefore shows each pixel as 2.7 x
// 1.95 window pixels and its top-left 237 x 246 pixels fill the 640 x 480
// window. Frames are painted on a 4:3 SCREEN canvas, as the viewer sees them,
// and resampled onto that grid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/pictures/canvas.h"
#include "tools/content/raster.h"
#include "tools/cvi/cvi_writer.h"

enum { ANIM_FRAME_WIDTH = 240, ANIM_FRAME_HEIGHT = 256 };
// Window pixels per frame pixel, across and down, at the demo's scales.
const float kAnimPixelAcross = 2.7f;
const float kAnimPixelDown = 1.95f;
// The canvas frames are painted on: half the window, square pixels.
enum { SCREEN_WIDTH = 320, SCREEN_HEIGHT = 240 };
// JPEG quality of the frames.
const int kAnimJpegQuality = 88;

// The frame raster whose drawing shows the screen canvas (any 4:3 size) over
// the whole window; frame pixels past the window's edge repeat the edge.
RASTER FrameFromScreen(const paint::CANVAS& screen);

// Encodes the frames as JPEG and lays them out as a CVI file; a frame the
// engine could not play is a generator bug and aborts with the reason.
// The rate goes into the header for other players; the demo plays by its clock.
std::vector<uint8_t> EncodeAnimation(const std::vector<RASTER>& frames, const CVIRATE& rate,
                                     const char* name);
