// Compiled into every test program: tests run headless whatever the machine
// offers, so a developer's display or sound card never changes a result, and the
// test program behaves the same under CTest and when started by hand.
#include <cstdlib>

namespace {
struct HeadlessEnvironment {
    HeadlessEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);  // real GL context, no window
        setenv("SDL_AUDIODRIVER", "dummy", 1);      // plays nothing
        setenv("QUILLON_AUTO_OK", "1", 1);          // message boxes answer themselves
    }
} g_HeadlessEnvironment;
}  // namespace

// Read by AddressSanitizer before anything else runs. The engine keeps its
// content for the life of the process and ends on fatal errors without
// unwinding, and Mesa keeps its own allocations: leak reports would be noise.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
