// The capture's two threads: the frame loop's, which reads pictures back at
// every present and keeps the virtual clock, and the encoder's.
#include "tools/capture/capture_session.h"

#include <GL/gl.h>

#include <chrono>
#include <cmath>

#include "platform/clock.h"
#include "tools/capture/png_output.h"
#include "tools/capture/progress.h"
#include "tools/capture/video_writer.h"

namespace {
// Pictures waiting for the encoder: enough to ride out an uneven frame, few
// enough to keep memory small at large sizes.
const size_t kQueuedPictures = 6;

// Elapsed wall time in seconds on the steady clock, unaffected by changes to the system time.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

// Rounds to the nearest microsecond: 1/30 s gives 33333. Zero and negative seconds give 0.
uint64_t ToMicroseconds(double seconds) { return seconds > 0 ? (uint64_t)std::llround(seconds * 1e6) : 0; }

// The queue is built with a capacity of kQueuedPictures.
CAPTURESESSION::CAPTURESESSION(const VIRTUALDISPLAY& display, const CAPTUREPLAN& plan,
                               VIDEOWRITER* writer, PROGRESS* progress)
    : m_Display(display), m_Plan(plan), m_Writer(writer), m_Progress(progress), m_Queue(kQueuedPictures) {}

// If End never joined the encoder, closing the queue lets EncodeLoop's Pop end. Destroying a
// joinable std::thread would otherwise call std::terminate.
CAPTURESESSION::~CAPTURESESSION() {
    if (m_Encoder.joinable()) {
        m_Queue.Close();
        m_Encoder.join();
    }
}

// Presents before this call are ignored, so frames drawn while content loads are neither read nor
// counted.
void CAPTURESESSION::Begin() {
    m_Begun = true;
    m_Progress->Start();
    m_Encoder = std::thread(&CAPTURESESSION::EncodeLoop, this);
}

// drawn and next are the microsecond times of this frame's present and the following one.
// m_FramesShown keeps the highest frame end seen, for Complete.
void CAPTURESESSION::Present(uint64_t drawn, uint64_t next) {
    if (!m_Begun) return;
    FRAMESPAN span = m_Display.FramesShowing(drawn, next);
    Capture(span, drawn, next);
    if (span.end > m_FramesShown) m_FramesShown = span.end;
    m_LastDrawn = drawn;
    m_Progress->Update(m_FramesEncoded, drawn / 1e6);
    // The wait for the vertical blank: the clock stands at `next` now.
    platform::AdvanceClock(m_Display.NextBlank(next) - next);
}

// The run is complete once every planned frame has been shown and every requested shot taken.
bool CAPTURESESSION::Complete() const {
    return m_FramesShown >= m_Plan.endFrame && m_ShotsTaken >= m_Plan.shots.size();
}

// Returns true at most once, so the caller posts the window close a single time.
bool CAPTURESESSION::RunShouldEnd() {
    if (m_EndAsked || !(Complete() || Failed())) return false;
    m_EndAsked = true;
    return true;
}

// Reads the picture back when frames of the video or shots show it.
void CAPTURESESSION::Capture(const FRAMESPAN& span, uint64_t drawn, uint64_t next) {
    // Clamps the shown frames to the planned interval. A span of [28, 31) with a plan of [30, 300)
    // gives first 30 and end 31: one video frame.
    int64_t first = span.first > m_Plan.firstFrame ? span.first : m_Plan.firstFrame;
    int64_t end = span.end < m_Plan.endFrame ? span.end : m_Plan.endFrame;
    std::vector<std::string> shots;
    for (const CAPTUREPLAN::SHOT& shot : m_Plan.shots)
        if (drawn <= shot.time && shot.time < next) shots.push_back(shot.path);
    if (end <= first && shots.empty()) return;
    m_ShotsTaken += shots.size();

    std::unique_ptr<CAPTUREDPICTURE> picture = m_Queue.TakeEmpty();
    picture->firstFrame = first;
    // A picture taken only for shots gets endFrame equal to firstFrame, so it adds no video
    // frames.
    picture->endFrame = end > first ? end : first;
    picture->shots = std::move(shots);
    picture->rgba.resize((size_t)m_Plan.width * m_Plan.height * 4);
    // Reads the back buffer, which holds the picture just drawn for this present.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, m_Plan.width, m_Plan.height, GL_RGBA, GL_UNSIGNED_BYTE, picture->rgba.data());
    // Push reports the time spent waiting for room. End subtracts that total from the render time.
    m_PushWaits += m_Queue.Push(std::move(picture));
}

void CAPTURESESSION::EncodeLoop() {
    double waited = 0;
    // The loop ends when Pop returns null after the queue is closed.
    while (std::unique_ptr<CAPTUREDPICTURE> picture = m_Queue.Pop(&waited)) {
        auto start = std::chrono::steady_clock::now();
        std::string problem;
        // After a failure, pictures are still taken and given back unencoded, so the queue keeps
        // moving for the frame loop.
        if (!m_Failed && !Encode(*picture, &problem)) Fail(problem);
        m_Queue.GiveBack(std::move(picture));
        m_Times.encode += SecondsSince(start);
    }
}

bool CAPTURESESSION::Encode(const CAPTUREDPICTURE& picture, std::string* problem) {
    const int32_t w = m_Plan.width, h = m_Plan.height;
    for (const std::string& shot : picture.shots)
        if (!WritePicturePng(shot, w, h, picture.rgba.data(), problem)) return false;
    if (!m_Plan.pngFolder.empty())
        for (int64_t frame = picture.firstFrame; frame < picture.endFrame; ++frame)
            if (!WritePicturePng(FramePngPath(m_Plan.pngFolder, frame), w, h, picture.rgba.data(),
                                 problem))
                return false;
    // One picture stands for every frame it stayed on screen, so count can exceed 1 when a frame
    // took longer than 1/fps.
    int64_t count = picture.endFrame - picture.firstFrame;
    if (count > 0 && !m_Writer->AddFrames(picture.rgba.data(), count, problem)) return false;
    m_FramesEncoded += count;
    return true;
}

// Only the first problem is kept; the lock guards it against the frame-loop thread and the encoder
// thread failing together.
void CAPTURESESSION::Fail(const std::string& problem) {
    std::lock_guard<std::mutex> hold(m_ProblemLock);
    if (m_Problem.empty()) m_Problem = problem;
    m_Failed = true;
}

bool CAPTURESESSION::End(std::string* problem) {
    // The frame loop ended before the plan was met, for example because the window was closed
    // early.
    if (!Complete() && !m_Failed) {
        char text[160];
        snprintf(text, sizeof text, "the demo's frame loop ended at %.2f s, before the capture was complete",
                 TimelineReached());
        Fail(text);
    }
    // Render time is the wall time minus the frame loop's waits for queue room.
    m_Times.render = m_Progress->WallSeconds() - m_PushWaits;
    // Closing before joining lets the encoder drain the queued pictures, so Finish runs only after
    // every frame is added.
    m_Queue.Close();
    if (m_Encoder.joinable()) m_Encoder.join();
    if (!m_Failed) {
        auto start = std::chrono::steady_clock::now();
        std::string finishing;
        if (!m_Writer->Finish(&finishing)) Fail(finishing);
        m_Times.encode += SecondsSince(start);
    }
    m_Times.wall = m_Progress->WallSeconds();
    m_Times.loading = m_Progress->SecondsBeforeStart();
    if (!m_Failed) m_Progress->Finish(m_FramesEncoded, TimelineReached());
    // The lock is held while reading the problem, in case a late failure races with this read.
    std::lock_guard<std::mutex> hold(m_ProblemLock);
    *problem = m_Problem;
    return !m_Failed;
}
