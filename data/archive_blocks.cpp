// The container side of the archive reader: recognising the archive (plain or
// scrambled, either marker), walking its blocks and matching member names.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "data/archive_reader.h"

using namespace rar;

namespace {
uint16_t Le16(const uint8_t* bytes) { return (uint16_t)(bytes[0] | bytes[1] << 8); }

uint32_t Le32(const uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | (uint32_t)bytes[3] << 24;
}

// The fields of the 32-byte file-header layout; every block is read with it.
void DecodeHeader(const uint8_t* raw, MEMBERHEADER* header) {
    header->type = raw[2];
    header->flags = Le16(raw + 3);
    header->headerSize = Le16(raw + 5);
    header->packedSize = Le32(raw + 7);
    header->unpackedSize = Le32(raw + 11);
    header->hostSystem = raw[15];
    header->crc = Le32(raw + 16);
    header->time = Le32(raw + 20);
    header->version = raw[24];
    header->method = raw[25];
    header->nameSize = Le16(raw + 26);
    header->attributes = Le32(raw + 28);
}

// A name copy for matching: separators made one, letters upper case.
void MatchForm(const char* name, char* form, size_t room) {
    size_t i = 0;
    for (; name[i] && i + 1 < room; i++) {
        char c = name[i];
        form[i] = (c == '\\' || c == '/') ? '_' : (char)toupper((unsigned char)c);
    }
    form[i] = '\0';
}
}  // namespace

bool MemberNamesMatch(const char* first, const char* second) {
    char firstForm[512], secondForm[512];
    MatchForm(first, firstForm, sizeof firstForm);
    MatchForm(second, secondForm, sizeof secondForm);
    return strcmp(firstForm, secondForm) == 0;
}

bool ARCHIVEREADER::Recognise() {
    // The first bytes as stored decide between the plain and the scrambled form.
    uint8_t head[kMaxScramblePrefix + 1];
    int32_t got = file_.ReadRaw(head, sizeof head);
    if (got <= 0) return false;
    int64_t start = 0;
    bool scrambled = head[0] != kMarker[0];
    if (scrambled) {
        const void* prefixEnd = memchr(head, kPrefixEnd, (size_t)std::min(got, kMaxScramblePrefix));
        if (!prefixEnd) return false;
        start = (const uint8_t*)prefixEnd - head + 1;
    }
    if (!file_.Seek(start)) return false;
    file_.SetScrambled(scrambled, scrambleConstant_);
    info_.scrambled = scrambled;

    uint8_t marker[7];
    if (file_.Read(marker, 7) < 7) return false;
    if (memcmp(marker, kMarker, 7) != 0 && memcmp(marker, kAltMarker, 7) != 0) return false;
    uint8_t main[kMainHeaderSize];
    if (file_.Read(main, kMainHeaderSize) < kMainHeaderSize) return false;
    info_.mainFlags = Le16(main + 3);
    info_.solid = (info_.mainFlags & kSolidArchive) != 0;
    mainHeaderSize_ = Le16(main + 5);
    return true;
}

ARCHIVEREADER::BLOCK ARCHIVEREADER::ReadNextFileHeader(MEMBERHEADER* header) {
    for (;;) {
        int64_t blockStart = file_.Tell();
        if (!ReadBlockAt(blockStart, header)) return BLOCK::END;
        if (header->type == kFileHeader) return BLOCK::FILE;
        if (header->type == kSubblock) return BLOCK::SUBBLOCK;
        if (!file_.Seek(header->nextBlock)) return BLOCK::END;
    }
}

// Reads the block at blockStart; false when the walk ends there.
bool ARCHIVEREADER::ReadBlockAt(int64_t blockStart, MEMBERHEADER* header) {
    uint8_t raw[kFileHeaderSize] = {};
    if (blockStart < 0 || file_.Read(raw, kFileHeaderSize) <= 0) return false;
    *header = MEMBERHEADER();
    DecodeHeader(raw, header);
    header->blockStart = blockStart;
    if (header->headerSize < kCommonHeaderSize) return false;
    header->nextBlock = blockStart + header->headerSize;
    if (header->flags & kDataFollows) header->nextBlock += header->packedSize;
    if (header->nextBlock <= blockStart) return false;
    if (header->type == kFileHeader) {
        int32_t nameBytes = std::min<int32_t>(header->nameSize, kMaxNameLength);
        int32_t got = file_.Read((uint8_t*)header->name, nameBytes);
        header->name[got > 0 ? got : 0] = '\0';
    }
    return true;
}
