// Replays every saved input under tests/fuzz_regressions/<target>/ through that
// fuzz target's code. Each must come back: no crash, no hang, no sanitizer
// report (the sanitizer build of the suite runs them too).
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Each use declares the C-linkage replay entry for one target, taking a byte buffer and its
// length. The test below counts a return of 0 as the input coming back.
#define DECLARE_REPLAY(target) \
    extern "C" int Replay_##target(const uint8_t* data, size_t size);
DECLARE_REPLAY(archive)
DECLARE_REPLAY(unpack)
DECLARE_REPLAY(picture)
DECLARE_REPLAY(cvi)
DECLARE_REPLAY(scene)
DECLARE_REPLAY(track)

namespace {
typedef int (*REPLAY)(const uint8_t*, size_t);

// Lists the entries of QUILLON_FUZZ_REGRESSIONS/<target>, skipping names that start with '.',
// which drops "." and ".." as well as hidden files. A folder that cannot be opened gives an empty
// list. Sorting fixes the replay order, since readdir returns entries in no set order.
std::vector<std::string> InputsOf(const std::string& target) {
    std::string folder = std::string(QUILLON_FUZZ_REGRESSIONS) + "/" + target;
    std::vector<std::string> paths;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') paths.push_back(folder + "/" + entry->d_name);
        closedir(dir);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Reads the file in 64 KiB blocks until fread returns 0. A file that cannot be opened yields an
// empty vector, and that empty input is still replayed.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* file = fopen(path.c_str(), "rb")) {
        uint8_t buffer[65536];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
        fclose(file);
    }
    return bytes;
}

struct TARGET {
    const char* name;
    REPLAY replay;
};

class Replay : public testing::TestWithParam<TARGET> {};

TEST_P(Replay, EverySavedInputComesBack) {
    std::vector<std::string> inputs = InputsOf(GetParam().name);
    // An empty or missing folder marks the target as skipped, not passed.
    if (inputs.empty()) GTEST_SKIP() << "no saved inputs for " << GetParam().name;
    for (const std::string& path : inputs) {
        SCOPED_TRACE(path);
        std::vector<uint8_t> bytes = ReadAll(path);
        EXPECT_EQ(GetParam().replay(bytes.data(), bytes.size()), 0);
    }
}

// The name generator turns each target into the test's suffix, for example
// FuzzTargets/Replay.EverySavedInputComesBack/archive. The six names must stay distinct.
INSTANTIATE_TEST_SUITE_P(FuzzTargets, Replay,
                         testing::Values(TARGET{"archive", Replay_archive}, TARGET{"unpack", Replay_unpack},
                                         TARGET{"picture", Replay_picture}, TARGET{"cvi", Replay_cvi},
                                         TARGET{"scene", Replay_scene}, TARGET{"track", Replay_track}),
                         [](const testing::TestParamInfo<TARGET>& info) { return info.param.name; });
}  // namespace
