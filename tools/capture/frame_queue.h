// The hand-over between the thread that runs the demo and the thread that
// encodes: pictures read back from the frame buffer, with what to make of them.
// The queue is bounded, so a slow encoder holds the run back instead of
// filling memory, and picture buffers go round between the two threads.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct CAPTUREDPICTURE {
    std::vector<uint8_t> rgba;  // rows bottom first, as GL reads them
    int64_t firstFrame = 0;     // timeline frames [firstFrame, endFrame) to encode
    int64_t endFrame = 0;
    std::vector<std::string> shots;  // PNG files that get this picture
};

class FRAMEQUEUE {
public:
    explicit FRAMEQUEUE(size_t capacity) : m_Capacity(capacity) {}

    // A picture buffer to fill: a returned one when there is, else a new one.
    std::unique_ptr<CAPTUREDPICTURE> TakeEmpty();
    // Waits while the queue is full; returns the seconds it waited.
    double Push(std::unique_ptr<CAPTUREDPICTURE> picture);
    // No more pictures: Pop returns null once the queue is empty.
    void Close();
    // Waits for the next picture; null after Close when nothing is left.
    // Returns the seconds it waited in *waited.
    std::unique_ptr<CAPTUREDPICTURE> Pop(double* waited);
    // Gives a used picture buffer back for TakeEmpty.
    void GiveBack(std::unique_ptr<CAPTUREDPICTURE> picture);

private:
    size_t m_Capacity;
    bool m_Closed = false;
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::deque<std::unique_ptr<CAPTUREDPICTURE>> m_Pictures;
    std::vector<std::unique_ptr<CAPTUREDPICTURE>> m_Spare;
};
