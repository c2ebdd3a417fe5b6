// Log writes nothing while off, and one line per call while on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/sysmain.h"

namespace {

// The process id suffix keeps parallel runs from sharing a file.
std::string TempPath(const char* name) {
    return std::string(testing::TempDir()) + name + std::to_string(getpid());
}

// Reads the whole file as text; a missing file gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// m_LogEnabled is left at its default here, and 50 calls must not create the file.
TEST(Log, OffCreatesNoFile) {
    SYSMAIN engine;
    std::string path = TempPath("log_off");
    snprintf(engine.m_LogPath, sizeof engine.m_LogPath, "%s", path.c_str());
    for (int i = 0; i < 50; ++i) engine.Log("line %d", i);
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

// Removing the file first matters because Log appends. Each call formats printf-style and ends
// with a newline.
TEST(Log, OnAppendsOneLinePerCall) {
    SYSMAIN engine;
    std::string path = TempPath("log_on");
    remove(path.c_str());
    snprintf(engine.m_LogPath, sizeof engine.m_LogPath, "%s", path.c_str());
    engine.m_LogEnabled = true;
    engine.Log("name: %s", "Quillon engine");
    engine.Log("video mode: %i x %i x %ibpp", 640, 480, 16);
    engine.Log("interface: OPEN GL");
    EXPECT_EQ(ReadAll(path),
              "name: Quillon engine\nvideo mode: 640 x 480 x 16bpp\ninterface: OPEN GL\n");
    remove(path.c_str());
}

// 900 characters come out as 511 followed by the newline.
TEST(Log, ALongLineIsCutAt511Characters) {
    SYSMAIN engine;
    std::string path = TempPath("log_long");
    remove(path.c_str());
    snprintf(engine.m_LogPath, sizeof engine.m_LogPath, "%s", path.c_str());
    engine.m_LogEnabled = true;
    engine.Log("%s", std::string(900, 'x').c_str());
    EXPECT_EQ(ReadAll(path), std::string(511, 'x') + "\n");
    remove(path.c_str());
}

// The directory does not exist, so the file cannot open; Log must simply return.
TEST(Log, AnUnopenableFileIsSkippedSilently) {
    SYSMAIN engine;
    snprintf(engine.m_LogPath, sizeof engine.m_LogPath, "/nonexistent-dir/quillon.log");
    engine.m_LogEnabled = true;
    engine.Log("lost");  // no crash, no message
    SUCCEED();
}

}  // namespace
