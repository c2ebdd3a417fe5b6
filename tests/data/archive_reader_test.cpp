// The container side of the reader on hand-built archives: recognition of the
// plain and scrambled forms, the block walk, name matching, versions, header
// sizes, solid streams and the limits on what a header may claim.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "data/archive_reader.h"
#include "data/rar_cipher.h"
#include "tests/data/archive_fixture.h"

namespace {

// An archive with the plain marker and no main-header extra, written to a fresh scratch path.
std::string ArchiveOf(const std::vector<RAWMEMBER>& members) {
    RAWARCHIVE archive;
    archive.members = members;
    return WriteTemp("a.rar", Assemble(archive));
}

// A member no reader could decode: if the walk touched its data, the
// extraction would fail.
RAWMEMBER Poison(const std::string& name) {
    // Version 29 lies outside the accepted 13 to 20, the method differs from stored, and the size
    // is far beyond what ten packed bytes could give.
    RAWMEMBER member = Stored(name, Bytes("never read"));
    member.version = 29;
    member.method = 0x35;
    member.unpackedSize = 0x7FFFFFFF;
    return member;
}

TEST(ArchiveReader, FindsTheLastMemberWithoutReadingTheOthers) {
    // Success shows that the walk passed the first two members by their packed sizes alone.
    std::string path = ArchiveOf({Poison("one"), Poison("two"), Stored("three", Bytes("third"))});
    EXTRACTION result = Extract(path, "three");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.bytes, Bytes("third"));
    // The poisoned member fails when asked for, which shows that touching it would have been
    // noticed.
    EXPECT_FALSE(Extract(path, "two").ok);
}

struct NAMECASE {
    const char* stored;
    const char* requested;
    bool found;
};

void PrintTo(const NAMECASE& c, std::ostream* out) {
    *out << c.stored << " ~ " << c.requested;
}

class NameMatching : public testing::TestWithParam<NAMECASE> {};

TEST_P(NameMatching, IgnoresCaseAndSeparators) {
    const NAMECASE& c = GetParam();
    // Each case goes through both a full extraction and MemberNamesMatch directly, so the archive
    // walk and the comparison must agree.
    std::string path = ArchiveOf({Stored(c.stored, Bytes("content"))});
    EXPECT_EQ(Extract(path, c.requested).ok, c.found);
    EXPECT_EQ(MemberNamesMatch(c.stored, c.requested), c.found);
}

// Letters are compared without case. Slash, backslash and an underscore in the stored name count
// as the same separator. The whole name must match: a missing folder, a shorter request and a
// longer one all fail.
INSTANTIATE_TEST_SUITE_P(ArchiveReader, NameMatching,
                         testing::Values(NAMECASE{"DATA\\CITY.3DS", "data/city.3ds", true},
                                         NAMECASE{"data\\city.3ds", "DATA\\CITY.3DS", true},
                                         NAMECASE{"data_city.3ds", "data/city.3ds", true},
                                         NAMECASE{"data/city.3ds", "data\\city.3ds", true},
                                         NAMECASE{"data\\city.3ds", "city.3ds", false},
                                         NAMECASE{"city.3ds", "city.3d", false},
                                         NAMECASE{"city.3ds", "city.3dss", false}),
                         [](const testing::TestParamInfo<NAMECASE>& info) {
                             // Cases are named by index because the stored names hold characters
                             // not allowed in test names.
                             return "Case" + std::to_string(info.index);
                         });

TEST(ArchiveReader, ADuplicateMemberGivesItsFirstOccurrence) {
    // Both names match the request without regard to case; the earlier block wins.
    std::string path = ArchiveOf({Stored("twice", Bytes("first")), Stored("TWICE", Bytes("second"))});
    EXPECT_EQ(Extract(path, "twice").bytes, Bytes("first"));
}

struct VERSIONCASE {
    uint8_t version;
    bool accepted;
};

class VersionNeeded : public testing::TestWithParam<VERSIONCASE> {};

TEST_P(VersionNeeded, MustBe13To20EvenForStoredMembers) {
    // A stored member needs no decoder, yet its version field is still checked.
    RAWMEMBER member = Stored("m", Bytes("stored bytes"));
    member.version = GetParam().version;
    EXPECT_EQ(Extract(ArchiveOf({member}), "m").ok, GetParam().accepted);
}

// Both ends of 13 to 20 are accepted, while 12 and 21, the nearest values outside, are refused.
INSTANTIATE_TEST_SUITE_P(ArchiveReader, VersionNeeded,
                         testing::Values(VERSIONCASE{12, false}, VERSIONCASE{13, true},
                                         VERSIONCASE{15, true}, VERSIONCASE{20, true},
                                         VERSIONCASE{21, false}, VERSIONCASE{29, false}),
                         [](const testing::TestParamInfo<VERSIONCASE>& info) {
                             return "Version" + std::to_string(info.param.version);
                         });

