// Running the ork program from tests: its exit code and both output streams.
#pragma once

#include <string>

#include "tests/data/archive_fixture.h"

extern const std::string kOrk;  // the program in the build's bin folder

struct RUN {
    int exitCode = -1;
    std::string out, err;
};

// Runs a shell command line in folder (stdin from /dev/null, so never a
// terminal); captures both streams.
RUN RunOrk(const std::string& commandLine, const std::string& folder = ScratchFolder());

std::string Slurp(const std::string& path);
std::string NewFolder(const std::string& name);
bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
// Writes bytes to exactly this path; returns it.
std::string WriteFileAt(const std::string& path, const BYTES& bytes);
