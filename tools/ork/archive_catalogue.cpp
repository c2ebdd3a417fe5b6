// The catalogue walk and the comments kept in headers.
#include "tools/ork/archive_catalogue.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "data/crc32.h"
#include "data/rar_unpack.h"
#include "engine/settings.h"

using namespace rar;

namespace {
// Little-endian 16-bit read from the first two bytes, which the caller must have checked are
// there; for example, {0x34, 0x12} gives 0x1234.
uint16_t Le16(const uint8_t* bytes) { return (uint16_t)(bytes[0] | bytes[1] << 8); }

// Packed comment bytes handed to the decoder from memory.
class MEMORYSOURCE : public PACKEDSOURCE {
public:
    MEMORYSOURCE(const uint8_t* bytes, size_t count) : bytes_(bytes), left_(count) {}
    // The decoder pulls packed bytes through this: each call copies at most what is left, treats a
    // negative count as zero, and returns 0 once the bytes run out (10 left and a count of 4096
    // gives 10, then 0).
    int32_t Read(uint8_t* destination, int32_t count) override {
        size_t part = std::min(left_, (size_t)std::max(count, 0));
        memcpy(destination, bytes_, part);
        bytes_ += part;
        left_ -= part;
        return (int32_t)part;
    }

private:
    const uint8_t* bytes_;
    size_t left_;
};

// A comment block as kept inside the main header or a file header: the common
// seven bytes, unpacked size (2), version (1), method (1), CRC-16 (2), then
// the packed text.
COMMENT ReadComment(const uint8_t* block, size_t room, const OEMCHARSET& charset) {
    COMMENT comment;
    comment.present = true;
    constexpr size_t kCommentHeader = 13;
    // The 13 fixed bytes must be present before any field is read; byte 2 is the block type.
    if (room < kCommentHeader || block[2] != kCommentBlock) {
        comment.problem = "the comment block is damaged";
        return comment;
    }
    // The declared size is clamped to the room given, so a block claiming more than the buffer
    // holds never reads past it.
    size_t size = std::min<size_t>(Le16(block + 5), room);
    uint16_t unpacked = Le16(block + 7);
    uint8_t version = block[9], method = block[10];
    uint16_t crc = Le16(block + 11);
    // A size below the fixed part leaves no packed text and would make the subtraction below wrap.
    if (size < kCommentHeader) {
        comment.problem = "the comment block is damaged";
        return comment;
    }
    const uint8_t* packed = block + kCommentHeader;
    size_t packedSize = size - kCommentHeader;
    std::string text;
    if (method == kMethodStored) {
        // Stored text is cut at the unpacked size; if fewer packed bytes are present, the length
        // test below rejects it.
        text.assign((const char*)packed, std::min<size_t>(packedSize, unpacked));
    } else if (version < kVersion20) {
        comment.problem = "it is packed with the 1.5 method, which this reader does not support";
        return comment;
    } else {
        std::unique_ptr<RARUNPACK> unpack(new RARUNPACK());
        uint8_t* window = (uint8_t*)calloc(1, kWindowSize);
        std::vector<uint8_t> out((size_t)unpacked + 1);
        UNPACKOUTPUT output;
        output.data = out.data();
        output.size = unpacked;
        MEMORYSOURCE source(packed, packedSize);
        // When calloc fails no decoding runs, and the text is judged only by the check below.
        if (window) {
            unpack->AttachWindow(window);
            unpack->DecodeMember(unpacked, false, &source, &output);
            // The window is detached before it is freed, so the decoder keeps no pointer to freed
            // memory.
            unpack->AttachWindow(nullptr);
        }
        free(window);
        text.assign((const char*)out.data(), (size_t)output.count);
    }
    // The stored CRC is 16 bits, so only the low half of the CRC-32 is compared; the length must
    // also equal the unpacked size.
    if (text.size() != unpacked || (Crc32((const uint8_t*)text.data(), text.size()) & 0xFFFF) != crc) {
        comment.problem = "the comment is damaged (its CRC does not match)";
        return comment;
    }
    // Carriage returns are dropped, trailing newlines and NULs trimmed, and then exactly one
    // newline is added: "hi\r\n\r\n\0" becomes "hi\n", and an empty text becomes "\n".
    std::string lines;
    for (char c : charset.ToUtf8(text))
        if (c != '\r') lines += c;
    while (!lines.empty() && (lines.back() == '\n' || lines.back() == '\0')) lines.pop_back();
    comment.text = lines + "\n";
    return comment;
}

// Where a file header's name starts: after the 64-bit size halves when present.
size_t NameOffset(const MEMBERHEADER& header) {
    // With 64-bit sizes, the name starts 8 bytes after kFileHeaderSize.
    return kFileHeaderSize + ((header.flags & kLargeSizes) ? 8 : 0);
}

void DescribeMember(const BLOCKVIEW& block, const OEMCHARSET& charset, CATALOGUEMEMBER* member) {
    member->header = block.header;
    member->headerBytes = block.headerBytes;
    const std::vector<uint8_t>& bytes = block.headerBytes;
    // Both ends are clamped to the stored header, so a name size too large for it gives a
    // shortened name instead of an overread.
    size_t nameStart = std::min(NameOffset(block.header), bytes.size());
    size_t nameEnd = std::min(nameStart + block.header.nameSize, bytes.size());
    std::vector<uint8_t> field(bytes.begin() + nameStart, bytes.begin() + nameEnd);
    member->name = NameFromField(field, block.header.flags, charset);
    bool commented = (block.header.flags & kFileComment) != 0;
    // The comment lies right after the name; when no bytes follow, ReadComment reports it damaged.
    if (commented) member->comment = ReadComment(bytes.data() + nameEnd, bytes.size() - nameEnd, charset);
    // The header CRC covers the header up to the name's end when a comment
    // follows it, otherwise the whole header.
    size_t covered = commented ? nameEnd : bytes.size();
    // The first two bytes hold the stored CRC, so the sum starts at offset 2; a header of two
    // bytes or fewer counts as bad.
    member->headerCrcOk = covered > 2 && (Crc32(bytes.data() + 2, covered - 2) & 0xFFFF) == Le16(bytes.data());
}
}  // namespace

