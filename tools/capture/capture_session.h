// One capture: it watches every frame the demo's frame loop presents, keeps the
// virtual clock in step with the virtual display, reads back the pictures the
// video and the PNG files need, and hands them to an encoder thread, so that
// rendering and encoding run side by side.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/capture/frame_queue.h"
#include "tools/capture/virtual_display.h"

class PROGRESS;
class VIDEOWRITER;

struct CAPTUREPLAN {
    int32_t width = 640, height = 480;  // of the frame buffer
    int64_t firstFrame = 0, endFrame = 0;  // timeline frames encoded
    std::string pngFolder;                 // empty: no PNG per frame
    struct SHOT {
        uint64_t time = 0;  // microseconds on the timeline
        std::string path;
    };
    std::vector<SHOT> shots;
};

// Seconds each side worked, for --stats and the benchmark.
struct CAPTURETIMES {
    double render = 0;  // the frame loop, read-backs included, waits for the encoder not
    double encode = 0;  // the encoder thread: colour conversion, encoding, muxing, PNG files
    double wall = 0;    // from the frame loop's start to the finished file
    double loading = 0; // the demo's start-up and content set-up before it
};

class CAPTURESESSION {
public:
    CAPTURESESSION(const VIRTUALDISPLAY& display, const CAPTUREPLAN& plan, VIDEOWRITER* writer,
                   PROGRESS* progress);
    ~CAPTURESESSION();

    // Starts the encoder thread and the progress clock; presented frames count
    // from now on. Called when the demo's content is loaded.
    void Begin();
    // A frame is being presented: its picture was drawn for `drawn` and the timer
    // has just measured `next` (microseconds after the timer start). Reads back
    // what is needed, then holds the virtual clock until the next vertical blank.
    void Present(uint64_t drawn, uint64_t next);
    // Every frame and shot has its picture: the run can end.
    bool Complete() const;
    // The encoder failed: the run should end.
    bool Failed() const { return m_Failed; }
    // True once: at the first present after which the capture is complete or has
    // failed, so that the frame loop is asked to end exactly once. The encoder
    // fails on its own thread, at any moment between two presents.
    bool RunShouldEnd();
    // Ends the encoder thread and finishes the file; false with the problem when
    // the run ended early or anything failed.
    bool End(std::string* problem);

    CAPTURETIMES Times() const { return m_Times; }
    double TimelineReached() const { return m_LastDrawn / 1e6; }

private:
    VIRTUALDISPLAY m_Display;
    CAPTUREPLAN m_Plan;
    VIDEOWRITER* m_Writer;
    PROGRESS* m_Progress;
    FRAMEQUEUE m_Queue;
    std::thread m_Encoder;
    bool m_Begun = false;
    bool m_EndAsked = false;
    int64_t m_FramesShown = 0;  // frames before this one have their picture
    size_t m_ShotsTaken = 0;
    uint64_t m_LastDrawn = 0;
    std::atomic<int64_t> m_FramesEncoded{0};
    std::atomic<bool> m_Failed{false};
    std::mutex m_ProblemLock;
    std::string m_Problem;
    CAPTURETIMES m_Times;
    double m_PushWaits = 0;

    void Capture(const FRAMESPAN& span, uint64_t drawn, uint64_t next);
    void EncodeLoop();
    bool Encode(const CAPTUREDPICTURE& picture, std::string* problem);
    void Fail(const std::string& problem);
};

// Microseconds from seconds, to the nearest.
uint64_t ToMicroseconds(double seconds);
