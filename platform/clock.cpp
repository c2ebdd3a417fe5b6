// The platform clock: the system's monotonic clock, or a virtual one that only
// moves when told to. The performance counter counts microseconds.
#include "platform/clock.h"

#include <chrono>
#include <thread>

#include "platform/win32.h"

namespace {
bool g_Virtual = false;
uint64_t g_VirtualMicroseconds = 0;

uint64_t SystemMicroseconds() {
    using namespace std::chrono;
    return (uint64_t)duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

namespace platform {

void UseVirtualClock(uint64_t startMicroseconds) {
    g_Virtual = true;
    g_VirtualMicroseconds = startMicroseconds;
}

void UseSystemClock() { g_Virtual = false; }

bool IsVirtualClock() { return g_Virtual; }

void AdvanceClock(uint64_t microseconds) {
    if (g_Virtual) g_VirtualMicroseconds += microseconds;
}

uint64_t ClockMicroseconds() { return g_Virtual ? g_VirtualMicroseconds : SystemMicroseconds(); }

}  // namespace platform

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    count->QuadPart = (int64_t)platform::ClockMicroseconds();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    frequency->QuadPart = 1000000;
    return TRUE;
}

DWORD GetTickCount() { return (DWORD)(platform::ClockMicroseconds() / 1000); }

void Sleep(DWORD ms) {
    if (g_Virtual) {
        // A yield on the virtual clock lets one millisecond pass, so that a loop
        // polling the clock always gets to its deadline.
        g_VirtualMicroseconds += (ms ? ms : 1) * (uint64_t)1000;
        return;
    }
    if (ms == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
