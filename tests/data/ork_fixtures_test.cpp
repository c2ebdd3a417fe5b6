// ork on archives made by other archivers: what the format allows but the
// engine does not read is named as such (1.5 packing and cipher, members split
// over volumes) instead of failing a CRC; comments, Unicode and OEM names,
// dates. The cases skip when the fixtures are not there.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "tests/data/ork_run.h"

namespace {
// Every real-archive fixture is looked up in the rar-real folder under QUILLON_FIXTURES.
std::string Fixture(const std::string& name) { return std::string(QUILLON_FIXTURES) + "/rar-real/" + name; }

// One row of the table below. The first word of command is the fixture's file name. The rest are
// the arguments to ork, where the one FIXTURE is replaced by the fixture's quoted path.
struct FIXTURECASE {
    const char* name;
    const char* command;  // FIXTURE stands for the archive
    int exitCode;
    const char* says;     // on either stream
    // Checked only when non-empty, that is, when its first character is not NUL.
    const char* never;    // nor this ("" for nothing)
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const FIXTURECASE& c, std::ostream* out) { *out << c.name; }

class OrkOnRealArchives : public testing::TestWithParam<FIXTURECASE> {};

TEST_P(OrkOnRealArchives, SaysWhatTheReaderCanAndCannotDo) {
    const FIXTURECASE& c = GetParam();
    std::string command = c.command;
    // Each command in the table has a space, so the archive is the text before the first one. For
    // "Rar15.rar t FIXTURE" that gives "Rar15.rar" and the arguments "t FIXTURE".
    std::string archive = command.substr(0, command.find(' '));
    // Without the fixture the case is skipped, not failed.
    if (!Exists(Fixture(archive))) GTEST_SKIP() << "no " << Fixture(archive);
    std::string arguments = command.substr(command.find(' ') + 1);
    // Each case runs in its own folder, so files written by the x commands of one case never meet
    // another's.
    std::string out = NewFolder(std::string("real-") + c.name);
    std::string line = kOrk + " " + arguments;
    // Replaces the 7 characters of FIXTURE with the path in single quotes, so the shell keeps it
    // as one word.
    line.replace(line.find("FIXTURE"), 7, "'" + Fixture(archive) + "'");
    RUN run = RunOrk(line, out);
    // The expected text may be on either stream, so both are searched together.
    std::string said = run.out + run.err;
    EXPECT_EQ(run.exitCode, c.exitCode) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    // An empty never string turns this check off.
    if (*c.never) {
        EXPECT_EQ(said.find(c.never), std::string::npos) << said;
    }
}

// The third argument names each instance after its case, so those names must stay valid test-name
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Ork, OrkOnRealArchives,
    testing::Values(
        FIXTURECASE{"OlderMethod", "Rar15.rar t FIXTURE", 1,
                    "TECT.TXT is packed with the 1.5 method, which this reader does not support", "CRC"},
        FIXTURECASE{"OlderMethodEncrypted", "rar15-password-compressed.rar t -ppassword FIXTURE", 1,
                    "SECRET.TXT is packed with the 1.5 method, which this reader does not support",
                    "wrong password"},
        FIXTURECASE{"OlderCipher", "rar15-password-stored.rar x -ppassword FIXTURE", 1,
                    "SECRET.TXT is encrypted with the 1.5 cipher, which this reader does not support",
                    "wrong password"},
        FIXTURECASE{"ContinuesInNextVolume", "Rar2.multi.rar t FIXTURE", 1,
                    "exe/test.exe continues in the next volume; multi-volume archives are not supported", "CRC"},
        FIXTURECASE{"MiddleVolume", "rar3-vols.part2.rar x FIXTURE", 1,
                    "vols/bigfile.txt continues from the previous volume and in the next; multi-volume", "CRC"},
        FIXTURECASE{"LastVolumeStillGivesItsWholeMember", "rar3-vols.part3.rar x FIXTURE", 1,
                    "vols/smallfile.txt", "CRC"},
        FIXTURECASE{"VolumeMarkersListed", "Rar2.multi.rar l FIXTURE", 0, "m5     >     exe/test.exe", ""},
        FIXTURECASE{"EnginePasswordTried", "rar20-password-compressed.rar t FIXTURE", 1,
                    "CRC mismatch in SECRET.TXT \u2014 wrong password? (the engine's archive password was tried", ""},
        FIXTURECASE{"RightPassword", "rar20-password-compressed.rar t -ppassword FIXTURE", 0, "All OK: 1 member", ""},
        FIXTURECASE{"Comments", "rar202-comment-nopsw.rar l -v FIXTURE", 0,
                    "  comment:\n    RARcomment\n", ""},
        FIXTURECASE{"FileComment", "rar202-comment-nopsw.rar l -v FIXTURE", 0, "    file2comment\n", ""},
        FIXTURECASE{"OlderComment", "rar15-comment.rar l FIXTURE", 0,
                    "Comment: cannot be shown: it is packed with the 1.5 method", ""},
        FIXTURECASE{"UnicodeName", "Rar2.rar l FIXTURE", 0, "9bd160fa m5     -     \u0442\u0435\u0441\u0442.txt\n", "????"},
        FIXTURECASE{"UnixPermissions", "rar2-unix-owner.rar l FIXTURE", 0, "-rw-rw-r-- 7e3265a8", ""},
        FIXTURECASE{"Solid", "test_v2solid5.rar t FIXTURE", 0, "All OK: 2 members", ""}),
    [](const testing::TestParamInfo<FIXTURECASE>& info) { return info.param.name; });

