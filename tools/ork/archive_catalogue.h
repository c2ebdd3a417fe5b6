// What an archive holds, read for the tool's listing, selection and updates:
// every block with its whole header, member names as UTF-8, the archive's and
// the members' comments, and, on request, each member's packed data as stored.
// Read through the engine's reader (ARCHIVEREADER::Blocks), so the archive is
// recognised exactly as the demo recognises it; nothing here is decoded for
// the engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/archive_reader.h"
#include "tools/ork/member_names.h"

// Flags the engine passes over but the tool explains.
constexpr uint16_t kMainVolume = 0x0001;
constexpr uint16_t kMainComment = 0x0002;
constexpr uint16_t kMainLocked = 0x0004;
constexpr uint16_t kMainRecovery = 0x0040;
constexpr uint16_t kSplitBefore = 0x0001;  // continued from the previous volume
constexpr uint16_t kSplitAfter = 0x0002;   // continues in the next volume
constexpr uint16_t kFileComment = 0x0008;
constexpr uint16_t kLargeSizes = 0x0100;   // 64-bit sizes: 8 more bytes before the name
constexpr uint8_t kCommentBlock = 0x75;
constexpr uint8_t kVersion20 = 20;

// A comment kept in a header: its text in UTF-8, or why it cannot be shown.
struct COMMENT {
    bool present = false;
    std::string text;     // lines end in "\n"; valid UTF-8
    std::string problem;  // set when the text could not be read
};

struct CATALOGUEMEMBER {
    MEMBERHEADER header;              // as the engine's walk decodes it
    std::vector<uint8_t> headerBytes; // the whole header as stored
    MEMBERNAME name;
    COMMENT comment;
    bool headerCrcOk = true;
    bool beyondSubblock = false;      // the engine reads no member this far
    std::vector<uint8_t> data;        // packed data as stored, when asked for

    bool SplitBefore() const { return (header.flags & kSplitBefore) != 0; }
    bool SplitAfter() const { return (header.flags & kSplitAfter) != 0; }
    // Packed with the RAR 1.5 algorithm, which the engine's decoder does not read.
    bool OlderMethod() const { return header.version < kVersion20 && !header.IsStored(); }
};

// A block that is not a file header (subblock, recovery record, end of archive…).
struct OTHERBLOCK {
    uint8_t type = 0;
    uint16_t flags = 0;
    int64_t position = 0;
    uint32_t size = 0;  // header plus data
};

struct ARCHIVECATALOGUE {
    ARCHIVEINFO info;
    std::vector<uint8_t> mainHeader;
    COMMENT comment;
    std::vector<CATALOGUEMEMBER> members;  // in archive order
    std::vector<OTHERBLOCK> others;
    int64_t firstSubblock = -1;            // where the engine stops, or -1
    bool dataComplete = true;              // every member's data was there (withData)

    bool Volume() const { return (info.mainFlags & kMainVolume) != 0; }
};

// Reads the archive's catalogue. False when it cannot be opened or is not an
// archive (*problem says which).
bool ReadCatalogue(const std::string& path, const OEMCHARSET& charset, bool withData,
                   ARCHIVECATALOGUE* catalogue, std::string* problem);

// Text safe to print on a terminal: control characters (other than newline
// and tab in comments) shown as "?".
std::string Printable(const std::string& text, bool multiline = false);
