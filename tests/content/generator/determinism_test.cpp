// The generator makes the same bytes every time: scenes with their textures,
// and the archive packed from them (its member times are fixed).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "tools/content/content_set.h"
#include "tools/content/scenes/city.h"
#include "tools/content/scenes/city2.h"
#include "tools/content/scenes/sampler.h"

namespace {
// Checks the counts first with ASSERT so the pairwise loop never indexes past the shorter list. It
// then compares names and bytes at each position, so the same members in a different order still
// fail. A byte mismatch reports only the member's name.
void ExpectSameMembers(const CONTENTSET& a, const CONTENTSET& b) {
    ASSERT_EQ(a.Members().size(), b.Members().size());
    for (size_t i = 0; i < a.Members().size(); ++i) {
        EXPECT_EQ(a.Members()[i].name, b.Members()[i].name);
        EXPECT_TRUE(a.Members()[i].bytes == b.Members()[i].bytes) << a.Members()[i].name;
    }
}

// Each part is built twice into fresh sets. Any state a build kept between calls would show up as
// a difference here.
TEST(Determinism, ScenesComeOutTheSameTwice) {
    const struct {
        const char* name;
        void (*build)(CONTENTSET*);
    } parts[] = {{"sampler", BuildSampler}, {"city", BuildCity}, {"city2", BuildCity2}};
    for (const auto& part : parts) {
        SCOPED_TRACE(part.name);
        CONTENTSET first, second;
        part.build(&first);
        part.build(&second);
        ExpectSameMembers(first, second);
    }
}

// Returns an empty vector when the file cannot be opened. The test below treats that as a failure
// through its check that the first file is not empty.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return bytes;
    int c;
    while ((c = fgetc(file)) != EOF) bytes.push_back((uint8_t)c);
    fclose(file);
    return bytes;
}

TEST(Determinism, TheArchiveComesOutTheSameTwice) {
    CONTENTSET set;
    BuildSampler(&set);
    // mkdtemp fills in the XXXXXX inside folder itself, so folder holds the real directory path
    // afterwards.
    char folder[] = "/tmp/quillon-determinism-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string a = std::string(folder) + "/a.ork", b = std::string(folder) + "/b.ork", error;
    ASSERT_TRUE(PackArchive(set, a, PACKOPTIONS(), &error)) << error;
    ASSERT_TRUE(PackArchive(set, b, PACKOPTIONS(), &error)) << error;
    std::vector<uint8_t> first = ReadFile(a), second = ReadFile(b);
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(first == second);
    // Both files are removed before the folder because rmdir only removes an empty directory. None
    // of this cleanup runs if an ASSERT above has already returned.
    unlink(a.c_str());
    unlink(b.c_str());
    rmdir(folder);
}
}  // namespace
