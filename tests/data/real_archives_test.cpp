// Real archives made by other archivers (the shared fixtures, with the member
// facts of their MANIFEST.tsv): every version-2.0 member extracts bit-exact;
// members the reader cannot handle fail cleanly.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "data/archive_reader.h"
#include "data/crc32.h"
#include "data/rar_cipher.h"
#include "tests/data/archive_fixture.h"

namespace {

struct MANIFESTROW {
    std::string file, member, password, split;
    uint32_t unpacked = 0, crc = 0;
    int version = 0, method = 0;
    bool encrypted = false, directory = false;
};

// Every fixture archive and MANIFEST.tsv are read from this folder, built from the
// QUILLON_FIXTURES macro.
const std::string kFolder = std::string(QUILLON_FIXTURES) + "/rar-real/";

// Parses MANIFEST.tsv as tab-separated cells, one member per line. Cells 2, 6 and 8 are never
// read. A missing file yields no rows, which makes SetUp skip. A non-numeric cell in a numeric
// column makes stoi or stoul throw.
std::vector<MANIFESTROW> ReadManifest() {
    std::vector<MANIFESTROW> rows;
    std::ifstream in(kFolder + "MANIFEST.tsv");
    std::string line;
    std::getline(in, line);  // column names
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream cellStream(line);
        std::string cell;
        while (std::getline(cellStream, cell, '\t')) cells.push_back(cell);
        // Lines with fewer than twelve cells are dropped silently, so a short or blank line adds
        // no row.
        if (cells.size() < 12) continue;
        MANIFESTROW row;
        row.file = cells[0];
        row.member = cells[1];
        row.unpacked = (uint32_t)std::stoul(cells[3]);
        row.version = std::stoi(cells[4]);
        // Method and CRC are hexadecimal. For example, the text "30" becomes 0x30, the value
        // Version15Packed compares against.
        row.method = std::stoi(cells[5], nullptr, 16);
        row.encrypted = cells[7] == "1";
        row.split = cells[9];
        row.directory = cells[10] == "1";
        row.crc = (uint32_t)std::stoul(cells[11], nullptr, 16);
        // The password column is optional; a row without it gets an empty password.
        row.password = cells.size() > 12 ? cells[12] : "";
        rows.push_back(row);
    }
    return rows;
}

// Only split "00" counts as a complete member; every other value is treated as a part the reader
// cannot finish.
bool Complete(const MANIFESTROW& row) { return row.split == "00"; }
// Version 15 with method 0x30 and no encryption gives false, so such a member is expected to
// extract. Version 15 with method 0x33, or with encryption, gives true.
bool Version15Packed(const MANIFESTROW& row) {
    return row.version < 20 && (row.method != 0x30 || row.encrypted);
}

// Records what ExtractEach reported for one member. The CRC is taken over the delivered bytes and
// is 0 when no data pointer came.
struct OUTCOME {
    MEMBERHEADER header;
    MEMBERRESULT result;
    uint32_t size;
    uint32_t crc;
};

