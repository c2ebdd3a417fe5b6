// The reader keeps its place in a solid archive between extractions, so that a
// program loading its members in archive order decodes the archive once. Every
// answer must still be the one a walk from the start gives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <string>
#include <vector>

#include "data/archive_reader.h"
#include "tests/data/archive_fixture.h"
#include "tests/data/content_set.h"

namespace {

// Members whose bytes differ, large enough that each spans several blocks of the
// compressor and refers back into the members before it.
std::vector<CONTENTFILE> Members(const std::string& flavour) {
    std::vector<CONTENTFILE> files;
    for (const char* name : {"a.txt", "b.bin", "c.txt", "d.bin", "e.txt"}) {
        CONTENTFILE file;
        file.name = name;
        for (int i = 0; i < 40000; i++)
            file.bytes.push_back((uint8_t)((i * 7 + name[0] * 13 + flavour.size()) % 251 ^ (i >> 9)));
        std::string tag = flavour + " " + name;
        file.bytes.insert(file.bytes.begin(), tag.begin(), tag.end());
        files.push_back(file);
    }
    return files;
}

std::string SolidArchive(const std::vector<CONTENTFILE>& files, const char* password,
                         const std::string& path = ScratchPath("solid.rar")) {
    WRITEOPTIONS options;
    options.level = 3;
    options.solid = true;
    options.password = password ? password : "";
    return PackContent(files, options, path);
}

const BYTES& BytesOf(const std::vector<CONTENTFILE>& files, const std::string& name) {
    for (const CONTENTFILE& file : files)
        if (file.name == name) return file.bytes;
    static const BYTES none;
    return none;
}

struct ORDERCASE {
    const char* name;
    std::vector<const char*> requests;
    int walksFromTheStart;  // a member before the place, or the same one again, starts over
};

void PrintTo(const ORDERCASE& c, std::ostream* out) { *out << c.name; }

class SolidOrder : public testing::TestWithParam<ORDERCASE> {};

TEST_P(SolidOrder, EveryRequestGivesTheMembersBytes) {
    std::vector<CONTENTFILE> files = Members("order");
    std::string path = SolidArchive(files, nullptr);
    int64_t walks = TheArchiveReader().WalksFromTheStart();
    for (const char* request : GetParam().requests) {
        EXTRACTION result = Extract(path, request);
        ASSERT_TRUE(result.ok) << request;
        EXPECT_EQ(result.bytes, BytesOf(files, request)) << request;
    }
    EXPECT_EQ(TheArchiveReader().WalksFromTheStart() - walks, GetParam().walksFromTheStart);
}

INSTANTIATE_TEST_SUITE_P(
    ArchiveReader, SolidOrder,
    testing::Values(ORDERCASE{"InOrder", {"a.txt", "b.bin", "c.txt", "d.bin", "e.txt"}, 1},
                    ORDERCASE{"Skipping", {"b.bin", "e.txt"}, 1},
                    ORDERCASE{"Backwards", {"e.txt", "c.txt", "a.txt"}, 3},
                    ORDERCASE{"Repeated", {"c.txt", "c.txt", "d.bin", "d.bin"}, 3},
                    ORDERCASE{"Mixed", {"b.bin", "d.bin", "a.txt", "c.txt", "e.txt", "b.bin"}, 3}),
    [](const testing::TestParamInfo<ORDERCASE>& info) { return info.param.name; });

// Damages the first member's packed data in place while keeping the file's size
// and time: only a reader that continues from its place can still give later
// members, and only a walk from the start notices the damage.
void DamageFirstMemberKeepingSizeAndTime(const std::string& path) {
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    BYTES bytes = ReadWhole(path);
    // The first member's data begins after the marker, main header and its own
    // header (32 bytes and its name); a few bytes in is inside its stream.
    size_t inside = 7 + 13 + 32 + 5 + 40;
    ASSERT_LT(inside, bytes.size());
    for (size_t i = inside; i < inside + 16; i++) bytes[i] ^= 0x5A;
    FILE* file = fopen(path.c_str(), "r+b");
    ASSERT_TRUE(file);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    struct utimbuf times = {before.st_atime, before.st_mtime};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    if (after.st_mtim.tv_nsec != before.st_mtim.tv_nsec) GTEST_SKIP() << "no whole-second times here";
}

TEST(SolidContinuation, ContinuesAfterTheLastMemberWithoutDecodingTheOnesBefore) {
    std::vector<CONTENTFILE> files = Members("continue");
    std::string path = SolidArchive(files, nullptr);
    // Whole-second times are the only ones utime can set back exactly.
    struct stat made;
    ASSERT_EQ(stat(path.c_str(), &made), 0);
    struct utimbuf whole = {made.st_atime, made.st_mtime};
    ASSERT_EQ(utime(path.c_str(), &whole), 0);

    ASSERT_TRUE(Extract(path, "b.bin").ok);
    DamageFirstMemberKeepingSizeAndTime(path);
    if (testing::Test::IsSkipped()) return;
    EXTRACTION later = Extract(path, "d.bin");
    ASSERT_TRUE(later.ok);
    EXPECT_EQ(later.bytes, BytesOf(files, "d.bin"));
    // A member before the place is found by a walk from the start, which meets
    // the damage.
    EXPECT_FALSE(Extract(path, "a.txt").ok);
}

TEST(SolidContinuation, AReplacedArchiveIsReadFromItsStart) {
    std::vector<CONTENTFILE> first = Members("first");
    std::vector<CONTENTFILE> second = Members("second, longer");
    std::string path = SolidArchive(first, nullptr);
    ASSERT_TRUE(Extract(path, "a.txt").ok);
    SolidArchive(second, nullptr, path);
    EXTRACTION result = Extract(path, "c.txt");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.bytes, BytesOf(second, "c.txt"));
}

