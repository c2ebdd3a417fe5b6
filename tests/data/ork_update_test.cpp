// ork a onto an existing archive: members added and replaced in place, the
// others copied as stored (plain archives) or packed again (solid ones), the
// archive's form kept, -f starting afresh, and failures that leave the old
// archive as it was.
#include <gtest/gtest.h>

#include "tests/data/content_set.h"
#include "tests/data/ork_run.h"

namespace {
// The listing line of a member, or "" when it is not listed.
std::string ListedLine(const std::string& listing, const std::string& name) {
    size_t at = listing.find(" " + name + "\n");
    if (at == std::string::npos) return "";
    size_t start = listing.rfind('\n', at);
    return listing.substr(start + 1, at + name.size() + 1 - start);
}

std::string Text(char c, size_t count, const std::string& tail) { return std::string(count, c) + tail; }

struct UPDATECASE {
    const char* name;
    const char* firstOptions;   // the archive as it was made
    const char* updateOptions;  // the second ork a
    const char* readOptions;    // for t and x
    const char* form;           // in the listing's first line ("" for none)
    const char* summary;
    const char* keptMethod;     // the untouched member's method afterwards
};

void PrintTo(const UPDATECASE& c, std::ostream* out) { *out << c.name; }

class OrkUpdate : public testing::TestWithParam<UPDATECASE> {};

TEST_P(OrkUpdate, AddsAndReplacesMembersAndKeepsTheRest) {
    const UPDATECASE& c = GetParam();
    std::string folder = WriteContent({{"a.txt", Bytes(Text('a', 5000, "first"))},
                                       {"b.txt", Bytes(Text('b', 3000, "old"))},
                                       {"dir", {}, true},
                                       {"dir/c.txt", Bytes(Text('c', 2000, "inside"))}});
    std::string archive = folder + "/update.ork";
    ASSERT_EQ(RunOrk(kOrk + " a " + c.firstOptions + " update.ork a.txt b.txt dir", folder).exitCode, 0);
    std::string newer = WriteContent({{"b.txt", Bytes(Text('B', 4000, "new"))},
                                      {"d.txt", Bytes(Text('d', 1000, "added"))}});
    RUN update = RunOrk(kOrk + " a " + c.updateOptions + " '" + archive + "' b.txt d.txt", newer);
    ASSERT_EQ(update.exitCode, 0) << update.err;
    EXPECT_NE(update.out.find(c.summary), std::string::npos) << update.out;
    EXPECT_FALSE(Exists(archive + ".part"));

    RUN list = RunOrk(kOrk + " l " + archive);
    ASSERT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.out.find(std::string("update.ork") + c.form + "\n"), std::string::npos) << list.out;
    EXPECT_NE(ListedLine(list.out, "a.txt").find(c.keptMethod), std::string::npos) << list.out;
    // Replaced members keep their place; added ones follow.
    size_t a = list.out.find(" a.txt\n"), b = list.out.find(" b.txt\n"), d = list.out.find(" d.txt\n");
    EXPECT_TRUE(a < b && b < d && d != std::string::npos) << list.out;
    EXPECT_NE(list.out.find("5 members"), std::string::npos) << list.out;

    std::string out = NewFolder(std::string("update-") + c.name);
    RUN extract = RunOrk(kOrk + " x " + c.readOptions + " " + archive + " -o " + out);
    ASSERT_EQ(extract.exitCode, 0) << extract.err;
    EXPECT_EQ(ReadWhole(out + "/a.txt"), Bytes(Text('a', 5000, "first")));
    EXPECT_EQ(ReadWhole(out + "/b.txt"), Bytes(Text('B', 4000, "new")));
    EXPECT_EQ(ReadWhole(out + "/dir/c.txt"), Bytes(Text('c', 2000, "inside")));
    EXPECT_EQ(ReadWhole(out + "/d.txt"), Bytes(Text('d', 1000, "added")));
}

