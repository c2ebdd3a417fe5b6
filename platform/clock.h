// The platform clock behind QueryPerformanceCounter, GetTickCount and Sleep.
//
// By default it reads the system's monotonic clock. A virtual clock replaces it
// for tests and for video capture: time then stands still until someone advances
// it, and Sleep(ms) advances it by ms instead of waiting (Sleep(0), a yield, lets
// one millisecond pass so that a polling loop always makes progress). Both
// readings come from the same time value, so the tick count and the performance
// counter never disagree.
#pragma once

#include <cstdint>

namespace platform {

// Switches to the virtual clock, starting at startMicroseconds.
void UseVirtualClock(uint64_t startMicroseconds = 0);
// Back to the system clock.
void UseSystemClock();
bool IsVirtualClock();
// Moves the virtual clock forward; no effect on the system clock.
void AdvanceClock(uint64_t microseconds);
// The current time of whichever clock is in use, in microseconds.
uint64_t ClockMicroseconds();

}  // namespace platform
