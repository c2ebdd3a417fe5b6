// What every fuzz target shares: the engine object the parsers report to, fatal
// errors and libjpeg's errors turned into an exception that returns to the
// target (the engine itself would end the process), and input handed to code
// that opens files by name through an in-memory file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Thrown by the hooks instead of ending the process.
struct FUZZSTOP {
    int32_t code;  // the fatal error's code; -1 for a libjpeg error
};

// Creates the engine object (the null device) and installs the hooks, once.
void StartFuzzEngine();

// Runs body; a fatal error or a libjpeg error ends it early.
template <class BODY>
void UntilFatal(BODY body) {
    try {
        body();
    } catch (const FUZZSTOP&) {
    }
}

// An in-memory file that holds the bytes last put in it, openable by path.
class MEMORYFILE {
public:
    MEMORYFILE();
    // Replaces the contents.
    void Put(const uint8_t* data, size_t size);
    const char* Path() const { return path_.c_str(); }

private:
    int fd_ = -1;
    std::string path_;
};