// Scrambled forms: prefix, scramble constant, whether it reads.
struct SCRAMBLECASE {
    const char* name;
    size_t prefixLength;  // the last prefix byte is 0xFA
    bool altMarker;
    bool readable;
};

void PrintTo(const SCRAMBLECASE& c, std::ostream* out) { *out << c.name; }

class Scrambled : public testing::TestWithParam<SCRAMBLECASE> {};

TEST_P(Scrambled, IsRecognisedByItsPrefix) {
    const SCRAMBLECASE& c = GetParam();
    RAWARCHIVE archive;
    archive.altMarker = c.altMarker;
    archive.members = {Stored("m", Bytes("scrambled content"))};
    // Every prefix byte but the last is 'p', so the only 0xFA is the final one and the archive
    // starts right after it.
    BYTES prefix(c.prefixLength, 'p');
    // The guard keeps a zero-length prefix from touching back().
    if (!prefix.empty()) prefix.back() = 0xFA;
    std::string path = WriteTemp("s.ork", Scramble(Assemble(archive), prefix, 0x4D));
    EXTRACTION result = Extract(path, "m");
    EXPECT_EQ(result.ok, c.readable);
    if (c.readable) {
        EXPECT_EQ(result.bytes, Bytes("scrambled content"));
    }
}

// A 256-byte prefix still reads and a 257-byte one does not, which places the limit of the search.
// The alternate marker also reads in scrambled form.
INSTANTIATE_TEST_SUITE_P(
    ArchiveReader, Scrambled,
    testing::Values(SCRAMBLECASE{"OneBytePrefix", 1, false, true},
                    SCRAMBLECASE{"Prefix256", 256, false, true},
                    SCRAMBLECASE{"Prefix257", 257, false, false},
                    SCRAMBLECASE{"AltMarker", 16, true, true}),
    [](const testing::TestParamInfo<SCRAMBLECASE>& info) { return info.param.name; });

TEST(ArchiveReader, ScrambledFormUsesTheEngineSetting) {
    RAWARCHIVE archive;
    archive.members = {Stored("m", Bytes("content"))};
    // Scrambled with 0x21 instead of the 0x4D that Extract sets.
    std::string path = WriteTemp("c.ork", Scramble(Assemble(archive), {'x', 0xFA}, 0x21));
    // The free function ExtractMember takes the constant from this variable. It is unset right
    // after the call, before any ASSERT could return early and leave it set for later tests.
    setenv("QUILLON_SCRAMBLE_CONSTANT", "0x21", 1);
    uint8_t* data = nullptr;
    int32_t count = 0;
    bool ok = ExtractMember("m", path.c_str(), nullptr, &data, &count);
    unsetenv("QUILLON_SCRAMBLE_CONSTANT");
    ASSERT_TRUE(ok);
    EXPECT_EQ(BYTES(data, data + count), Bytes("content"));
    free(data);
    EXPECT_FALSE(Extract(path, "m").ok);  // with the default constant
}

TEST(ArchiveReader, RefusesFilesThatAreNotArchives) {
    BYTES garbage(300, 'g');  // no 0xFA among the first 256 bytes
    BYTES wrongMarker = Assemble(RAWARCHIVE());
    // Changing one marker byte leaves a marker that matches neither known form.
    wrongMarker[3] = '?';
    BYTES shortMain = Assemble(RAWARCHIVE());
    // Keeps the 7 marker bytes and 12 of the 13 main-header bytes.
    shortMain.resize(7 + 12);
    for (const BYTES& bytes : {garbage, wrongMarker, shortMain, BYTES()})
        EXPECT_FALSE(Extract(WriteTemp("bad.rar", bytes), "m").ok);
    // ScratchPath creates nothing, so this file does not exist.
    EXPECT_FALSE(Extract(ScratchPath("no-such-archive.rar"), "m").ok);
}

TEST(ArchiveReader, MainHeaderExtraIsSkipped) {
    RAWARCHIVE archive;
    // The extra bytes are counted in the main header's size, so the reader must skip by that size,
    // not by 13.
    archive.mainExtra = BYTES(40, 0x73);  // e.g. an archive comment
    archive.members = {Stored("m", Bytes("after the comment"))};
    EXPECT_EQ(Extract(WriteTemp("c.rar", Assemble(archive)), "m").bytes, Bytes("after the comment"));
}

TEST(ArchiveReader, DataFollowsTheWholeHeaderEvenWhenItHoldsMoreThanTheName) {
    RAWMEMBER first = Stored("first", Bytes("one"));
    // The header size includes afterName, so the first member's data and the second header are
    // found only by skipping the whole declared size.
    first.afterName = Bytes("EXTRA");  // e.g. extended times or a file comment
    std::string path = ArchiveOf({first, Stored("second", Bytes("two"))});
    EXPECT_EQ(Extract(path, "first").bytes, Bytes("one"));
    EXPECT_EQ(Extract(path, "second").bytes, Bytes("two"));
}

