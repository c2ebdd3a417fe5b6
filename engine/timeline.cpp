// The timer (seconds since the music started, from the performance counter), the
// frame pacing of effects (milliseconds from the tick count) and the timeline.
#include "engine/sysmain.h"

BOOL SYSMAIN::StartTimer() {
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    m_StartCounter = start.QuadPart;
    m_RateAccumulator = 0;
    m_StartTime = (float)((double)m_StartCounter / (double)m_Frequency);
    // The platform clock always starts, so error 8913 is never raised here.
    return TRUE;
}

void SYSMAIN::UpdateTimer() {
    m_PreviousCounter = m_Counter;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    m_Counter = now.QuadPart - m_StartCounter;
    m_PreviousTime = m_Time;
    m_Time = (float)((double)m_Counter / (double)m_Frequency);
    m_FrameTime = m_Time - m_PreviousTime;
    m_RateAccumulator += m_FrameTime;
    if (m_RateAccumulator > 1.0f) {
        m_FramesPerSecond = m_FrameCount / m_RateAccumulator;
        m_FrameCount = 0;
        m_RateAccumulator = 0;
    }
}

namespace {
const int32_t kMinimumFrameMilliseconds = 30;
// Waking this early leaves room for the scheduler's lateness; the rest is polled.
const int32_t kPollMilliseconds = 2;
}  // namespace

// Holds the frame to at least 30 ms since the last return and reports the
// milliseconds that really passed. It sleeps until shortly before the deadline
// and polls only the last moments, so a waiting frame does not hold a core busy.
int32_t SYSMAIN::FrameDelay() {
    int32_t elapsed;
    for (;;) {
        elapsed = (int32_t)(GetTickCount() - m_FrameDelayReference);
        m_LastFrameDelay = elapsed;
        if (elapsed >= kMinimumFrameMilliseconds) break;
        int32_t remaining = kMinimumFrameMilliseconds - elapsed;
        Sleep(remaining > kPollMilliseconds ? (DWORD)(remaining - kPollMilliseconds) : 0);
    }
    m_FrameDelayReference = GetTickCount();
    return elapsed;
}

bool SYSMAIN::AddEffect(EFFECT* effect, float start, float end) {
    if (m_EntryCount >= MAX_EFFECTS) return false;
    m_Effects[m_EntryCount] = effect;
    m_Starts[m_EntryCount] = start;
    m_Ends[m_EntryCount] = end;
    ++m_EntryCount;
    return true;
}

void SYSMAIN::RunTimeline(float time) {
    for (int32_t i = 0; i < m_EntryCount; ++i) {
        // Open interval: an effect is not called at exactly its start or end.
        if (!(m_Starts[i] < time && time < m_Ends[i])) continue;
        EFFECT* effect = m_Effects[i];
        if (!effect) continue;
        if (!effect->m_Started) {
            // The first frame of an effect measures from now, not from the
            // previous effect's last frame.
            effect->m_Started = true;
            m_FrameDelayReference = GetTickCount();
        }
        effect->Render(time, m_Starts[i]);
    }
}
