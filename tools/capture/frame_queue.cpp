// A bounded queue of pictures between the render thread and the encoder.
// Waiting is measured with the system's steady clock: the platform clock is
// virtual during a capture.
#include "tools/capture/frame_queue.h"

#include <chrono>

namespace {
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

std::unique_ptr<CAPTUREDPICTURE> FRAMEQUEUE::TakeEmpty() {
    std::lock_guard<std::mutex> hold(m_Lock);
    // When no buffer has been given back yet, a new empty one is made; the queue never frees
    // buffers itself, so their number grows only to what is out at one time.
    if (m_Spare.empty()) return std::unique_ptr<CAPTUREDPICTURE>(new CAPTUREDPICTURE());
    std::unique_ptr<CAPTUREDPICTURE> picture = std::move(m_Spare.back());
    m_Spare.pop_back();
    // A reused buffer keeps its rgba bytes, so their allocation is reused, but its shots and frame
    // range are reset so nothing of the previous picture is encoded again.
    picture->shots.clear();
    picture->firstFrame = picture->endFrame = 0;
    return picture;
}

double FRAMEQUEUE::Push(std::unique_ptr<CAPTUREDPICTURE> picture) {
    auto start = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> hold(m_Lock);
    // Blocks the render thread while the queue holds m_Capacity pictures, until Pop takes one.
    m_Changed.wait(hold, [this] { return m_Pictures.size() < m_Capacity; });
    m_Pictures.push_back(std::move(picture));
    // Push and Pop wait on the same condition variable, so notify_all is needed to be sure a
    // waiter of the other kind wakes.
    m_Changed.notify_all();
    return SecondsSince(start);
}

void FRAMEQUEUE::Close() {
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Closed = true;
    m_Changed.notify_all();
}

std::unique_ptr<CAPTUREDPICTURE> FRAMEQUEUE::Pop(double* waited) {
    auto start = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> hold(m_Lock);
    m_Changed.wait(hold, [this] { return !m_Pictures.empty() || m_Closed; });
    *waited = SecondsSince(start);
    // Woken by Close with nothing left: null ends the encoder's loop. Pictures pushed before Close
    // are still handed out first.
    if (m_Pictures.empty()) return nullptr;
    std::unique_ptr<CAPTUREDPICTURE> picture = std::move(m_Pictures.front());
    m_Pictures.pop_front();
    m_Changed.notify_all();
    return picture;
}

void FRAMEQUEUE::GiveBack(std::unique_ptr<CAPTUREDPICTURE> picture) {
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Spare.push_back(std::move(picture));
}
