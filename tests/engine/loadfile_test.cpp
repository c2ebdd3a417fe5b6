// LoadFile for plain files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "data/filebuffer.h"
#include "engine/sysmain.h"
#include "tests/support/fatal_catcher.h"

namespace {

// The process id in the name keeps parallel runs apart. The bytes are written in binary mode and
// the path is returned.
std::string WriteTemp(const char* name, const std::string& bytes) {
    std::string path = std::string(testing::TempDir()) + name + std::to_string(getpid());
    FILE* file = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    return path;
}

TEST(LoadFile, ReadsAWholePlainFile) {
    SYSMAIN engine;
    // The explicit length 11 keeps the leading zero byte, and the 0xFF shows the data is read as
    // raw bytes.
    std::string bytes("\x00\x01\xFFquillon\n", 11);
    std::string path = WriteTemp("plain", bytes);
    // A null archive name means a plain file on disk.
    FILEBUFFER* file = engine.LoadFile(path.c_str(), nullptr);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->size, 11);
    EXPECT_EQ(file->position, 0);
    EXPECT_EQ(std::string((char*)file->data, file->size), bytes);
    FreeFileBuffer(file);
    remove(path.c_str());
}

// An empty plain file still gives a buffer of size 0, not error 4101.
TEST(LoadFile, AnEmptyFileGivesSizeZero) {
    SYSMAIN engine;
    std::string path = WriteTemp("empty", "");
    FILEBUFFER* file = engine.LoadFile(path.c_str(), nullptr);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->size, 0);
    FreeFileBuffer(file);
    remove(path.c_str());
}

TEST(LoadFile, AMissingFileIsError4097WithItsName) {
    SYSMAIN engine;
    std::string text;
    // The % in the name checks that the name reaches the text as written.
    EXPECT_FATAL_TEXT(engine.LoadFile("no/such/file 100%.3ds", nullptr), 4097, text);
    EXPECT_EQ(text, "[SYSMAIN::LoadFile] Can't open file:  no/such/file 100%.3ds");
}

// A directory fails with the same code as a missing file.
TEST(LoadFile, ADirectoryIsNotAFile) {
    SYSMAIN engine;
    EXPECT_FATAL(engine.LoadFile(testing::TempDir().c_str(), nullptr), 4097);
}

// Once an archive is named, the plain file of that name is not read. The archive fails to open
// first, so the detail is the archive's name.
TEST(LoadFile, AMissingArchiveIsError4098EvenWhenAPlainFileHasTheName) {
    SYSMAIN engine;
    std::string member = WriteTemp("member", "data");
    std::string text;
    EXPECT_FATAL_TEXT(engine.LoadFile(member.c_str(), "no-such-archive.ork"), 4098, text);
    EXPECT_EQ(text, "[SYSMAIN::LoadFile] Can't open data file:  no-such-archive.ork");
    remove(member.c_str());
}

}  // namespace