TEST(ArchiveReader, OtherBlocksAreSkippedButASubblockEndsTheWalk) {
    // A block of type 0x7A is passed over by its sizes, while type 0x77 ends the walk. So a,
    // before the subblock, is found, and b, after it, is not.
    RAWMEMBER other = Stored("", Bytes("skip me"));
    other.type = 0x7A;
    RAWMEMBER subblock = Stored("", Bytes("sub"));
    subblock.type = 0x77;
    std::string path = ArchiveOf({other, Stored("a", Bytes("A")), subblock, Stored("b", Bytes("B"))});
    EXPECT_EQ(Extract(path, "a").bytes, Bytes("A"));
    EXPECT_FALSE(Extract(path, "b").ok);
}

TEST(ArchiveReader, AMemberOfSizeZeroExtractsToNothing) {
    EXTRACTION result = Extract(ArchiveOf({Stored("empty", {})}), "empty");
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.bytes.empty());
}

TEST(ArchiveReader, ACrcMismatchFails) {
    RAWMEMBER member = Stored("m", Bytes("content"));
    // Flipping one bit of the stored CRC makes the check against the output fail.
    member.crc ^= 1;
    EXPECT_FALSE(Extract(ArchiveOf({member}), "m").ok);
}

TEST(ArchiveReader, RefusesSizesThePackedDataCannotHold) {
    // Each member claims more than its packed data allows: 4 stored bytes cannot give 5, 100
    // packed bytes may not give 400 MiB, and 600 KiB are refused at 600 MiB by the cap.
    RAWMEMBER storedTooBig = Stored("stored", Bytes("tiny"));
    storedTooBig.unpackedSize = 5;
    RAWMEMBER packedTooBig = Stored("packed", BYTES(100, 0));
    packedTooBig.method = 0x33;
    packedTooBig.unpackedSize = 400u << 20;
    RAWMEMBER beyondCap = packedTooBig;
    beyondCap.name = "cap";
    beyondCap.packed = BYTES(600 * 1024, 0);  // would allow ~1.2 GiB, the cap says no
    beyondCap.unpackedSize = 600u << 20;
    std::string path = ArchiveOf({storedTooBig, packedTooBig, beyondCap});
    for (const char* name : {"stored", "packed", "cap"}) EXPECT_FALSE(Extract(path, name).ok) << name;
}

TEST(ArchiveReader, HeaderWalkEndsOnBadSizes) {
    RAWMEMBER tiny = Stored("x", Bytes("x"));
    RAWARCHIVE archive;
    archive.members = {tiny, Stored("y", Bytes("y"))};
    // Marker and main header take 7 + 13 bytes, so offset 20 is the first member header and +5, +6
    // its size field.
    BYTES bytes = Assemble(archive);
    BYTES headerBelow7 = bytes;
    // Size 6 is below the 7 bytes every header needs. Neither y after it nor x, whose header it
    // is, can be read, so the walk stops instead of guessing.
    headerBelow7[20 + 5] = 6, headerBelow7[20 + 6] = 0;
    EXPECT_FALSE(Extract(WriteTemp("h.rar", headerBelow7), "y").ok);
    EXPECT_FALSE(Extract(WriteTemp("h.rar", headerBelow7), "x").ok);
}

TEST(ArchiveReader, StoredEncryptedMemberDecryptsAPartialLastBlock) {
    BYTES plain = Bytes("87 bytes do not fill whole cipher blocks; the last one is partly padding.....!");
    RAWMEMBER member = Stored("secret", plain);
    // Flag 0x0004 marks the member as encrypted.
    member.flags |= 0x0004;
    // Pads with zeros to a multiple of 16, so 20 bytes would become 32. unpackedSize stays the
    // plain length, so the reader must drop the padding after decrypting.
    member.packed.resize((plain.size() + 15) / 16 * 16, 0);
    RARCIPHER cipher;
    cipher.SetUp("password");
    cipher.Encrypt(member.packed.data(), member.packed.size());
    std::string path = ArchiveOf({member});
    EXTRACTION result = Extract(path, "secret", "password");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.bytes, plain);
    // Passwords are compared with case, so a different capital fails, as does no password at all.
    EXPECT_FALSE(Extract(path, "secret", "Password").ok);
    EXPECT_FALSE(Extract(path, "secret", nullptr).ok);
}

TEST(ArchiveReader, TheFlagDecidesEncryptionNotThePassword) {
    // An unencrypted member reads the same with any password.
    EXPECT_TRUE(Extract(ArchiveOf({Stored("m", Bytes("plain"))}), "m", "password").ok);
}

TEST(ArchiveReader, ARequestLongerThanAnyStoredNameFails) {
    // All 259 characters match; one extra character in the request fails.
    std::string name(259, 'n');
    std::string path = ArchiveOf({Stored(name, Bytes("long"))});
    EXPECT_TRUE(Extract(path, name).ok);
    EXPECT_FALSE(Extract(path, name + "x").ok);
}

}  // namespace