INSTANTIATE_TEST_SUITE_P(
    Ork, OrkUpdate,
    testing::Values(
        // The kept member still shows -m5 although the update packs with -m0.
        UPDATECASE{"Plain", "-m5", "-m0", "", "", "1 added, 1 replaced, 3 kept (copied as stored)", "m5 "},
        UPDATECASE{"Solid", "-s -m3", "-m1", "", " (solid)", "1 added, 1 replaced, 3 kept (solid: packed again)", "m1 "},
        UPDATECASE{"BecomesSolid", "-m2", "-s", "", " (solid)", "packed again", "m3 "},
        UPDATECASE{"ScrambledAndEncrypted", "--scramble -pkey -m2", "-pkey", "-pkey", " (scrambled)",
                   "copied as stored", "m2 "},
        // One stream, one password: kept members stay encrypted with the one
        // they were read with.
        UPDATECASE{"SolidEncryptedWithEnginePassword", "-s -pmarbloom", "", "", " (solid)", "packed again", "m3 "}),
    [](const testing::TestParamInfo<UPDATECASE>& info) { return info.param.name; });

TEST(OrkUpdate, FreshArchiveReplacesEverything) {
    std::string folder = WriteContent({{"old.txt", Bytes("old")}, {"new.txt", Bytes("new")}});
    ASSERT_EQ(RunOrk(kOrk + " a fresh.ork old.txt", folder).exitCode, 0);
    RUN fresh = RunOrk(kOrk + " a -f fresh.ork new.txt", folder);
    ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
    RUN list = RunOrk(kOrk + " l fresh.ork", folder);
    EXPECT_NE(list.out.find(" new.txt\n"), std::string::npos) << list.out;
    EXPECT_EQ(list.out.find("old.txt"), std::string::npos) << list.out;
}

// An update that cannot be done leaves the old archive byte for byte.
TEST(OrkUpdate, FailureLeavesTheArchiveAsItWas) {
    std::string folder = WriteContent({{"a.txt", Bytes(Text('a', 3000, "a"))}, {"b.txt", Bytes("b")},
                                       {"notes.txt", Bytes("not an archive")}});
    ASSERT_EQ(RunOrk(kOrk + " a -s -pright solid.ork a.txt", folder).exitCode, 0);
    BYTES before = ReadWhole(folder + "/solid.ork");
    RUN wrong = RunOrk(kOrk + " a -pwrong solid.ork b.txt", folder);
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("cannot repack solid.ork: CRC mismatch in a.txt \u2014 wrong password?"),
              std::string::npos) << wrong.err;
    EXPECT_EQ(ReadWhole(folder + "/solid.ork"), before);
    EXPECT_FALSE(Exists(folder + "/solid.ork.part"));

    RUN notArchive = RunOrk(kOrk + " a notes.txt b.txt", folder);
    EXPECT_EQ(notArchive.exitCode, 3);
    EXPECT_EQ(ReadWhole(folder + "/notes.txt"), Bytes("not an archive"));
}

TEST(OrkUpdate, MultiVolumeArchivesAreNotUpdated) {
    std::string fixture = std::string(QUILLON_FIXTURES) + "/rar-real/Rar2.multi.rar";
    if (!Exists(fixture)) GTEST_SKIP() << "no " << fixture;
    std::string folder = WriteContent({{"extra.txt", Bytes("extra")}});
    std::string copy = folder + "/multi.rar";
    BYTES original = ReadWhole(fixture);
    WriteFileAt(copy, original);
    RUN run = RunOrk(kOrk + " a multi.rar extra.txt", folder);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("multi.rar is part of a multi-volume archive, which ork cannot update"),
              std::string::npos) << run.err;
    EXPECT_EQ(ReadWhole(copy), original);
}
}  // namespace

namespace {
// An archive comment written by another archiver is kept through an update.
TEST(OrkUpdate, TheArchiveCommentIsKept) {
    std::string fixture = std::string(QUILLON_FIXTURES) + "/rar-real/rar202-comment-nopsw.rar";
    if (!Exists(fixture)) GTEST_SKIP() << "no " << fixture;
    std::string folder = WriteContent({{"extra.txt", Bytes("extra")}});
    WriteFileAt(folder + "/commented.rar", ReadWhole(fixture));
    ASSERT_EQ(RunOrk(kOrk + " a commented.rar extra.txt", folder).exitCode, 0);
    RUN list = RunOrk(kOrk + " l commented.rar", folder);
    EXPECT_NE(list.out.find("Comment:\n  RARcomment\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("3 members"), std::string::npos) << list.out;
    RUN test = RunOrk(kOrk + " t commented.rar", folder);
    EXPECT_EQ(test.exitCode, 0) << test.err;
}
}  // namespace
