// Progress of a long operation on standard error: one line rewritten in place,
// shown only when standard error is a terminal (never in logs or pipes), and
// only once the operation has run for a moment or when it handles many bytes.
#pragma once

#include <cstdint>
#include <string>

class PROGRESS {
public:
    // total: the bytes the whole operation will handle (0: unknown).
    PROGRESS(const std::string& verb, uint64_t total);
    ~PROGRESS() { Clear(); }

    // done bytes so far; what is being worked on now.
    void Update(uint64_t done, const std::string& what = "");
    // Removes the line before other output goes to the terminal.
    void Clear();

private:
    std::string verb_;
    uint64_t total_;
    bool terminal_;
    bool shown_ = false;
    int64_t startMs_;
    int64_t lastMs_ = 0;
};
