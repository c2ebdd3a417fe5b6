// Frame times on the virtual display: exact integer arithmetic, so a frame's
// time never drifts however long the run.
#include "tools/capture/virtual_display.h"

namespace {
const uint64_t kMicroseconds = 1000000;
}

uint64_t VIRTUALDISPLAY::FrameTime(int64_t frame) const {
    if (frame <= 0) return 0;
    return (uint64_t)frame * kMicroseconds / (uint64_t)m_Fps;
}

// The smallest k with floor(k * 1e6 / fps) >= t, i.e. k * 1e6 / fps >= t.
int64_t VIRTUALDISPLAY::FirstFrameFrom(uint64_t t) const {
    return (int64_t)((t * (uint64_t)m_Fps + kMicroseconds - 1) / kMicroseconds);
}

FRAMESPAN VIRTUALDISPLAY::FramesShowing(uint64_t drawn, uint64_t next) const {
    FRAMESPAN span;
    span.first = FirstFrameFrom(drawn);
    span.end = FirstFrameFrom(next);
    return span;
}

uint64_t VIRTUALDISPLAY::NextBlank(uint64_t now) const { return FrameTime(FirstFrameFrom(now + 1)); }
