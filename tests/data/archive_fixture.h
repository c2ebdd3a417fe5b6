// Test fixtures for the archive reader: archives assembled field by field (so a
// test can set any header value, good or bad), hand-written decoder bit streams
// and temporary files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using BYTES = std::vector<uint8_t>;

BYTES Bytes(const std::string& text);

// One block of a hand-built archive; by default a stored file header.
struct RAWMEMBER {
    std::string name;
    BYTES packed;
    uint32_t unpackedSize = 0;
    uint32_t crc = 0;
    uint8_t type = 0x74;
    uint16_t flags = 0x8000;
    uint8_t version = 20;
    uint8_t method = 0x30;
    BYTES afterName;  // extra header bytes between the name and the data
};

// A stored member holding bytes, with the right size and CRC.
RAWMEMBER Stored(const std::string& name, const BYTES& bytes);

// A member whose packed data is a decoder stream producing `expected`.
RAWMEMBER Packed(const std::string& name, const BYTES& stream, const BYTES& expected);

struct RAWARCHIVE {
    std::vector<RAWMEMBER> members;
    uint16_t mainFlags = 0;
    BYTES mainExtra;  // bytes after the 13-byte main header, counted in its size
    bool altMarker = false;
};

BYTES Assemble(const RAWARCHIVE& archive);

// The scrambled form: prefix as given, then every byte lowered by constant.
BYTES Scramble(const BYTES& plain, const BYTES& prefix, uint8_t constant);

// A folder of this test process's own, removed with everything in it when the
// process ends; and a new path inside it (nothing is created).
const std::string& ScratchFolder();
std::string ScratchPath(const std::string& name);

// A new file in the scratch folder holding bytes; returns its path.
std::string WriteTemp(const std::string& name, const BYTES& bytes);
BYTES ReadWhole(const std::string& path);

// One extraction through the process-wide reader (scramble constant 0x4D).
struct EXTRACTION {
    bool ok = false;
    BYTES bytes;
};
EXTRACTION Extract(const std::string& archive, const std::string& member,
                   const char* password = nullptr);

// Decoder streams written bit by bit, most significant bit first.
class STREAM {
public:
    void Bits(uint32_t value, int count);
    // A literal-mode table set sent plainly: every code length as a 4-bit
    // bit-length code. lengths holds all 374 entries.
    void LiteralTables(const std::vector<uint8_t>& lengths);
    // A multimedia table set for channels channels (257 lengths each).
    void AudioTables(int channels, const std::vector<uint8_t>& lengths);
    // A literal-mode table set that keeps the previous lengths: each value is a
    // delta added to the previous length, modulo 16.
    void LiteralDeltas(const std::vector<uint8_t>& deltas);
    // Writes the canonical code of symbol among lengths[first, first + count).
    void Code(const std::vector<uint8_t>& lengths, int first, int count, int symbol);
    BYTES Finish();

private:
    void PlainLengths(const std::vector<uint8_t>& lengths);
    BYTES bytes_;
    uint32_t pending_ = 0;
    int pendingBits_ = 0;
};