// Every member of every fixture archive, with its manifest row, in order.
class RealArchives : public testing::Test {
protected:
    // Extracts each archive once, then pairs each manifest row with the outcome at the same
    // position in that archive. This relies on the manifest listing members in the order the
    // reader reports them.
    void SetUp() override {
        rows_ = ReadManifest();
        if (rows_.empty()) GTEST_SKIP() << "no fixtures at " << kFolder;
        std::map<std::string, std::vector<OUTCOME>> outcomes;
        for (const MANIFESTROW& row : rows_) {
            // Each archive is extracted once, using the password of its first manifest row for all
            // of its members.
            if (outcomes.count(row.file)) continue;
            std::vector<OUTCOME>& list = outcomes[row.file];
            WALKEND end = TheArchiveReader().ExtractEach(
                (kFolder + row.file).c_str(), row.password.c_str(),
                [&](const MEMBERHEADER& header, const uint8_t* data, int32_t count, MEMBERRESULT result) {
                    list.push_back({header, result, (uint32_t)count, data ? Crc32(data, (size_t)count) : 0});
                });
            // Only NOT_AN_ARCHIVE fails here; any other way a walk ends is left to the per-member
            // checks.
            EXPECT_NE(end, WALKEND::NOT_AN_ARCHIVE) << row.file;
        }
        std::map<std::string, size_t> next;
        for (const MANIFESTROW& row : rows_) {
            // The counter gives each row its position within its archive. For example, the third
            // row of one archive gets index 2.
            size_t index = next[row.file]++;
            // If the reader reported fewer members than the manifest lists, SetUp stops and leaves
            // pairs_ only partly filled.
            ASSERT_LT(index, outcomes[row.file].size()) << row.file << " " << row.member;
            pairs_.push_back({row, outcomes[row.file][index]});
        }
    }

    std::vector<MANIFESTROW> rows_;
    std::vector<std::pair<MANIFESTROW, OUTCOME>> pairs_;
};

TEST_F(RealArchives, EveryVersion20MemberExtractsBitExact) {
    int checked = 0;
    for (const auto& [row, outcome] : pairs_) {
        if (!Complete(row) || Version15Packed(row) || row.encrypted || row.directory) continue;
        EXPECT_EQ(outcome.result, MEMBERRESULT::OK) << row.file << " " << row.member;
        EXPECT_EQ(outcome.size, row.unpacked) << row.file << " " << row.member;
        EXPECT_EQ(outcome.crc, row.crc) << row.file << " " << row.member;
        checked++;
    }
    // This check fails if the filter above excluded every row, so an empty run cannot pass.
    EXPECT_GT(checked, 0);
}

TEST_F(RealArchives, MembersAreFoundByNameThroughTheEnginePath) {
    for (const auto& [row, outcome] : pairs_) {
        if (!Complete(row) || Version15Packed(row) || row.encrypted || row.directory) continue;
        bool ascii = true;
        // Only names made of printable ASCII without '?' are looked up by name; all others are
        // skipped.
        for (unsigned char c : row.member) ascii = ascii && c >= 32 && c < 127 && c != '?';
        if (!ascii) continue;
        EXTRACTION result = Extract(kFolder + row.file, row.member);
        ASSERT_TRUE(result.ok) << row.file << " " << row.member;
        EXPECT_EQ(Crc32(result.bytes.data(), result.bytes.size()), row.crc) << row.member;
    }
}

TEST_F(RealArchives, EncryptedMembersDecryptWithTheirPassword) {
    for (const auto& [row, outcome] : pairs_) {
        if (!Complete(row) || Version15Packed(row) || !row.encrypted) continue;
        EXPECT_EQ(outcome.result, MEMBERRESULT::OK) << row.file << " " << row.member;
        EXPECT_EQ(outcome.crc, row.crc) << row.file << " " << row.member;
    }
}

TEST_F(RealArchives, MembersTheReaderCannotHandleFailCleanly) {
    int checked = 0;
    for (const auto& [row, outcome] : pairs_) {
        // The rows checked here are every non-directory row that is incomplete or version-1.5
        // packed, which is exactly the set excluded by the first test.
        if (Complete(row) && !Version15Packed(row)) continue;
        if (row.directory) continue;
        EXPECT_NE(outcome.result, MEMBERRESULT::OK) << row.file << " " << row.member;
        checked++;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(RealArchives, DirectoryEntriesCarryNoData) {
    for (const auto& [row, outcome] : pairs_)
        if (row.directory) {
            EXPECT_TRUE(outcome.header.IsDirectory()) << row.file << " " << row.member;
            // A directory row must come back with an OK result as well as a directory header.
            EXPECT_EQ(outcome.result, MEMBERRESULT::OK);
        }
}

}  // namespace