// The third member of Rar.none.rar is "тест.txt": CP866 bytes and a Unicode
// form. Without the form (its flag cleared), the code page decides.
TEST(OrkOnRealArchives, OemNamesFollowTheCodePage) {
    // Needs the fixture like the table cases do.
    if (!Exists(Fixture("Rar.none.rar"))) GTEST_SKIP();
    BYTES archive = ReadWhole(Fixture("Rar.none.rar"));
    // The OEM bytes of the third member's name, found in the archive to locate its header.
    const BYTES oem = Bytes("\xe2\xa5\xe1\xe2.txt");
    auto at = std::search(archive.begin(), archive.end(), oem.begin(), oem.end());
    ASSERT_NE(at, archive.end());
    // In this header layout the name starts 32 bytes after the header. Flags are little-endian at
    // offsets 3 and 4, so bit 0x02 of byte 4 is flag 0x0200.
    size_t header = (size_t)(at - archive.begin()) - 32;
    archive[header + 4] &= (uint8_t)~0x02;  // flag 0x0200: the Unicode form
    std::string copy = WriteTemp("oem-names.rar", archive);
    struct CASE {
        const char* options;
        const char* shown;
    };
    // With no option the default code page shows the bytes as other letters. CP866 and its IBM866
    // spelling give the Cyrillic name.
    for (const CASE& c : {CASE{"", "\u0393\u00d1\u00df\u0393.txt"}, CASE{"--charset CP866", "\u0442\u0435\u0441\u0442.txt"},
                          CASE{"--charset=IBM866", "\u0442\u0435\u0441\u0442.txt"}}) {
        RUN list = RunOrk(kOrk + " l " + c.options + " " + copy);
        // The leading space and trailing newline match the whole name column, not a part of it.
        EXPECT_NE(list.out.find(std::string(" ") + c.shown + "\n"), std::string::npos) << list.out;
    }
    std::string out = NewFolder("oem-names");
    // The member is chosen by its Cyrillic name, which matches only when the CP866 decoding is in
    // force.
    ASSERT_EQ(RunOrk(kOrk + " x --charset CP866 " + copy + " '\u0442\u0435\u0441\u0442.txt'", out).exitCode, 0);
    // 15498 is the size the member is expected to extract to.
    EXPECT_EQ(ReadWhole(out + "/\u0442\u0435\u0441\u0442.txt").size(), 15498u);
}

TEST(OrkOnRealArchives, ExtractedFilesCarryTheArchivedDates) {
    if (!Exists(Fixture("Rar.none.rar"))) GTEST_SKIP();
    std::string out = NewFolder("real-dates");
    RUN run = RunOrk(kOrk + " x " + Fixture("Rar.none.rar"), out);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // mktime reads the fields as local time, so the archived date is compared as local time.
    // tm_mon 5 is June, and tm_isdst -1 lets mktime decide daylight saving.
    struct tm when = {};
    when.tm_year = 2011 - 1900, when.tm_mon = 5, when.tm_mday = 23;
    when.tm_hour = 21, when.tm_min = 35, when.tm_sec = 52, when.tm_isdst = -1;
    struct stat info;
    ASSERT_EQ(stat((out + "/\u0442\u0435\u0441\u0442.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, mktime(&when));
    // The archive's empty folder is made as a folder too.
    EXPECT_TRUE(IsDirectory(out + "/Empty"));
}
}  // namespace
