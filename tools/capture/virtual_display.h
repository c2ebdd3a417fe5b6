// The display demo_capture runs the demo against: vertical blanks at every
// frame time, k / fps seconds after the timer starts, on the virtual clock.
//
// The frame loop draws each picture for the time its previous pass measured and
// then presents it. So a picture drawn for time `drawn`, presented when the timer
// has just measured `next` (the time the following picture will be drawn for),
// is the one on screen at every frame time in [drawn, next). After presenting,
// the clock waits for the next vertical blank. At 30 fps a pass that waits for
// nothing starts on a blank and is drawn for the blank before it, so frame k
// shows exactly k / fps; a pass whose waits (FrameDelay) run past a blank covers
// the frame times it ran over, as a live display keeps showing the last picture.
//
// Times are microseconds after the timer start, the unit of the performance
// counter. Frame times are rounded down to whole microseconds.
#pragma once

#include <cstdint>

// The frames [first, end) a picture is on screen for.
struct FRAMESPAN {
    int64_t first = 0;
    int64_t end = 0;
    int64_t Count() const { return end > first ? end - first : 0; }
};

class VIRTUALDISPLAY {
public:
    explicit VIRTUALDISPLAY(int32_t fps) : m_Fps(fps) {}

    int32_t Fps() const { return m_Fps; }
    // Time of frame k: k * 1 000 000 / fps, rounded down.
    uint64_t FrameTime(int64_t frame) const;
    // The first frame whose time is t or later.
    int64_t FirstFrameFrom(uint64_t t) const;
    // The frames on screen for a picture drawn for `drawn` and followed by one
    // drawn for `next`.
    FRAMESPAN FramesShowing(uint64_t drawn, uint64_t next) const;
    // The vertical blank a frame presented at `now` waits for: the first frame
    // time after now.
    uint64_t NextBlank(uint64_t now) const;

private:
    int32_t m_Fps;
};
