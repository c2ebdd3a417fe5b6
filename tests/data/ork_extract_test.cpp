// ork x: choosing members, refusing to overwrite, replacing links instead of
// writing through them, and giving files their times, permissions and names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdio>
#include <ctime>
#include <set>

#include "data/archive_reader.h"
#include "tests/data/content_set.h"
#include "tests/data/ork_run.h"

namespace {
// The mixed-case names and two folders let the selection cases be told apart: exact name,
// case-folded name, whole folder and pattern.
const std::vector<CONTENTFILE> kChoosable = {
    {"a.txt", Bytes("a")},          {"B.TXT", Bytes("b")},
    {"docs", {}, true},             {"docs/one.txt", Bytes("one")},
    {"docs/two.md", Bytes("two")},  {"other", {}, true},
    {"other/three.txt", Bytes("three")}};

// An archive of kChoosable; returns its path.
std::string ChoosableArchive() {
    // The archive is built on the first call and reused by every later call. The tests only
    // extract from it.
    static std::string archive;
    if (archive.empty()) {
        std::string folder = WriteContent(kChoosable);
        // ork runs inside the content folder, so members are stored under relative names.
        archive = folder + "/choose.ork";
        EXPECT_EQ(RunOrk(kOrk + " a choose.ork a.txt B.TXT docs other", folder).exitCode, 0);
    }
    return archive;
}

struct SELECTCASE {
    const char* name;
    const char* operands;  // after the archive
    int exitCode;
    std::vector<std::string> extracted;  // every file that must be there, and no other
    const char* says;
};

void PrintTo(const SELECTCASE& c, std::ostream* out) { *out << c.name; }

class OrkSelect : public testing::TestWithParam<SELECTCASE> {};

TEST_P(OrkSelect, ExtractsTheChosenMembersOnly) {
    const SELECTCASE& c = GetParam();
    std::string out = NewFolder(std::string("select-") + c.name);
    // Each case extracts into its own new folder, so files left by other cases cannot count.
    RUN run = RunOrk(kOrk + " x " + ChoosableArchive() + " " + c.operands, out);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    // The expected text may appear on either standard output or standard error.
    EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << run.out << run.err;
    for (const CONTENTFILE& file : kChoosable) {
        if (file.directory) continue;
        bool wanted = false;
        // A file must exist exactly when its name is listed in extracted. Every other member's
        // file must be absent.
        for (const std::string& name : c.extracted) wanted = wanted || name == file.name;
        // In OldFolderForm the operand "into" names no member, so it is taken as the destination
        // folder and files land under out/into.
        std::string folder = std::string(c.name) == "OldFolderForm" ? out + "/into/" : out + "/";
        EXPECT_EQ(Exists(folder + file.name), wanted) << file.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ork, OrkSelect,
    testing::Values(
        SELECTCASE{"ExactName", "a.txt", 0, {"a.txt"}, "a.txt"},
        SELECTCASE{"CaseDoesNotCount", "b.txt", 0, {"B.TXT"}, "B.TXT"},
        SELECTCASE{"Folder", "docs", 0, {"docs/one.txt", "docs/two.md"}, "docs/two.md"},
        SELECTCASE{"Pattern", "'docs/*.md'", 0, {"docs/two.md"}, "docs/two.md"},
        SELECTCASE{"BackslashSeparator", "'docs\\one.txt'", 0, {"docs/one.txt"}, "docs/one.txt"},
        SELECTCASE{"Several", "a.txt other/three.txt", 0, {"a.txt", "other/three.txt"}, "three"},
        SELECTCASE{"OneMissing", "a.txt absent.txt", 1, {"a.txt"}, "ork: no member matches absent.txt"},
        // "ork x ARCHIVE DIR" as before: a folder when no member has the name.
        SELECTCASE{"OldFolderForm", "into", 0,
                   {"a.txt", "B.TXT", "docs/one.txt", "docs/two.md", "other/three.txt"}, "docs/one.txt"}),
    [](const testing::TestParamInfo<SELECTCASE>& info) { return info.param.name; });

struct OVERWRITECASE {
    const char* name;
    const char* options;
    int exitCode;
    const char* says;
    const char* left;  // a.txt afterwards
};

void PrintTo(const OVERWRITECASE& c, std::ostream* out) { *out << c.name; }

class OrkOverwrite : public testing::TestWithParam<OVERWRITECASE> {};

TEST_P(OrkOverwrite, ExistingFilesAreReplacedOnlyWhenAllowed) {
    const OVERWRITECASE& c = GetParam();
    std::string out = NewFolder(std::string("overwrite-") + c.name);
    // a.txt already exists with different bytes, so its contents afterwards show whether it was
    // replaced.
    WriteFileAt(out + "/a.txt", Bytes("mine"));
    RUN run = RunOrk(kOrk + " x " + c.options + " " + ChoosableArchive() + " a.txt B.TXT", out);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << run.out << run.err;
    EXPECT_EQ(ReadWhole(out + "/a.txt"), Bytes(c.left));
    EXPECT_EQ(ReadWhole(out + "/B.TXT"), Bytes("b"));  // the other member is extracted all the same
}

INSTANTIATE_TEST_SUITE_P(
    Ork, OrkOverwrite,
    testing::Values(
        // Standard input is not a terminal here, so there is no one to ask.
        OVERWRITECASE{"NotAsked", "", 1, "a.txt exists; not overwritten (-y overwrites", "mine"},
        OVERWRITECASE{"Yes", "-y", 0, "a.txt", "a"},
        OVERWRITECASE{"No", "-n", 0, "kept     a.txt (it exists)", "mine"}),
    [](const testing::TestParamInfo<OVERWRITECASE>& info) { return info.param.name; });

TEST(OrkExtract, AFolderStandingWhereAFileGoesIsNotReplaced) {
    std::string out = NewFolder("folder-in-the-way");
    // A directory sits at a.txt's path. Even with -y, extraction exits with 1 and the directory is
    // left in place.
    mkdir((out + "/a.txt").c_str(), 0755);
    RUN run = RunOrk(kOrk + " x -y " + ChoosableArchive() + " a.txt", out);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("a.txt exists as a folder; not replaced"), std::string::npos) << run.err;
    EXPECT_TRUE(IsDirectory(out + "/a.txt"));
}

// A hard link or a symbolic link standing under a member's name is replaced by
// the member's file; what it pointed to outside keeps its bytes.
TEST(OrkExtract, LinksUnderAMembersNameAreReplacedNotWrittenThrough) {
    std::string outside = NewFolder("links-outside");
    std::string out = NewFolder("links-out");
    std::string victim = WriteFileAt(outside + "/victim.txt", Bytes("outside"));
    std::string target = WriteFileAt(outside + "/target.txt", Bytes("outside too"));
    // out/a.txt is a hard link to victim and out/B.TXT is a symbolic link to target. The operand
    // b.txt selects B.TXT regardless of case.
    ASSERT_EQ(link(victim.c_str(), (out + "/a.txt").c_str()), 0);
    ASSERT_EQ(symlink(target.c_str(), (out + "/B.TXT").c_str()), 0);
    RUN run = RunOrk(kOrk + " x -y " + ChoosableArchive() + " a.txt b.txt", out);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadWhole(victim), Bytes("outside"));
    EXPECT_EQ(ReadWhole(target), Bytes("outside too"));
    EXPECT_EQ(ReadWhole(out + "/a.txt"), Bytes("a"));
    EXPECT_EQ(ReadWhole(out + "/B.TXT"), Bytes("b"));
    struct stat victimInfo, fileInfo, linkInfo;
    ASSERT_EQ(stat(victim.c_str(), &victimInfo), 0);
    ASSERT_EQ(stat((out + "/a.txt").c_str(), &fileInfo), 0);
    // A different inode, and a link count back to 1 on victim, show that a.txt is a new file
    // rather than the shared one written over.
    EXPECT_NE(victimInfo.st_ino, fileInfo.st_ino);
    EXPECT_EQ(victimInfo.st_nlink, 1u);
    ASSERT_EQ(lstat((out + "/B.TXT").c_str(), &linkInfo), 0);
    // lstat does not follow links, so a regular file here means the symbolic link itself was
    // replaced.
    EXPECT_TRUE(S_ISREG(linkInfo.st_mode));
    // Nothing of the writing is left behind.
    RUN listing = RunOrk("LC_ALL=C ls -A", out);
    EXPECT_EQ(listing.out, "B.TXT\na.txt\n");
}

