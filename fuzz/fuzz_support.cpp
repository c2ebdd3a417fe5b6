// The fuzz targets' engine and hooks (see fuzz_support.h).
#include "fuzz/fuzz_support.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/errors.h"
#include "engine/sysmain.h"
#include "image/image.h"

namespace {
// Both hooks throw instead of returning, so the code that reported the error goes no further.
void StopOnFatal(int32_t code, const char*) { throw FUZZSTOP{code}; }
void StopOnDecodeError(const char*) { throw FUZZSTOP{-1}; }
}  // namespace

void StartFuzzEngine() {
    static bool started = false;
    // Each target calls this on every input; only the first call in the process does the setup.
    if (started) return;
    started = true;
    CreateDevice(DEVICE_NULL);
    SetFatalErrorHook(StopOnFatal);
    SetPictureErrorHook(StopOnDecodeError);
}

MEMORYFILE::MEMORYFILE() {
    fd_ = memfd_create("quillon-fuzz", 0);
    if (fd_ < 0) {
        perror("memfd_create");
        abort();
    }
    // Code that opens files by name reads the memfd's contents through this path.
    path_ = "/proc/self/fd/" + std::to_string(fd_);
}

void MEMORYFILE::Put(const uint8_t* data, size_t size) {
    // Truncating first drops the previous input's tail; any failure aborts.
    if (ftruncate(fd_, 0) != 0 || pwrite(fd_, data, size, 0) != (ssize_t)size) abort();
}
