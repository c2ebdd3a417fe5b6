// The terminal progress line.
#include "tools/ork/progress.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Operations shorter than this never show a line; after it, the line is
// redrawn at most this often.
constexpr int64_t kQuietMs = 500;
constexpr int64_t kRedrawMs = 100;
constexpr uint64_t kLargeTotal = 4u << 20;
}  // namespace

PROGRESS::PROGRESS(const std::string& verb, uint64_t total)
    : verb_(verb), total_(total), terminal_(isatty(STDERR_FILENO) != 0), startMs_(NowMs()) {}

void PROGRESS::Update(uint64_t done, const std::string& what) {
    if (!terminal_) return;
    int64_t now = NowMs();
    // Short operations stay quiet; one on many bytes shows its line at once,
    // since its first step alone may take long.
    if ((total_ < kLargeTotal && now - startMs_ < kQuietMs) || now - lastMs_ < kRedrawMs) return;
    lastMs_ = now;
    int percent = total_ ? (int)(100 * std::min(done, total_) / total_) : 0;
    size_t cut = what.size() > 50 ? what.size() - 47 : 0;
    while (cut > 0 && cut < what.size() && ((uint8_t)what[cut] & 0xC0) == 0x80) cut++;  // whole characters
    std::string name = cut ? "..." + what.substr(cut) : what;
    fprintf(stderr, "\r\033[K%s %3d%% %s", verb_.c_str(), percent, name.c_str());
    fflush(stderr);
    shown_ = true;
}

void PROGRESS::Clear() {
    if (!shown_) return;
    fprintf(stderr, "\r\033[K");
    fflush(stderr);
    shown_ = false;
}
