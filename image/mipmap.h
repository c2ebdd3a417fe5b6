// The box-filtered mipmap chain, apart from OpenGL so that it can be checked and
// timed on its own.
#pragma once

#include <cstdint>

// Advances (width, height) to the size of the next mipmap level: each side
// halved, rounding down, but never below 1. Returns false (sizes unchanged)
// once the level is 1 x 1, the last of the chain.
bool NextMipmapSize(int32_t* width, int32_t* height);

// Writes the width x height level made from the sourceWidth x sourceHeight level
// above it, bytesPerPixel bytes per pixel (every channel, alpha included):
// output (x, y) = the rounded-down mean of source (2x, 2y), (2x+1, 2y),
// (2x, 2y+1) and (2x+1, 2y+1). Where the source has a single column or row, the
// missing neighbour is that same column or row, so every level is formed from
// pixels that exist. Rows are tightly packed, sourceWidth pixels long.
void BoxFilterLevel(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight,
                    int32_t bytesPerPixel, uint8_t* level, int32_t width, int32_t height);