// Converts a local calendar time to time_t. With tm_isdst set to -1, mktime decides for itself
// whether daylight saving applies on that date.
time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    struct tm when = {};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    when.tm_isdst = -1;
    return mktime(&when);
}

// Returns -1 when stat fails, which never equals either fixture time.
time_t ModifiedAt(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mtime : -1;
}

TEST(OrkExtract, FilesAndFoldersGetTheirTimesBack) {
    std::string folder = WriteContent({{"dated", {}, true}, {"dated/file.txt", Bytes("dated")}});
    time_t fileTime = LocalTime(2001, 2, 3, 4, 5, 6), folderTime = LocalTime(1999, 12, 31, 23, 59, 58);
    struct utimbuf fileTimes = {fileTime, fileTime}, folderTimes = {folderTime, folderTime};
    // The times are set after WriteContent has filled the folder, because creating the file inside
    // it would have moved the folder's time.
    ASSERT_EQ(utime((folder + "/dated/file.txt").c_str(), &fileTimes), 0);
    ASSERT_EQ(utime((folder + "/dated").c_str(), &folderTimes), 0);
    ASSERT_EQ(RunOrk(kOrk + " a dated.ork dated", folder).exitCode, 0);
    RUN list = RunOrk(kOrk + " l dated.ork", folder);
    // The listing must show the file's time in local form, to the second.
    EXPECT_NE(list.out.find("2001-02-03 04:05:06 ....A      "), std::string::npos) << list.out;
    std::string out = NewFolder("dated-out");
    ASSERT_EQ(RunOrk(kOrk + " x " + folder + "/dated.ork", out).exitCode, 0);
    EXPECT_EQ(ModifiedAt(out + "/dated/file.txt"), fileTime);
    EXPECT_EQ(ModifiedAt(out + "/dated"), folderTime);
}