// The same relative name in another working folder is another archive, even one
// of the same size and time.
TEST(SolidContinuation, TheSameNameInAnotherFolderIsAnotherArchive) {
    std::vector<CONTENTFILE> first = Members("folder A"), second = Members("folder B");
    std::string folders[2] = {ScratchPath("folder-a"), ScratchPath("folder-b")};
    const std::vector<CONTENTFILE>* contents[2] = {&first, &second};
    struct utimbuf when = {1700000000, 1700000000};
    for (int i = 0; i < 2; i++) {
        ASSERT_EQ(mkdir(folders[i].c_str(), 0755), 0);
        WRITEOPTIONS stored;
        stored.level = 0;
        stored.solid = true;
        std::string path = PackContent(*contents[i], stored, folders[i] + "/same.rar");
        ASSERT_EQ(utime(path.c_str(), &when), 0);
    }
    ASSERT_EQ(ReadWhole(folders[0] + "/same.rar").size(), ReadWhole(folders[1] + "/same.rar").size());
    char previous[4096];
    ASSERT_TRUE(getcwd(previous, sizeof previous));
    ASSERT_EQ(chdir(folders[0].c_str()), 0);
    EXPECT_TRUE(Extract("same.rar", "a.txt").ok);
    ASSERT_EQ(chdir(folders[1].c_str()), 0);
    EXTRACTION result = Extract("same.rar", "c.txt");
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.bytes, BytesOf(second, "c.txt"));
}

TEST(SolidContinuation, AnotherArchiveOrPasswordStartsOver) {
    std::vector<CONTENTFILE> files = Members("password");
    std::string locked = SolidArchive(files, "right");
    std::vector<CONTENTFILE> others = Members("other");
    std::string open = SolidArchive(others, nullptr);

    ASSERT_TRUE(Extract(locked, "a.txt", "right").ok);
    EXPECT_FALSE(Extract(locked, "b.bin", "wrong").ok);
    EXTRACTION result = Extract(locked, "c.txt", "right");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.bytes, BytesOf(files, "c.txt"));
    result = Extract(open, "d.bin");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.bytes, BytesOf(others, "d.bin"));
    EXPECT_FALSE(Extract(locked, "e.txt", nullptr).ok);
}

TEST(SolidContinuation, ANameMatchingAnEarlierMemberGivesTheEarlierOne) {
    std::vector<CONTENTFILE> files = Members("duplicate");
    files.push_back(files[0]);
    files.back().name = "A.TXT";
    files.back().bytes = Bytes("the later one");
    std::string path = SolidArchive(files, nullptr);
    ASSERT_TRUE(Extract(path, "c.txt").ok);
    EXTRACTION result = Extract(path, "a.txt");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.bytes, files[0].bytes);
}

TEST(SolidContinuation, AMissingMemberLeavesTheOthersReadable) {
    std::vector<CONTENTFILE> files = Members("missing");
    std::string path = SolidArchive(files, nullptr);
    ASSERT_TRUE(Extract(path, "b.bin").ok);
    EXPECT_FALSE(Extract(path, "nothing.here").ok);
    EXTRACTION result = Extract(path, "c.txt");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.bytes, BytesOf(files, "c.txt"));
}

}  // namespace
