// The progress bar and its two ways of showing.
#include "tools/capture/progress.h"

#include <unistd.h>

#include <cstdio>

namespace {
const int kBarWidth = 24;
const double kTerminalInterval = 0.25;  // seconds between rewrites

std::string Clock(double seconds) {
    // Rounds to whole seconds and shows negatives as 0:00; for example, 3725.4 s becomes 3725 and
    // is printed 1:02:05.
    long whole = seconds > 0 ? (long)(seconds + 0.5) : 0;
    char text[32];
    if (whole >= 3600)
        snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}
}  // namespace

std::string ProgressLine(const PROGRESSFIGURES& f) {
    // With no frames to do the bar shows full. done is capped at 1 so filled never exceeds
    // kBarWidth.
    double done = f.framesTotal > 0 ? (double)f.framesDone / (double)f.framesTotal : 1.0;
    if (done > 1) done = 1;
    // Truncates: half done fills 12 of the 24 places, and 99% still leaves one '-'.
    int filled = (int)(done * kBarWidth);
    std::string bar = "[" + std::string((size_t)filled, '#') +
                      std::string((size_t)(kBarWidth - filled), '-') + "]";
    // Time left assumes the speed stays as it has been: 30 timeline seconds in 60 wall seconds is
    // 0.50x, so 90 s still to go shows 3:00 left.
    double speed = f.wallSeconds > 0 ? f.timeline / f.wallSeconds : 0;
    std::string left = speed > 0 ? Clock((f.timelineEnd - f.timeline) / speed) + " left" : "-:-- left";
    char text[160];
    snprintf(text, sizeof text, "%s %lld/%lld frames  %.1f s  %.2fx  %s", bar.c_str(),
             (long long)f.framesDone, (long long)f.framesTotal, f.timeline, speed, left.c_str());
    return text;
}

// m_Start begins at construction, so Start can measure the loading time that went before it.
PROGRESS::PROGRESS(bool quiet, int64_t framesTotal, double timelineEnd)
    : m_Quiet(quiet),
      m_Terminal(isatty(STDERR_FILENO) == 1),
      m_FramesTotal(framesTotal),
      m_TimelineEnd(timelineEnd),
      m_Start(std::chrono::steady_clock::now()) {}

void PROGRESS::Start() {
    // WallSeconds must be read before m_Start is reset, or the time before Start would be lost.
    m_BeforeStart = WallSeconds();
    m_Start = std::chrono::steady_clock::now();
}

double PROGRESS::WallSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
}

PROGRESSFIGURES PROGRESS::Figures(int64_t framesDone, double timeline) const {
    PROGRESSFIGURES figures;
    figures.framesDone = framesDone;
    figures.framesTotal = m_FramesTotal;
    figures.timeline = timeline;
    figures.timelineEnd = m_TimelineEnd;
    figures.wallSeconds = WallSeconds();
    return figures;
}

void PROGRESS::Update(int64_t framesDone, double timeline) {
    if (m_Quiet) return;
    PROGRESSFIGURES figures = Figures(framesDone, timeline);
    if (m_Terminal) {
        // Rewrites at most once per quarter second of wall time; the first call always shows,
        // since m_LastShown starts at -1.
        if (m_LastShown >= 0 && figures.wallSeconds - m_LastShown < kTerminalInterval) return;
        m_LastShown = figures.wallSeconds;
        // \r returns to the start of the line and \033[K clears what a longer earlier line left
        // behind.
        fprintf(stderr, "\r%s\033[K", ProgressLine(figures).c_str());
    } else {
        // For example, 250 of 1000 frames is tenth 2. Each tenth prints once at most, a tenth can
        // be skipped by a big jump, and tenth 10 is left to Finish so the full line is not printed
        // twice.
        int tenths = m_FramesTotal > 0 ? (int)(framesDone * 10 / m_FramesTotal) : 10;
        if (tenths <= m_TenthsShown || tenths >= 10) return;  // the last line is Finish's
        m_TenthsShown = tenths;
        fprintf(stderr, "%s\n", ProgressLine(figures).c_str());
    }
    fflush(stderr);
}

void PROGRESS::Finish(int64_t framesDone, double timeline) {
    if (m_Quiet) return;
    PROGRESSFIGURES figures = Figures(framesDone, timeline);
    // On a terminal the line rewritten in place is overwritten once more and then ended with a
    // newline.
    fprintf(stderr, m_Terminal ? "\r%s\033[K\n" : "%s\n", ProgressLine(figures).c_str());
    fflush(stderr);
}