mode_t ModeOf(const std::string& path) {
    struct stat info;
    // Returns only the permission bits, or 0 when stat fails.
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// The attribute word at offset 28 and the host at 15 of the first member's
// header, which follows the marker and the 13-byte main header.
BYTES WithAttributes(BYTES archive, uint8_t host, uint32_t attributes) {
    const size_t header = 7 + 13;
    archive[header + 15] = host;
    // The attribute word is stored low byte first. For example, 0100640 (0x81A0) becomes the bytes
    // A0 81 00 00.
    for (int i = 0; i < 4; i++) archive[header + 28 + i] = (uint8_t)(attributes >> (8 * i));
    return archive;
}

TEST(OrkExtract, ReadOnlyAndUnixPermissionsAreRestored) {
    RAWARCHIVE raw;
    raw.members.push_back(Stored("kept.txt", Bytes("read me")));
    // umask can only be read by setting it, so it is set to 022 and immediately restored. The
    // expected modes below are masked by whatever it was.
    mode_t mask = umask(022);
    umask(mask);
    struct CASE {
        uint8_t host;
        uint32_t attributes;
        mode_t mode;
    };
    // The two host-2 cases differ only in bit 0x01, which is expected to decide read-only 0444
    // versus writable 0666. The host-3 case expects the stored mode's own bits 0640. All of them
    // are reduced by the umask.
    const CASE cases[] = {{2, 0x21, 0444 & ~mask}, {2, 0x20, 0666 & ~mask}, {3, 0100640, 0640 & ~mask}};
    int index = 0;
    for (const CASE& c : cases) {
        std::string name = "modes-" + std::to_string(index++);
        std::string archive = WriteTemp(name + ".rar", WithAttributes(Assemble(raw), c.host, c.attributes));
        std::string out = NewFolder(name);
        ASSERT_EQ(RunOrk(kOrk + " x " + archive, out).exitCode, 0);
        EXPECT_EQ(ModeOf(out + "/kept.txt"), c.mode) << name;
        EXPECT_EQ(ReadWhole(out + "/kept.txt"), Bytes("read me"));
    }
}

struct NAMECASE {
    const char* name;
    std::string field;  // the name field as stored
    uint16_t flags;
    const char* options;
    const char* shown;  // the name listed and given to the file
};

void PrintTo(const NAMECASE& c, std::ostream* out) { *out << c.name; }

class OrkNameOnDisk : public testing::TestWithParam<NAMECASE> {};

TEST_P(OrkNameOnDisk, ListsAndWritesTheNameInUtf8) {
    const NAMECASE& c = GetParam();
    RAWARCHIVE raw;
    RAWMEMBER member = Stored(c.field, Bytes("named"));
    // The flags are added on top of whatever Stored sets, so only the name handling differs
    // between cases.
    member.flags |= c.flags;
    raw.members.push_back(member);
    std::string archive = WriteTemp(std::string("name-") + c.name + ".rar", Assemble(raw));
    RUN list = RunOrk(kOrk + " l " + c.options + " " + archive);
    // The converted name must appear after a space and end a line of the listing.
    EXPECT_NE(list.out.find(std::string(" ") + c.shown + "\n"), std::string::npos) << list.out;
    std::string out = NewFolder(std::string("name-") + c.name);
    RUN extract = RunOrk(kOrk + " x " + c.options + " " + archive, out);
    ASSERT_EQ(extract.exitCode, 0) << extract.err;
    // The extracted file must carry the same converted UTF-8 name that the listing showed.
    EXPECT_EQ(ReadWhole(out + "/" + c.shown), Bytes("named"));
}

// The same stored bytes are listed differently under --charset CP866 and under the default. A
// flag-0x0200 name whose part after the zero byte cannot be used falls back to the part before it.
// Bytes not valid in the chosen charset show as U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Ork, OrkNameOnDisk,
    testing::Values(
        NAMECASE{"UnicodeForm", std::string("????.txt\0\x04\x55\x42\x35\x41\x42\xc0\x02", 17), 0x0200, "",
                 "\u0442\u0435\u0441\u0442.txt"},
        NAMECASE{"Cp866", "\xe2\xa5\xe1\xe2.txt", 0, "--charset CP866", "\u0442\u0435\u0441\u0442.txt"},
        NAMECASE{"Cp437ByDefault", "\xe2\xa5\xe1\xe2.txt", 0, "", "\u0393\u00d1\u00df\u0393.txt"},
        NAMECASE{"DamagedUnicodeForm", std::string("plain.txt\0\x04\x80", 12), 0x0200, "", "plain.txt"},
        NAMECASE{"UnmappableBytes", "\xff\xfe.txt", 0, "--charset UTF-8", "\ufffd\ufffd.txt"}),
    [](const testing::TestParamInfo<NAMECASE>& info) { return info.param.name; });
}  // namespace

