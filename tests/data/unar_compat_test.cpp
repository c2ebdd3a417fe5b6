// Archives written by ork read bit-exact by an independent reader, Debian's
// unar, in every mode it can check. Skips when unar is not installed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <tuple>

#include "tests/data/archive_fixture.h"
#include "tests/data/content_set.h"

namespace {

// Path of the ork binary, built from the QUILLON_BIN_DIR macro.
const std::string kOrk = std::string(QUILLON_BIN_DIR) + "/ork";

bool UnarInstalled() { return std::system("command -v unar >/dev/null 2>&1") == 0; }

// Returns the command's exit status, or -1 when the shell did not exit normally.
int Shell(const std::string& commandLine) {
    int status = std::system(commandLine.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct UNARMODE {
    const char* name;
    const char* options;
    // Passed to unar with -p only when non-empty.
    const char* password;  // empty: none
};

void PrintTo(const UNARMODE& mode, std::ostream* out) { *out << mode.name; }

// Writes MixedContent to a folder, packs it with ork using the mode's options, unpacks it with
// unar, and compares every non-directory file byte for byte. Names containing '/' are left out of
// ork's command line, yet those files are still compared under the target.
void ExpectUnarAgrees(const UNARMODE& mode) {
    std::vector<CONTENTFILE> files = MixedContent();
    std::string source = WriteContent(files);
    std::string tag = mode.name;
    std::string archive = ScratchPath("unar-" + tag + ".rar");
    std::string names;
    for (const CONTENTFILE& file : files)
        if (file.name.find('/') == std::string::npos) names += " " + file.name;
    // The command changes into the source folder first, so the names passed on the command line
    // are relative to it.
    ASSERT_EQ(Shell("cd '" + source + "' && '" + kOrk + "' a " + mode.options + " '" + archive + "'" +
                    names + " >/dev/null"),
              0);
    std::string target = ScratchPath("unar-out-" + tag);
    // For example, a password "abc" adds " -p 'abc'" to unar's command line; an empty one adds
    // nothing.
    std::string password = mode.password[0] ? std::string(" -p '") + mode.password + "'" : "";
    int unar = Shell("unar -q -f -D" + password + " -o '" + target + "' '" + archive + "' >/dev/null 2>&1");
    EXPECT_EQ(unar, 0);
    for (const CONTENTFILE& file : files) {
        if (file.directory) continue;
        EXPECT_EQ(ReadWhole(target + "/" + file.name), file.bytes) << mode.name << ": " << file.name;
    }
}

class UnarReads : public testing::TestWithParam<UNARMODE> {};

TEST_P(UnarReads, EveryOrkArchiveBitExact) {
    if (!UnarInstalled()) GTEST_SKIP() << "unar is not installed";
    ExpectUnarAgrees(GetParam());
}

// Each mode's name becomes the test name and the tag of its scratch archive and output folder, so
// no two modes share files.
INSTANTIATE_TEST_SUITE_P(
    Ork, UnarReads,
    testing::Values(UNARMODE{"Stored", "-m0", ""}, UNARMODE{"Level1", "-m1", ""},
                    UNARMODE{"Level2", "-m2", ""}, UNARMODE{"Level3", "-m3", ""},
                    UNARMODE{"Level4", "-m4", ""}, UNARMODE{"Level5", "-m5", ""},
                    UNARMODE{"Multimedia", "-m5 -mm", ""}, UNARMODE{"Solid", "-m3 -s", ""},
                    UNARMODE{"SolidMultimedia", "-m5 -s -mm", ""},
                    UNARMODE{"SolidStored", "-m0 -s", ""}),
    [](const testing::TestParamInfo<UNARMODE>& info) { return info.param.name; });

// Every mode, encrypted, with passwords of one character (paired with the
// terminator), sixteen (one key block), seventeen (a second block) and 127.
struct ENCRYPTEDMODE {
    const char* name;
    const char* options;
};

void PrintTo(const ENCRYPTEDMODE& mode, std::ostream* out) { *out << mode.name; }

// These are the plain modes again, without SolidStored, and each is paired with every password
// length below.
const ENCRYPTEDMODE kEncryptedModes[] = {
    {"Stored", "-m0"},         {"Level1", "-m1"},          {"Level2", "-m2"},
    {"Level3", "-m3"},         {"Level4", "-m4"},          {"Level5", "-m5"},
    {"Solid", "-m3 -s"},       {"Multimedia", "-m5 -mm"},  {"SolidMultimedia", "-m5 -s -mm"},
};

// Character i is 'a' + (i*7)%26. For example, length 3 gives "aho", from offsets 0, 7 and 14. The
// result is only lowercase letters, so it needs no quoting in the shell.
std::string PasswordOfLength(size_t length) {
    std::string password;
    for (size_t i = 0; i < length; i++) password += (char)('a' + (i * 7) % 26);
    return password;
}

class UnarDecrypts : public testing::TestWithParam<std::tuple<ENCRYPTEDMODE, size_t>> {};

TEST_P(UnarDecrypts, EveryEncryptedOrkArchive) {
    if (!UnarInstalled()) GTEST_SKIP() << "unar is not installed";
    const auto& [mode, length] = GetParam();
    std::string password = PasswordOfLength(length);
    // name and options must outlive ExpectUnarAgrees, because the UNARMODE below holds only their
    // c_str pointers.
    std::string name = std::string(mode.name) + "Password" + std::to_string(length);
    std::string options = std::string(mode.options) + " -p" + password;
    ExpectUnarAgrees(UNARMODE{name.c_str(), options.c_str(), password.c_str()});
}

// The combination gives nine modes times four lengths, thirty-six cases in all.
INSTANTIATE_TEST_SUITE_P(
    Ork, UnarDecrypts,
    testing::Combine(testing::ValuesIn(kEncryptedModes), testing::Values(1, 16, 17, 127)),
    [](const testing::TestParamInfo<std::tuple<ENCRYPTEDMODE, size_t>>& info) {
        // For example, the Solid mode with length 17 is named "SolidPassword17".
        return std::string(std::get<0>(info.param).name) + "Password" +
               std::to_string(std::get<1>(info.param));
    });

}  // namespace

// An archive ork has updated (members copied as stored beside new ones, or a
// solid archive packed again, and a replaced member) reads bit-exact in unar.
TEST(UnarReadsUpdated, PlainAndSolidArchives) {
    if (!UnarInstalled()) GTEST_SKIP() << "unar is not installed";
    std::vector<CONTENTFILE> files = MixedContent();
    std::string source = WriteContent(files);
    std::vector<std::string> top;
    for (const CONTENTFILE& file : files)
        if (file.name.find('/') == std::string::npos) top.push_back(file.name);
    ASSERT_GE(top.size(), 3u);
    // The first pass uses -m5 and is named plain; the second uses -s and is named solid.
    // options[1] tells the two apart.
    for (const char* options : {"-m5", "-s"}) {
        std::string tag = options[1] == 's' ? "solid" : "plain";
        std::string archive = ScratchPath("unar-updated-" + tag + ".rar");
        std::string first, second = " " + top[0];  // the first name again: a replacement
        // For example, with five top-level names, first is " n0 n1" and second is " n0 n2 n3 n4".
        // So n0 is added again by the second command.
        for (size_t i = 0; i < top.size(); i++) (i < top.size() / 2 ? first : second) += " " + top[i];
        std::string ork = "cd '" + source + "' && '" + kOrk + "' a ";
        ASSERT_EQ(Shell(ork + options + " '" + archive + "'" + first + " >/dev/null"), 0);
        // The second command always uses -m1 without -s, whatever the first command used.
        ASSERT_EQ(Shell(ork + "-m1 '" + archive + "'" + second + " >/dev/null"), 0);
        std::string target = ScratchPath("unar-updated-out-" + tag);
        // Both ork commands wrote to the same archive before unar extracts it here.
        EXPECT_EQ(Shell("unar -q -f -D -o '" + target + "' '" + archive + "' >/dev/null 2>&1"), 0);
        for (const CONTENTFILE& file : files) {
            if (file.directory) continue;
            EXPECT_EQ(ReadWhole(target + "/" + file.name), file.bytes) << tag << ": " << file.name;
        }
    }
}
