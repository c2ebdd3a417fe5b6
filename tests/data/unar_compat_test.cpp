// Archives written by ork read bit-exact by an independent reader, Debian's
// unar, in every mode it can check. Skips when unar is not installed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "data/rar_cipher.h"
#include "tests/data/archive_fixture.h"
#include "tests/data/content_set.h"

namespace {

const std::string kOrk = std::string(QUILLON_BIN_DIR) + "/ork";

bool UnarInstalled() { return std::system("command -v unar >/dev/null 2>&1") == 0; }

int Shell(const std::string& commandLine) {
    int status = std::system(commandLine.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct UNARMODE {
    const char* name;
    const char* options;
    const char* password;  // empty: none
};

void PrintTo(const UNARMODE& mode, std::ostream* out) { *out << mode.name; }

void ExpectUnarAgrees(const UNARMODE& mode) {
    std::vector<CONTENTFILE> files = MixedContent();
    std::string source = WriteContent(files);
    std::string tag = mode.name;
    std::string archive = ScratchPath("unar-" + tag + ".rar");
    std::string names;
    for (const CONTENTFILE& file : files)
        if (file.name.find('/') == std::string::npos) names += " " + file.name;
    ASSERT_EQ(Shell("cd '" + source + "' && '" + kOrk + "' a " + mode.options + " '" + archive + "'" +
                    names + " >/dev/null"),
              0);
    std::string target = ScratchPath("unar-out-" + tag);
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

INSTANTIATE_TEST_SUITE_P(
    Ork, UnarReads,
    testing::Values(UNARMODE{"Stored", "-m0", ""}, UNARMODE{"Level1", "-m1", ""},
                    UNARMODE{"Level2", "-m2", ""}, UNARMODE{"Level3", "-m3", ""},
                    UNARMODE{"Level4", "-m4", ""}, UNARMODE{"Level5", "-m5", ""},
                    UNARMODE{"Multimedia", "-m5 -mm", ""}, UNARMODE{"Solid", "-m3 -s", ""},
                    UNARMODE{"SolidMultimedia", "-m5 -s -mm", ""},
                    UNARMODE{"SolidStored", "-m0 -s", ""}),
    [](const testing::TestParamInfo<UNARMODE>& info) { return info.param.name; });

class UnarDecrypts : public testing::TestWithParam<UNARMODE> {};

TEST_P(UnarDecrypts, EveryEncryptedOrkArchive) {
    if (!UnarInstalled()) GTEST_SKIP() << "unar is not installed";
    if (!kInitialSubstitutionIsGenuine)
        GTEST_SKIP() << "the cipher's initial substitution table is a stand-in";
    ExpectUnarAgrees(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Ork, UnarDecrypts,
    testing::Values(UNARMODE{"Stored", "-m0 -psecret", "secret"},
                    UNARMODE{"Packed", "-m3 -psecret", "secret"},
                    UNARMODE{"SolidMultimedia", "-m5 -s -mm -p'sixteen chars!!!'", "sixteen chars!!!"}),
    [](const testing::TestParamInfo<UNARMODE>& info) { return info.param.name; });

}  // namespace
