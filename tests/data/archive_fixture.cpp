// Test fixtures for the archive reader.
#include "tests/data/archive_fixture.h"

#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "data/archive_reader.h"
#include "data/crc32.h"

// Copies each char of text as one byte, so embedded NUL characters are kept.
BYTES Bytes(const std::string& text) { return BYTES(text.begin(), text.end()); }

// Builds a member whose packed data is the content itself. The unpacked size and CRC are taken
// from that content, so the reader's size and CRC checks pass unless a test changes a field
// afterwards.
RAWMEMBER Stored(const std::string& name, const BYTES& bytes) {
    RAWMEMBER member;
    member.name = name;
    member.packed = bytes;
    member.unpackedSize = (uint32_t)bytes.size();
    member.crc = Crc32(bytes.data(), bytes.size());
    return member;
}

RAWMEMBER Packed(const std::string& name, const BYTES& stream, const BYTES& expected) {
    // Size and CRC come from expected, not from stream, because the reader checks them against the
    // decoded output. Only the packed data and the method differ from a stored member.
    RAWMEMBER member = Stored(name, expected);
    member.packed = stream;
    member.method = 0x33;
    return member;
}

namespace {
// Writes the low 16 bits little-endian: 0x1234 gives 34 12, and higher bits are dropped.
void Put16(BYTES* out, uint32_t value) {
    out->push_back((uint8_t)value);
    out->push_back((uint8_t)(value >> 8));
}

// Writes a 32-bit value as two little-endian halves, so 0x11223344 gives 44 33 22 11.
void Put32(BYTES* out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void AppendMember(const RAWMEMBER& m, BYTES* out) {
    // The first two bytes are placeholders for the header CRC, filled in once the whole header is
    // known. The type, flags and size that follow make a 7-byte common part.
    BYTES header = {0, 0, m.type};
    Put16(&header, m.flags);
    // 32 is the 7 common bytes plus the 25 bytes of fixed fields written below, so a one-letter
    // name with no afterName gives 33. The reader finds the start of the data by this size.
    Put16(&header, (uint32_t)(32 + m.name.size() + m.afterName.size()));
    Put32(&header, (uint32_t)m.packed.size());
    Put32(&header, m.unpackedSize);
    header.push_back(2);
    Put32(&header, m.crc);
    Put32(&header, 0x21 << 16);
    header.push_back(m.version);
    header.push_back(m.method);
    Put16(&header, (uint32_t)m.name.size());
    Put32(&header, 0x20);
    header.insert(header.end(), m.name.begin(), m.name.end());
    header.insert(header.end(), m.afterName.begin(), m.afterName.end());
    // The header CRC covers everything after its own two bytes, name and afterName included; only
    // its low 16 bits are stored.
    uint32_t crc = Crc32(header.data() + 2, header.size() - 2);
    header[0] = (uint8_t)crc;
    header[1] = (uint8_t)(crc >> 8);
    out->insert(out->end(), header.begin(), header.end());
    out->insert(out->end(), m.packed.begin(), m.packed.end());
}
}  // namespace

BYTES Assemble(const RAWARCHIVE& archive) {
    // Both markers are 7 bytes long, so the main header starts at offset 7. The first member
    // header starts at 20 when mainExtra is empty.
    BYTES out = archive.altMarker ? Bytes("KestaL!") : BYTES{0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
    // The main header is two zero CRC bytes, type 0x73, flags, size, then six zero bytes: 13 bytes
    // before mainExtra.
    BYTES main = {0, 0, 0x73};
    Put16(&main, archive.mainFlags);
    Put16(&main, (uint32_t)(13 + archive.mainExtra.size()));
    Put16(&main, 0);
    Put32(&main, 0);
    main.insert(main.end(), archive.mainExtra.begin(), archive.mainExtra.end());
    out.insert(out.end(), main.begin(), main.end());
    for (const RAWMEMBER& member : archive.members) AppendMember(member, &out);
    return out;
}

// Subtraction wraps modulo 256, so with constant 0x4D the byte 0x10 becomes 0xC3.
BYTES Scramble(const BYTES& plain, const BYTES& prefix, uint8_t constant) {
    BYTES out = prefix;
    for (uint8_t b : plain) out.push_back((uint8_t)(b - constant));
    return out;
}

namespace {
// Errors from remove are ignored and 0 is returned, so nftw goes on with the remaining entries.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    remove(path);
    return 0;
}

// Removes the scratch folder once all tests of the process have run.
class SCRATCHCLEANUP : public testing::Environment {
public:
    void TearDown() override {
        // Rebuilds the ScratchFolder name from the process id. FTW_DEPTH visits a folder's
        // contents before the folder, so it is empty when removed. FTW_PHYS removes symbolic links
        // themselves instead of following them.
        std::string folder = testing::TempDir() + "quillon-data-" + std::to_string(getpid());
        nftw(folder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
};
// Registering during static initialisation makes the environment run with no test naming it;
// Google Test takes ownership of the object.
const testing::Environment* const kCleanup = testing::AddGlobalTestEnvironment(new SCRATCHCLEANUP);
}  // namespace

const std::string& ScratchFolder() {
    static const std::string folder = [] {
        // Runs once per process on first use; the process id keeps concurrent test processes
        // apart, and a failing mkdir is not checked. The trailing slash lets callers append a file
        // name.
        std::string path = testing::TempDir() + "quillon-data-" + std::to_string(getpid());
        mkdir(path.c_str(), 0755);
        return path + "/";
    }();
    return folder;
}

std::string ScratchPath(const std::string& name) {
    // The counter makes every path distinct even for the same name: two calls with a.rar give
    // 0-a.rar and then 1-a.rar.
    static int serial = 0;
    return ScratchFolder() + std::to_string(serial++) + "-" + name;
}

std::string WriteTemp(const std::string& name, const BYTES& bytes) {
    std::string path = ScratchPath(name);
    FILE* file = fopen(path.c_str(), "wb");
    // A file that cannot be opened fails the current test but still returns the path, so the
    // caller's extraction then fails on its own.
    EXPECT_TRUE(file) << path;
    if (!file) return path;
    // An empty vector is not written, which leaves an empty file.
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    return path;
}

BYTES ReadWhole(const std::string& path) {
    BYTES bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return bytes;
    int c;
    while ((c = fgetc(file)) != EOF) bytes.push_back((uint8_t)c);
    fclose(file);
    return bytes;
}

EXTRACTION Extract(const std::string& archive, const std::string& member, const char* password) {
    ARCHIVEREADER& reader = TheArchiveReader();
    // Set before every call because the reader is shared by the whole process and another test may
    // have changed the constant.
    reader.SetScrambleConstant(0x4D);
    uint8_t* data = nullptr;
    // Starting at -1 lets the failure branch check that the reader itself set the count to 0.
    int32_t count = -1;
    EXTRACTION result;
    result.ok = reader.ExtractMember(member.c_str(), archive.c_str(), password, &data, &count);
    if (result.ok) {
        result.bytes.assign(data, data + count);
        // After a successful extraction the caller owns the buffer, and it is released with free
        // once copied.
        free(data);
    } else {
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(count, 0);
    }
    return result;
}

// Writes the low count bits of value, highest first, so Bits(5, 3) sends 1, 0, 1. A byte is
// emitted as soon as eight bits have gathered.
void STREAM::Bits(uint32_t value, int count) {
    for (int i = count - 1; i >= 0; i--) {
        pending_ = pending_ << 1 | ((value >> i) & 1);
        if (++pendingBits_ == 8) {
            bytes_.push_back((uint8_t)pending_);
            pending_ = 0;
            pendingBits_ = 0;
        }
    }
}

// Sends 19 bit-length code lengths first: 4 for symbols 0-15 and 0 for 16-18. No repeat or
// zero-run symbol is ever used, so each length must fit in four bits.
void STREAM::PlainLengths(const std::vector<uint8_t>& lengths) {
    // Bit-length codes: symbols 0-15 four bits each, so code s is s itself.
    for (int s = 0; s < 19; s++) Bits(s < 16 ? 4 : 0, 4);
    for (uint8_t length : lengths) Bits(length, 4);
}

void STREAM::LiteralTables(const std::vector<uint8_t>& lengths) {
    // A size other than 374 fails the test, but the lengths are still written.
    EXPECT_EQ(lengths.size(), 374u);
    Bits(0, 2);  // literal mode, previous lengths cleared
    PlainLengths(lengths);
}

void STREAM::AudioTables(int channels, const std::vector<uint8_t>& lengths) {
    EXPECT_EQ(lengths.size(), 257u * channels);
    Bits(2, 2);  // multimedia mode, previous lengths cleared
    // The channel count minus one, in two bits, so 1 to 4 channels.
    Bits((uint32_t)(channels - 1), 2);
    PlainLengths(lengths);
}

void STREAM::LiteralDeltas(const std::vector<uint8_t>& deltas) {
    EXPECT_EQ(deltas.size(), 374u);
    Bits(1, 2);  // literal mode, previous lengths kept
    PlainLengths(deltas);
}

// Walks lengths from 1 up to the symbol's own, numbering the symbols of each length in order and
// doubling the code between lengths. With lengths {2, 1, 2}, symbol 1 gets 0, symbol 0 gets 10 and
// symbol 2 gets 11.
void STREAM::Code(const std::vector<uint8_t>& lengths, int first, int count, int symbol) {
    // Canonical: by length, then by symbol.
    uint32_t code = 0;
    int length = lengths[first + symbol];
    // ASSERT returns from this function on failure, so nothing is written for a symbol without a
    // code.
    ASSERT_GT(length, 0) << "symbol " << symbol << " has no code";
    for (int l = 1; l <= length; l++) {
        for (int s = 0; s < count; s++) {
            if (lengths[first + s] != l) continue;
            if (l == length && s == symbol) {
                Bits(code, length);
                return;
            }
            code++;
        }
        code <<= 1;
    }
}

BYTES STREAM::Finish() {
    // Pads the last byte with zero bits, e.g. 3 pending bits get 5 zeros. bytes_ is not cleared,
    // so a second call returns the same bytes.
    if (pendingBits_) Bits(0, 8 - pendingBits_);
    return bytes_;
}
