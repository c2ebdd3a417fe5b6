// demo_capture's progress on standard error: a bar with the frames encoded,
// the timeline time reached, the speed (timeline seconds per second, i.e. times
// real time) and the time left. On a terminal one line is rewritten in place a
// few times a second; otherwise a plain line is written at every tenth of the
// work, so logs stay short.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

struct PROGRESSFIGURES {
    int64_t framesDone = 0, framesTotal = 0;
    double timeline = 0;      // seconds reached on the timeline
    double timelineEnd = 0;   // seconds the run goes to
    double wallSeconds = 0;   // since the frame loop started
};

// One progress line, without line ending.
std::string ProgressLine(const PROGRESSFIGURES& figures);

class PROGRESS {
public:
    PROGRESS(bool quiet, int64_t framesTotal, double timelineEnd);
    // The frame loop starts: the wall clock starts with it.
    void Start();
    void Update(int64_t framesDone, double timeline);
    // The last line, ended.
    void Finish(int64_t framesDone, double timeline);
    double WallSeconds() const;
    // From the progress' making to Start.
    double SecondsBeforeStart() const { return m_BeforeStart; }

private:
    bool m_Quiet;
    bool m_Terminal;
    int64_t m_FramesTotal;
    double m_TimelineEnd;
    // Real time, not the platform clock: that one is virtual during a capture.
    std::chrono::steady_clock::time_point m_Start;
    double m_BeforeStart = 0;
    double m_LastShown = -1;
    int m_TenthsShown = -1;

    PROGRESSFIGURES Figures(int64_t framesDone, double timeline) const;
};
