// Damaged archives: truncated anywhere, single bits flipped anywhere, packed data
// that is pure noise. Every extraction either fails or returns the member's
// true bytes; none reads or writes out of bounds (the sanitizer build checks).
#include <gtest/gtest.h>

#include "data/crc32.h"
#include "tests/data/archive_fixture.h"
#include "tests/data/content_set.h"
#include "tools/ork/archive_writer.h"

namespace {

struct SMALLMEMBER {
    std::string name;
    BYTES bytes;
};

std::vector<SMALLMEMBER> SmallContent() {
    BYTES stereo;
    for (int i = 0; i < 300; i++) {
        stereo.push_back((uint8_t)(i * 3));
        stereo.push_back((uint8_t)(200 - i));
    }
    std::string words;
    for (int i = 0; i < 40; i++) words += "tiles " + std::to_string(i * i) + " ";
    return {{"stored.txt", Bytes("a stored member, too short to pack")},
            {"words.txt", Bytes(words)},
            {"stereo.pcm", stereo},
            {"last.txt", Bytes(words.substr(40) + "and the end")}};
}

BYTES SmallArchive(bool solid, const char* password) {
    std::vector<CONTENTFILE> files;
    for (const SMALLMEMBER& m : SmallContent()) files.push_back({m.name, m.bytes});
    WRITEOPTIONS options;
    options.level = 3;
    options.multimedia = MULTIMEDIA::ALWAYS;
    options.solid = solid;
    options.password = password;
    return ReadWhole(PackContent(files, options, ScratchPath("small.rar")));
}

// Every member of the damaged archive fails or comes out whole and right.
void ExpectFailOrTruth(const BYTES& damaged, const char* password, const std::string& what) {
    std::string path = WriteTemp("damaged.rar", damaged);
    for (const SMALLMEMBER& m : SmallContent()) {
        EXTRACTION result = Extract(path, m.name, password);
        if (result.ok) {
            EXPECT_EQ(result.bytes, m.bytes) << what << " " << m.name;
        }
    }
    remove(path.c_str());
}

struct DAMAGECASE {
    const char* name;
    bool solid;
    const char* password;
};

void PrintTo(const DAMAGECASE& c, std::ostream* out) { *out << c.name; }

class Damaged : public testing::TestWithParam<DAMAGECASE> {};

TEST_P(Damaged, TruncatedAnywhereFailsOrReadsTrue) {
    BYTES archive = SmallArchive(GetParam().solid, GetParam().password);
    for (size_t length = 0; length < archive.size(); length++)
        ExpectFailOrTruth(BYTES(archive.begin(), archive.begin() + length), GetParam().password,
                          "cut at " + std::to_string(length));
}

TEST_P(Damaged, AFlippedBitAnywhereFailsOrReadsTrue) {
    BYTES archive = SmallArchive(GetParam().solid, GetParam().password);
    for (size_t at = 0; at < archive.size(); at++)
        for (uint8_t bit : {0x01, 0x10, 0x80}) {
            BYTES damaged = archive;
            damaged[at] ^= bit;
            ExpectFailOrTruth(damaged, GetParam().password,
                              "bit " + std::to_string(bit) + " at " + std::to_string(at));
        }
}

INSTANTIATE_TEST_SUITE_P(Archive, Damaged,
                         testing::Values(DAMAGECASE{"Plain", false, ""}, DAMAGECASE{"Solid", true, ""},
                                         DAMAGECASE{"Encrypted", false, "pw"}),
                         [](const testing::TestParamInfo<DAMAGECASE>& info) { return info.param.name; });

TEST(Damaged, NoiseAsPackedDataNeverPasses) {
    uint32_t seed = 99;
    auto next = [&seed]() { return (seed = seed * 1664525u + 1013904223u) >> 24; };
    for (int round = 0; round < 400; round++) {
        BYTES noise(1 + next() * 3 + (next() & 3) * 300);
        for (uint8_t& b : noise) b = (uint8_t)next();
        if (round % 2) noise[0] = (uint8_t)((noise[0] & 0x3F) | 0x80);  // multimedia tables
        BYTES claimed(next() * 20);
        RAWMEMBER member = Packed("noise", noise, claimed);
        member.crc ^= 0x5A5A5A5A;  // whatever the noise decodes to, it is not this
        RAWARCHIVE archive;
        archive.members = {member};
        EXPECT_FALSE(Extract(WriteTemp("noise.rar", Assemble(archive)), "noise").ok) << round;
    }
}

TEST(Damaged, ALengthRepeatBeforeAnyLengthIsHarmless) {
    // Bit-length table: only symbol 16 (repeat the previous length) has a code,
    // so the very first table entry repeats a length that does not exist.
    STREAM stream;
    stream.Bits(0, 2);
    for (int s = 0; s < 19; s++) stream.Bits(s == 16 ? 1 : 0, 4);
    for (int i = 0; i < 400; i++) stream.Bits(0, 3);
    RAWMEMBER member = Packed("m", stream.Finish(), Bytes("anything"));
    RAWARCHIVE archive;
    archive.members = {member};
    EXPECT_FALSE(Extract(WriteTemp("repeat.rar", Assemble(archive)), "m").ok);
}

}  // namespace
