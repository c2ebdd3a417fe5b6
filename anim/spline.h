// The spline machinery of the float and position tracks: tangents, the Hermite
// curve, and the search for the segment that holds a frame (which the morph
// track shares).
#pragma once

#include <cstdint>

#include "anim/track.h"

// One component of one key, as the tangent rule sees it.
struct SPLINEKNOT {
    float frame, tension, continuity, bias;
    float value, incoming, outgoing;
};

// Fills the incoming and outgoing tangents of every knot. `looping` joins the
// last key to the first through key 1; lastFrame is the track's last frame.
void ComputeTangents(SPLINEKNOT* knots, uint16_t count, bool looping, float lastFrame);

// The cubic Hermite curve from `from` to `to` at u in [0, 1].
float Hermite(float from, float to, float outgoing, float incoming, float u);

// (x - from) / (to - from); a segment whose two keys share a frame answers 1,
// the later key, as a frame lying on a key does.
float SegmentFraction(float x, float from, float to);

enum SEGMENTPLACE { BEFORE_FIRST, AFTER_LAST, INSIDE };

// Where frame x lies among count >= 1 keys: before the first (or the track has
// one key), after the last, or inside segment *index at eased parameter *u.
// Keys are scanned from the first one; the scan never leaves the array even
// when the frames are out of order.
template <typename KEY>
SEGMENTPLACE FindSegment(const KEY* keys, uint16_t count, float x, uint16_t* index, float* u) {
    if (x < keys[0].frame || count == 1) return BEFORE_FIRST;
    if (x > keys[count - 1].frame) return AFTER_LAST;
    uint16_t i = 0;
    while (i + 2 < count && keys[i + 1].frame < x) ++i;
    *index = i;
    *u = Ease(SegmentFraction(x, keys[i].frame, keys[i + 1].frame), keys[i].easeFrom,
              keys[i].easeTo);
    return INSIDE;
}
