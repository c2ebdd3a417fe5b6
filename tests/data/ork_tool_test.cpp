// The ork program itself: every mode through its command line, its listing, its
// failures (messages and exit codes) and extraction that stays inside its folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/data/archive_fixture.h"
#include "tests/data/content_set.h"
#include "tests/data/ork_run.h"

namespace {

// Adds an empty folder to the mixed content so a folder with no files is archived and restored
// too.
std::vector<CONTENTFILE> ToolContent() {
    std::vector<CONTENTFILE> files = MixedContent();
    files.push_back({"empty-folder", {}, true});
    return files;
}

// The arguments that name the content's top level, in order.
std::string TopLevel(const std::vector<CONTENTFILE>& files) {
    // Names containing a slash are skipped. They lie inside a top-level folder that ork is
    // expected to add with all its contents.
    std::string names;
    for (const CONTENTFILE& file : files)
        if (file.name.find('/') == std::string::npos) names += " " + file.name;
    return names;
}

// addOptions go to ork a, readOptions to t and x. Modes whose password ork finds itself need no
// read options.
struct TOOLMODE {
    const char* name;
    const char* addOptions;
    const char* readOptions;
};

void PrintTo(const TOOLMODE& mode, std::ostream* out) { *out << mode.name; }

class OrkCommandLine : public testing::TestWithParam<TOOLMODE> {};

TEST_P(OrkCommandLine, AddTestAndExtractGiveBackEveryFile) {
    const TOOLMODE& mode = GetParam();
    std::vector<CONTENTFILE> files = ToolContent();
    std::string source = WriteContent(files);
    std::string archive = ScratchPath(std::string("cli-") + mode.name + ".ork");
    // Run from the source folder so the stored names are relative to it.
    RUN add = RunOrk(kOrk + " a " + mode.addOptions + " " + archive + TopLevel(files), source);
    ASSERT_EQ(add.exitCode, 0) << add.err;
    RUN test = RunOrk(kOrk + " t " + mode.readOptions + " " + archive);
    EXPECT_EQ(test.exitCode, 0) << test.err;
    EXPECT_NE(test.out.find("All OK"), std::string::npos);
    std::string target = NewFolder("x");
    // The target folder is given as the argument after the archive.
    RUN extract = RunOrk(kOrk + " x " + mode.readOptions + " " + archive + " " + target);
    ASSERT_EQ(extract.exitCode, 0) << extract.err;
    // Folders are only checked to exist as folders. Files must match byte for byte.
    for (const CONTENTFILE& file : files) {
        std::string path = target + "/" + file.name;
        if (file.directory)
            EXPECT_TRUE(IsDirectory(path)) << path;
        else
            EXPECT_EQ(ReadWhole(path), file.bytes) << path;
    }
}

// EnginePassword and Scrambled are read back with no options, so ork must find the engine's
// password and undo scrambling by itself. OwnPassword needs the same -p again.
INSTANTIATE_TEST_SUITE_P(
    Ork, OrkCommandLine,
    testing::Values(TOOLMODE{"Stored", "-m0", ""}, TOOLMODE{"Fastest", "-m1", ""},
                    TOOLMODE{"Best", "-m5", ""}, TOOLMODE{"Multimedia", "-m4 -mm", ""},
                    TOOLMODE{"Solid", "-s", ""},
                    TOOLMODE{"EnginePassword", "-pmarbloom -m2", ""},
                    TOOLMODE{"OwnPassword", "-p'two words'", "-p'two words'"},
                    TOOLMODE{"Scrambled", "--scramble -m3", ""},
                    TOOLMODE{"AllTogether", "-m5 -mm -s -pkey --scramble", "-pkey"}),
    [](const testing::TestParamInfo<TOOLMODE>& info) { return info.param.name; });

TEST(Ork, ListShowsSizesMethodsAndFlags) {
    std::vector<CONTENTFILE> files = ToolContent();
    std::string source = WriteContent(files);
    std::string archive = ScratchPath("list.ork");
    // Everything at once: solid, method 3, password and scrambling, so the listing shows each
    // marker.
    ASSERT_EQ(RunOrk(kOrk + " a -s -m3 -psecret --scramble " + archive + TopLevel(files), source).exitCode, 0);
    RUN list = RunOrk(kOrk + " l " + archive);
    ASSERT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.out.find("(solid) (scrambled)"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("m3     ES    text-again.txt"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("stored D     scenes\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("Modified            Attributes CRC-32"), std::string::npos) << list.out;
    // A right-aligned size column for a 20000-byte file.
    EXPECT_NE(list.out.find("       20000 "), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("11 members"), std::string::npos) << list.out;
    // The password must never appear in the listing.
    EXPECT_EQ(list.out.find("secret"), std::string::npos);
}

struct FAILURECASE {
    const char* name;
    // FOLDER here is only a naming note; no argument in the table uses it, and the arguments go to
    // ork unchanged.
    const char* arguments;  // after "ork"; FOLDER stands for a prepared folder
    int exitCode;
    const char* message;
};

void PrintTo(const FAILURECASE& c, std::ostream* out) { *out << c.name; }

class OrkFailure : public testing::TestWithParam<FAILURECASE> {};

TEST_P(OrkFailure, SaysWhatWentWrongAndExitsNonZero) {
    // Static, so the folder and locked.ork are made only by the first case that runs in the
    // process and shared by all later ones. locked.ork is encrypted with the password "right".
    static std::string folder;
    if (folder.empty()) {
        folder = WriteContent({{"text.txt", Bytes("some text to pack, some text to pack")},
                               {"notes.txt", Bytes("not an archive at all")},
                               {"sub", {}, true}});
        // EXPECT rather than ASSERT: if making the archive fails, the cases still run and fail one
        // by one.
        EXPECT_EQ(RunOrk(kOrk + " a -pright locked.ork text.txt", folder).exitCode, 0);
    }
    RUN run = RunOrk(kOrk + " " + GetParam().arguments, folder);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
    // Failure messages are looked for on stderr only.
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

// Exit codes as the table expects them: 2 for command-line misuse, 1 for an input or member
// failure, 3 when the archive cannot be opened or is not one, 4 when the output folder cannot be
// made.
INSTANTIATE_TEST_SUITE_P(
    Ork, OrkFailure,
    testing::Values(
        FAILURECASE{"NoCommand", "", 2, "usage: ork a"},
        FAILURECASE{"UnknownCommand", "q x.ork", 2, "unknown command q"},
        FAILURECASE{"UnknownOption", "a -m9 x.ork text.txt", 2, "unknown option -m9"},
        FAILURECASE{"PasswordOptionWithoutPassword", "a -p x.ork text.txt", 2, "-p needs the password"},
        FAILURECASE{"WriteOptionWhenReading", "l -s locked.ork", 2, "-s only applies to ork a"},
        FAILURECASE{"ExtractOptionWhenTesting", "t -y locked.ork", 2, "-y only applies to ork x"},
        FAILURECASE{"UnknownCharset", "l --charset NO-SUCH-CODEPAGE locked.ork", 2, "unknown charset NO-SUCH-CODEPAGE"},
        FAILURECASE{"OutputFolderWithoutValue", "x locked.ork -o", 2, "-o needs a value"},
        FAILURECASE{"NoFiles", "a x.ork", 2, "at least one file"},
        FAILURECASE{"MissingInput", "a x.ork missing.txt", 1, "cannot open missing.txt"},
        FAILURECASE{"MissingArchive", "t missing.ork", 3, "cannot open missing.ork"},
        FAILURECASE{"NotAnArchive", "l notes.txt", 3, "notes.txt: not an archive"},
        FAILURECASE{"UpdatingSomethingElse", "a notes.txt text.txt", 3, "notes.txt: not an archive (ork a -f"},
        FAILURECASE{"FolderCannotBeMade", "x locked.ork -o notes.txt/out", 4, "cannot create notes.txt/out"},
        FAILURECASE{"NoSuchMember", "t -pright locked.ork absent.txt", 1, "no member matches absent.txt"},
        FAILURECASE{"WrongPassword", "t -pwrong locked.ork", 1,
                    "CRC mismatch in text.txt \u2014 wrong password?"},
        FAILURECASE{"EnginePasswordIsNotThisOne", "x locked.ork out", 1,
                    "CRC mismatch in text.txt \u2014 wrong password?"},
        FAILURECASE{"ParentInName", "a x.ork sub/../text.txt", 1, "names with \"..\" cannot be stored"}),
    [](const testing::TestParamInfo<FAILURECASE>& info) { return info.param.name; });

// A wrong password fails every encrypted member, packed or stored, and leaves no
// file under any member's name: nothing partial or garbled lands on disk.
TEST(Ork, WrongPasswordExtractsNothing) {
    // 4003 bytes of text packed with -m3 and a short file stored with -m0, so both a packed and a
    // stored encrypted member are tried.
    std::string folder = WriteContent({{"packed.txt", Bytes(std::string(4000, 'p') + "end")},
                                       {"stored.bin", Bytes("short and stored")}});
    ASSERT_EQ(RunOrk(kOrk + " a -m3 -pright packed.ork packed.txt", folder).exitCode, 0);
    ASSERT_EQ(RunOrk(kOrk + " a -m0 -pright stored.ork stored.bin", folder).exitCode, 0);
    for (const char* archive : {"packed.ork", "stored.ork"}) {
        // Each archive gets its own output folder inside the content folder.
        std::string out = folder + "/out-" + archive;
        RUN run = RunOrk(kOrk + " x -pwrong " + archive + " " + out, folder);
        EXPECT_EQ(run.exitCode, 1) << archive;
        EXPECT_NE(run.err.find("wrong password?"), std::string::npos) << run.err;
        // Both names are checked for each archive, since no file of any name may appear.
        EXPECT_FALSE(Exists(out + "/packed.txt"));
        EXPECT_FALSE(Exists(out + "/stored.bin"));
    }
    std::string out = folder + "/out-right";
    // The right password then extracts the same archive, showing the failure came from the
    // password alone.
    EXPECT_EQ(RunOrk(kOrk + " x -pright packed.ork " + out, folder).exitCode, 0);
    EXPECT_EQ(ReadWhole(out + "/packed.txt"), Bytes(std::string(4000, 'p') + "end"));
}

TEST(Ork, ExtractionStaysInsideItsFolder) {
    // The archive is assembled by hand so it can hold names that ork a would refuse to store.
    RAWARCHIVE archive;
    // Backslash names come out with slashes, as the refusal messages expect. A member called link
    // collides with the symlink made below.
    for (const char* name : {"/absolute.txt", "..\\up.txt", "a\\..\\..\\up2.txt", "C:\\drive.txt",
                             "link\\through.txt", "link", "inside\\fine.txt"})
        archive.members.push_back(Stored(name, Bytes(name)));
    std::string path = WriteTemp("escape.rar", Assemble(archive));
    std::string outside = NewFolder("outside");
    std::string base = NewFolder("base");
    std::string target = base + "/target";
    mkdir(target.c_str(), 0755);
    // target/link points outside, so a member written through it would escape the target folder.
    ASSERT_EQ(symlink(outside.c_str(), (target + "/link").c_str()), 0);

    RUN run = RunOrk(kOrk + " x " + path + " " + target);
    // Exit 1 because some members are refused while the harmless one is still extracted.
    EXPECT_EQ(run.exitCode, 1);
    for (const char* refused : {"/absolute.txt: absolute name refused", "../up.txt: name with",
                                "C:/drive.txt: absolute name refused", "link/through.txt:"})
        EXPECT_NE(run.err.find(refused), std::string::npos) << run.err;
    // Each stored member's content is its own name, so the bytes show which member landed there.
    EXPECT_EQ(ReadWhole(target + "/inside/fine.txt"), Bytes("inside\\fine.txt"));
    EXPECT_FALSE(Exists(base + "/up.txt"));
    EXPECT_FALSE(Exists(base + "/up2.txt"));
    EXPECT_FALSE(Exists(outside + "/through.txt"));
    // Exists uses lstat, so this checks the link itself remains.
    EXPECT_TRUE(Exists(target + "/link"));  // still the link, not replaced through it
    // The member named link must not be written through the link into outside either.
    EXPECT_FALSE(Exists(outside + "/link"));
}

}  // namespace