namespace {
// Thirty members of a plain archive, large and small mixed, with one damaged
// in the middle: whatever order the readers decode them in, t and x report
// and write them in the archive's order.
struct ORDERED {
    std::string archive;
    std::vector<CONTENTFILE> files;
    // This is the index of the one member whose packed data gets damaged.
    size_t damaged = 13;
};

// The result is built once and cached in a static, so the returned reference stays valid for all
// tests.
const ORDERED& OrderedArchive() {
    static ORDERED ordered;
    if (!ordered.archive.empty()) return ordered;
    uint32_t seed = 29;
    // Shifting right by 9 drops the low bits, which repeat quickly, before the % picks.
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 9; };
    for (int i = 0; i < 30; i++) {
        // Every fifth member (0, 5, ..., 25) is 300000 bytes and the rest are 100..5099 bytes, so
        // large and small members interleave.
        size_t size = i % 5 == 0 ? 300000 : 100 + next() % 5000;
        BYTES bytes(size);
        // Each byte is one of the 16 characters of the phrase. About one byte in seven is raised
        // by one, which keeps the data compressible but not uniform.
        for (uint8_t& b : bytes) b = (uint8_t)("ordered members "[next() % 16] + (next() % 7 == 0));
        char name[16];
        snprintf(name, sizeof name, "m%02d.bin", i);
        ordered.files.push_back({name, bytes});
    }
    WRITEOPTIONS options;
    options.level = 3;
    std::string path = PackContent(ordered.files, options, ScratchPath("ordered.ork"));
    BYTES archive = ReadWhole(path);
    ARCHIVEINFO info;
    // The listing gives each member's block offsets. For the damaged member, one bit is flipped
    // halfway into its packed data, past its header, so the member is still listed but its data is
    // spoiled.
    TheArchiveReader().List(path.c_str(), &info, [&](const MEMBERHEADER& header) {
        if (header.name == ordered.files[ordered.damaged].name)
            archive[(size_t)(header.blockStart + header.headerSize + header.packedSize / 2)] ^= 0x10;
    });
    ordered.archive = WriteTemp("ordered-damaged.ork", archive);
    return ordered;
}
}  // namespace