bool ReadCatalogue(const std::string& path, const OEMCHARSET& charset, bool withData,
                   ARCHIVECATALOGUE* catalogue, std::string* problem) {
    *catalogue = ARCHIVECATALOGUE();
    // The file is opened here only to produce an errno message; the reader opens the path itself.
    FILE* probe = fopen(path.c_str(), "rb");
    if (!probe) {
        *problem = "cannot open " + path + ": " + strerror(errno);
        return false;
    }
    fclose(probe);
    ARCHIVEREADER& reader = TheArchiveReader();
    reader.SetScrambleConstant(ScrambleConstant());
    bool recognised = reader.Blocks(
        path.c_str(), &catalogue->info, &catalogue->mainHeader, [&](const BLOCKVIEW& block) {
            if (block.header.type == kFileHeader) {
                CATALOGUEMEMBER member;
                DescribeMember(block, charset, &member);
                // This is set from the state at the time the member is met, so every member after
                // the first subblock is marked.
                member.beyondSubblock = catalogue->firstSubblock >= 0;
                // A failed data read only clears dataComplete; the member is still listed.
                if (withData && !reader.ReadBlockData(block, &member.data))
                    catalogue->dataComplete = false;
                catalogue->members.push_back(std::move(member));
            } else {
                // Only the first subblock's position is kept.
                if (block.header.type == kSubblock && catalogue->firstSubblock < 0)
                    catalogue->firstSubblock = block.header.blockStart;
                OTHERBLOCK other;
                other.type = block.header.type;
                other.flags = block.header.flags;
                other.position = block.header.blockStart;
                // Header plus data, narrowed to 32 bits.
                other.size = (uint32_t)(block.header.nextBlock - block.header.blockStart);
                catalogue->others.push_back(other);
            }
            return true;
        });
    if (!recognised) {
        *problem = path + ": not an archive";
        return false;
    }
    const std::vector<uint8_t>& main = catalogue->mainHeader;
    if (catalogue->info.mainFlags & kMainComment)
        catalogue->comment = ReadComment(main.data() + kMainHeaderSize, main.size() - kMainHeaderSize, charset);
    return true;
}

std::string Printable(const std::string& text, bool multiline) {
    std::string shown;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        // C0 controls and DEL.
        bool control = (uint8_t)c < 0x20 || c == 0x7F;
        // U+0080 to U+009F, which some terminals take as control codes too.
        bool c1 = (uint8_t)c == 0xC2 && i + 1 < text.size() && (uint8_t)text[i + 1] >= 0x80 &&
                  (uint8_t)text[i + 1] <= 0x9F;
        // Both bytes of a C2 80–9F sequence become a single "?", and i skips the second byte;
        // other multibyte characters pass unchanged.
        if (c1) {
            shown += '?';
            i++;
        } else if (control && !(multiline && (c == '\n' || c == '\t'))) {
            shown += '?';
        } else {
            shown += c;
        }
    }
    return shown;
}
