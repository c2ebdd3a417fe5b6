// The demo's set-up on the default content (build/bin/vexdata.ork, made by the
// content target): the archive is solid, and its members are stored in the
// order the effects load them, so the set-up decodes it once from the start
// instead of once per member.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "data/archive_reader.h"
#include "demo/setup.h"
#include "tests/demo/demo_player.h"

namespace {

class DefaultContent : public DemoTest {};

TEST_F(DefaultContent, TheSetUpReadsTheArchiveInOnePass) {
    const std::string archive = std::string(QUILLON_BIN_DIR) + "/vexdata.ork";
    if (access(archive.c_str(), R_OK) != 0)
        GTEST_SKIP() << "the default content has not been generated";
    // The archive without the music, which would play on into later tests.
    std::string folder = testing::TempDir() + "quillon-default-" + std::to_string(getpid());
    mkdir(folder.c_str(), 0755);
    unlink((folder + "/vexdata.ork").c_str());
    ASSERT_EQ(symlink(archive.c_str(), (folder + "/vexdata.ork").c_str()), 0);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    int64_t walks = TheArchiveReader().WalksFromTheStart();
    SetupDemo();
    EXPECT_EQ(g_Engine->m_EntryCount, 11);
    EXPECT_EQ(TheArchiveReader().WalksFromTheStart() - walks, 1)
        << "a member is stored before one the effects load earlier";
    unlink((folder + "/vexdata.ork").c_str());
    rmdir(folder.c_str());
}

}  // namespace
