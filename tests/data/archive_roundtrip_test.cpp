// Archives written by the tool's encoder and read back by the engine's reader:
// every mode, every kind of content, every member bit-exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "data/archive_reader.h"
#include "tests/data/archive_fixture.h"
#include "tests/data/content_set.h"
#include "tools/ork/archive_writer.h"
#include "tools/ork/rar_pack.h"

namespace {

struct MODE {
    const char* name;
    int level;
    MULTIMEDIA multimedia;
    bool solid;
    const char* password;
    bool scramble;
};

void PrintTo(const MODE& mode, std::ostream* out) { *out << mode.name; }

std::string StoredName(const std::string& name) {
    std::string stored = name;
    for (char& c : stored)
        if (c == '/') c = '\\';
    return stored;
}

std::string Build(const MODE& mode, const std::vector<CONTENTFILE>& files) {
    std::string folder = WriteContent(files);
    std::vector<ARCHIVEMEMBER> members;
    for (const CONTENTFILE& file : files) {
        ARCHIVEMEMBER member;
        member.name = StoredName(file.name);
        member.directory = file.directory;
        if (!file.directory) member.sourcePath = folder + "/" + file.name;
        member.dosTime = (46u << 25) | (12u << 21) | (16u << 16);
        members.push_back(member);
    }
    WRITEOPTIONS options;
    options.level = mode.level;
    options.multimedia = mode.multimedia;
    options.solid = mode.solid;
    options.password = mode.password;
    options.scramble = mode.scramble;
    options.scrambleConstant = 0x4D;
    std::string path = ScratchPath(std::string("roundtrip-") + mode.name + ".rar");
    std::string error;
    EXPECT_TRUE(WriteArchive(path, members, options, &error)) << error;
    return path;
}

std::map<std::string, MEMBERHEADER> Listing(const std::string& path) {
    std::map<std::string, MEMBERHEADER> members;
    ARCHIVEINFO info;
    TheArchiveReader().SetScrambleConstant(0x4D);
    TheArchiveReader().List(path.c_str(), &info,
                            [&](const MEMBERHEADER& header) { members[header.name] = header; });
    return members;
}

class RoundTrip : public testing::TestWithParam<MODE> {};

TEST_P(RoundTrip, EveryMemberReadsBackBitExact) {
    const MODE& mode = GetParam();
    std::vector<CONTENTFILE> files = MixedContent();
    std::string path = Build(mode, files);
    const char* password = mode.password[0] ? mode.password : nullptr;
    // Backwards, so that solid archives decode their earlier members unseen.
    for (auto file = files.rbegin(); file != files.rend(); ++file) {
        if (file->directory) continue;
        EXTRACTION result = Extract(path, file->name, password);
        ASSERT_TRUE(result.ok) << file->name;
        EXPECT_EQ(result.bytes, file->bytes) << file->name;
    }
    // The tool's walk sees every member once and checks each. A solid archive
    // lists the members without data first, so none interrupts the stream.
    std::map<std::string, const CONTENTFILE*> byName;
    for (const CONTENTFILE& file : files) byName[StoredName(file.name)] = &file;
    TheArchiveReader().SetScrambleConstant(0x4D);
    size_t visited = 0;
    bool dataSeen = false;
    TheArchiveReader().ExtractEach(path.c_str(), password,
        [&](const MEMBERHEADER& header, const uint8_t* data, int32_t count, MEMBERRESULT result) {
            visited++;
            ASSERT_TRUE(byName.count(header.name)) << header.name;
            const CONTENTFILE& file = *byName[header.name];
            EXPECT_EQ(result, MEMBERRESULT::OK) << file.name;
            EXPECT_EQ(header.IsDirectory(), file.directory);
            if (!file.directory) {
                EXPECT_EQ(BYTES(data, data + count), file.bytes) << file.name;
            }
            if (mode.solid && header.unpackedSize == 0) {
                EXPECT_FALSE(dataSeen) << file.name << " interrupts the solid stream";
            }
            dataSeen = dataSeen || header.unpackedSize > 0;
        });
    EXPECT_EQ(visited, files.size());
}

// What a walk that only checks the bytes reports for each member: the result,
// and the count with no data.
std::map<std::string, MEMBERRESULT> WalkResults(const std::string& path, const char* password, MEMBERBYTES bytes) {
    std::map<std::string, MEMBERRESULT> results;
    TheArchiveReader().SetScrambleConstant(0x4D);
    TheArchiveReader().ExtractEach(
        path.c_str(), password, [](const MEMBERHEADER&) { return true; },
        [&](const MEMBERHEADER& header, const uint8_t* data, int32_t count, MEMBERRESULT result) {
            results[header.name] = result;
            if (bytes == MEMBERBYTES::CHECKED) {
                EXPECT_EQ(data, nullptr) << header.name;
                EXPECT_EQ(count, result == MEMBERRESULT::OK && !header.IsDirectory() ? (int32_t)header.unpackedSize : 0)
                    << header.name;
            }
        },
        bytes);
    return results;
}

// A walk that checks the bytes without keeping them (a test of the archive)
// passes what a walk that keeps them passes, and fails what it fails: here
// every member, then the same archive with one byte of each member's packed
// data changed.
TEST_P(RoundTrip, CheckingWithoutKeepingAgreesWithKeeping) {
    const MODE& mode = GetParam();
    std::vector<CONTENTFILE> files = MixedContent();
    std::string path = Build(mode, files);
    const char* password = mode.password[0] ? mode.password : nullptr;
    std::map<std::string, MEMBERRESULT> checked = WalkResults(path, password, MEMBERBYTES::CHECKED);
    EXPECT_EQ(checked.size(), files.size());
    for (const auto& [name, result] : checked) EXPECT_EQ(result, MEMBERRESULT::OK) << name;

    // Only members of some size are damaged: the packed bytes of a tiny member
    // in a solid archive may carry nothing it needs.
    BYTES damaged = ReadWhole(path);
    std::vector<std::string> changed;
    for (const auto& [name, header] : Listing(path)) {
        if (header.unpackedSize < 1000) continue;
        damaged[(size_t)(header.blockStart + header.headerSize + header.packedSize / 2)] ^= 0x20;
        changed.push_back(name);
    }
    std::string damagedPath = WriteTemp(std::string("damaged-") + mode.name + ".rar", damaged);
    std::map<std::string, MEMBERRESULT> kept = WalkResults(damagedPath, password, MEMBERBYTES::KEPT);
    checked = WalkResults(damagedPath, password, MEMBERBYTES::CHECKED);
    EXPECT_EQ(checked, kept);
    for (const std::string& name : changed) EXPECT_EQ(checked[name], MEMBERRESULT::CRC_MISMATCH) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Ork, RoundTrip,
    testing::Values(MODE{"Stored", 0, MULTIMEDIA::NEVER, false, "", false},
                    MODE{"Level1", 1, MULTIMEDIA::NEVER, false, "", false},
                    MODE{"Level2", 2, MULTIMEDIA::NEVER, false, "", false},
                    MODE{"Level3", 3, MULTIMEDIA::NEVER, false, "", false},
                    MODE{"Level4", 4, MULTIMEDIA::NEVER, false, "", false},
                    MODE{"Level5", 5, MULTIMEDIA::NEVER, false, "", false},
                    MODE{"Multimedia", 5, MULTIMEDIA::ALWAYS, false, "", false},
                    MODE{"Automatic", 3, MULTIMEDIA::AUTO, false, "", false},
                    MODE{"SolidAutomatic", 5, MULTIMEDIA::AUTO, true, "", false},
                    MODE{"Solid", 3, MULTIMEDIA::NEVER, true, "", false},
                    MODE{"SolidMultimedia", 5, MULTIMEDIA::ALWAYS, true, "", false},
                    MODE{"SolidStored", 0, MULTIMEDIA::NEVER, true, "", false},
                    MODE{"Encrypted", 3, MULTIMEDIA::NEVER, false, "marbloom", false},
                    MODE{"EncryptedStored", 0, MULTIMEDIA::NEVER, false, "x", false},
                    MODE{"SolidEncrypted", 2, MULTIMEDIA::ALWAYS, true, "a password of 17c", false},
                    MODE{"Scrambled", 3, MULTIMEDIA::NEVER, false, "", true},
                    MODE{"Everything", 5, MULTIMEDIA::ALWAYS, true, "sixteen chars!!!", true}),
    [](const testing::TestParamInfo<MODE>& info) { return info.param.name; });

TEST(Ork, SolidMembersReferBackIntoEarlierOnes) {
    std::string path = Build(MODE{"BackReference", 3, MULTIMEDIA::NEVER, true, "", false}, MixedContent());
    std::map<std::string, MEMBERHEADER> members = Listing(path);
    EXPECT_GT(members["text.txt"].packedSize, 1000u);
    EXPECT_LT(members["text-again.txt"].packedSize, 64u);
    EXPECT_TRUE(members["text-again.txt"].ContinuesSolid());
}

// By default each member gets multimedia mode when a sample of it packs smaller
// so: sound and raw pictures do, text does not. -mm forces it on every member.
TEST(Ork, MultimediaModeIsChosenPerMemberUnlessForced) {
    std::map<std::string, MEMBERHEADER> plain = Listing(Build(MODE{"Plain", 5, MULTIMEDIA::NEVER, false, "", false}, MixedContent()));
    std::map<std::string, MEMBERHEADER> chosen = Listing(Build(MODE{"Chosen", 5, MULTIMEDIA::AUTO, false, "", false}, MixedContent()));
    std::map<std::string, MEMBERHEADER> forced = Listing(Build(MODE{"Forced", 5, MULTIMEDIA::ALWAYS, false, "", false}, MixedContent()));
    for (const char* name : {"scenes\\stereo.pcm", "scenes\\picture.rgb"}) {
        EXPECT_LT(chosen[name].packedSize * 10, plain[name].packedSize * 8) << name;
        EXPECT_EQ(chosen[name].packedSize, forced[name].packedSize) << name;
    }
    EXPECT_EQ(chosen["text.txt"].packedSize, plain["text.txt"].packedSize);
    EXPECT_GT(forced["text.txt"].packedSize, plain["text.txt"].packedSize);
}

// Members of a large plain archive are packed side by side on several threads;
// the archive is the same every time, and each member is packed exactly as it
// is alone.
TEST(Ork, MembersPackedSideBySideComeOutAsPackedAlone) {
    std::vector<CONTENTFILE> files = MixedContent();
    BYTES big = Bytes(std::string(200, 'x'));
    for (uint32_t i = 0; big.size() < 700000; i++) big.push_back((uint8_t)("abcdefgh"[(i * 2654435761u) >> 29] + (i % 97 == 0)));
    files.push_back({"big.bin", big});
    files.push_back({"big-text.txt", BYTES(files[0].bytes.begin(), files[0].bytes.end())});
    MODE mode{"SideBySide", 3, MULTIMEDIA::AUTO, false, "", false};
    std::string first = Build(mode, files);
    BYTES firstBytes = ReadWhole(first);
    mode.name = "SideBySideAgain";
    EXPECT_EQ(ReadWhole(Build(mode, files)), firstBytes);
    std::map<std::string, MEMBERHEADER> together = Listing(first);
    for (const CONTENTFILE& file : files) {
        if (file.directory) continue;
        MODE alone{"Alone", 3, MULTIMEDIA::AUTO, false, "", false};
        CONTENTFILE flat = file;
        std::replace(flat.name.begin(), flat.name.end(), '/', '_');
        std::map<std::string, MEMBERHEADER> single = Listing(Build(alone, {flat}));
        ASSERT_EQ(single.size(), 1u);
        const MEMBERHEADER& member = single.begin()->second;
        EXPECT_EQ(together[StoredName(file.name)].packedSize, member.packedSize) << file.name;
        EXPECT_EQ(together[StoredName(file.name)].crc, member.crc) << file.name;
        EXPECT_EQ(together[StoredName(file.name)].method, member.method) << file.name;
    }
}

TEST(Ork, IncompressibleMembersAreStoredOutsideSolidArchives) {
    std::map<std::string, MEMBERHEADER> members = Listing(Build(MODE{"Noise", 5, MULTIMEDIA::NEVER, false, "", false}, MixedContent()));
    EXPECT_TRUE(members["scenes\\noise.bin"].IsStored());
    EXPECT_FALSE(members["text.txt"].IsStored());
}

// A directory entry inside a solid stream, written by another archiver with a
// compression method and no data, must not disturb the stream around it.
TEST(Ork, ADirectoryEntryDoesNotBreakASolidStream) {
    BYTES text = Bytes(std::string(3000, 'q') + "between the members of a solid stream");
    BYTES stream = text;
    stream.insert(stream.end(), text.rbegin(), text.rend());
    RARPACKER packer;
    packer.Begin(stream.data(), (uint32_t)stream.size());
    PACKOPTIONS options;
    RAWMEMBER first = Packed("first", packer.PackMember(0, (uint32_t)text.size(), false, options), text);
    RAWMEMBER second = Packed("second", packer.PackMember((uint32_t)text.size(), (uint32_t)stream.size(), true, options),
                              BYTES(text.rbegin(), text.rend()));
    second.flags |= 0x0010;
    // As other archivers write it: not flagged as continuing the stream, so a
    // reader that decoded it would start the stream afresh.
    RAWMEMBER folder;
    folder.name = "folder";
    folder.flags = 0x80E0;
    folder.method = 0x35;
    RAWARCHIVE archive;
    archive.mainFlags = 0x0008;
    archive.members = {first, folder, second};
    EXTRACTION result = Extract(WriteTemp("solid-folder.rar", Assemble(archive)), "second");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.bytes, BYTES(text.rbegin(), text.rend()));
}

TEST(Ork, AWrongPasswordFailsEveryEncryptedMember) {
    std::string path = Build(MODE{"WrongPassword", 3, MULTIMEDIA::NEVER, false, "right", false}, MixedContent());
    EXPECT_TRUE(Extract(path, "text.txt", "right").ok);
    EXPECT_FALSE(Extract(path, "text.txt", "wrong").ok);
    EXPECT_FALSE(Extract(path, "text.txt", "").ok);
    EXPECT_FALSE(Extract(path, "zeros.bin", "Right").ok);
}

}  // namespace