TEST(OrkExtract, MembersOfAPlainArchiveAreReportedInTheirOrder) {
    const ORDERED& ordered = OrderedArchive();
    std::string expected;
    for (size_t i = 0; i < ordered.files.size(); i++)
        if (i != ordered.damaged) expected += "OK  " + ordered.files[i].name + "\n";
    RUN run = RunOrk(kOrk + " t " + ordered.archive);
    // One failing member makes the whole run exit with 1.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, expected);
    EXPECT_NE(run.err.find(ordered.files[ordered.damaged].name), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("1 member failed"), std::string::npos) << run.err;
}

TEST(OrkExtract, MembersOfAPlainArchiveAreWrittenInTheirOrder) {
    const ORDERED& ordered = OrderedArchive();
    std::string out = NewFolder("ordered");
    // Members 2 and 20 already exist on disk. With -n they keep their bytes and are reported as
    // kept, at their own place in the order.
    const std::set<size_t> existing = {2, 20};
    for (size_t i : existing) WriteFileAt(out + "/" + ordered.files[i].name, Bytes("mine"));
    RUN run = RunOrk(kOrk + " x -n " + ordered.archive, out);
    EXPECT_EQ(run.exitCode, 1);
    std::string expected;
    for (size_t i = 0; i < ordered.files.size(); i++) {
        const CONTENTFILE& file = ordered.files[i];
        if (i == ordered.damaged) {
            // A member that fails to decode leaves no file on disk, not even a partial one.
            EXPECT_FALSE(Exists(out + "/" + file.name));
            continue;
        }
        if (existing.count(i)) {
            expected += "kept     " + file.name + " (it exists)\n";
            EXPECT_EQ(ReadWhole(out + "/" + file.name), Bytes("mine"));
        } else {
            // Each written member is reported as a bare name line, in archive order among the kept
            // lines.
            expected += file.name + "\n";
            EXPECT_EQ(ReadWhole(out + "/" + file.name), file.bytes) << file.name;
        }
    }
    EXPECT_EQ(run.out, expected);
    EXPECT_NE(run.err.find("1 member failed"), std::string::npos) << run.err;
}
