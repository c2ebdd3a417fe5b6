// Extracts members of a RAR 2.0 data archive into memory: the container side
// (recognition of the plain and the scrambled form, the block walk, name
// matching, solid archives, stored members, CRC-32), with the decoder
// (rar_unpack.h) and the cipher (rar_cipher.h) behind it.
//
// The engine calls ExtractMember; the archive tool lists and tests archives
// through the same ARCHIVEREADER. The reader keeps one working state for the
// whole process, so extractions never overlap.
//
// Untrusted input: whatever the headers claim, no read or write leaves the file,
// the input buffer, the window or the output block, and a member claiming more
// bytes than its packed data could produce fails instead of being allocated.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/archive_file.h"
#include "data/rar_cipher.h"
#include "data/rar_format.h"
#include "data/rar_unpack.h"

// The engine's entry (data/extract_member.cpp): the process-wide reader with the
// engine's scramble constant. On success: *data is a new malloc block with the
// member's bytes (the caller frees it) and *count the number of bytes written. On
// failure: *data is null and *count 0. password may be null or empty for none.
bool ExtractMember(const char* member, const char* archive, const char* password,
                   uint8_t** data, int32_t* count);

// The largest member the reader will allocate.
constexpr int64_t kMaxMemberSize = 512ll << 20;

// One block header as the walk reads it: the 32 bytes of the file-header layout
// and, for file headers, the name.
struct MEMBERHEADER {
    uint8_t type = 0;
    uint16_t flags = 0;
    uint16_t headerSize = 0;
    uint32_t packedSize = 0;
    uint32_t unpackedSize = 0;
    uint8_t hostSystem = 0;
    uint32_t crc = 0;
    uint32_t time = 0;
    uint8_t version = 0;
    uint8_t method = 0;
    uint16_t nameSize = 0;
    uint32_t attributes = 0;
    char name[rar::kMaxNameLength + 1] = {};
    int64_t blockStart = 0;
    int64_t nextBlock = 0;

    bool IsDirectory() const { return (flags & rar::kDictionaryBits) == rar::kDictionaryBits; }
    bool IsEncrypted() const { return (flags & rar::kEncrypted) != 0; }
    bool ContinuesSolid() const { return (flags & rar::kSolidContinuation) != 0; }
    bool IsStored() const { return method == rar::kMethodStored; }
};

// What became of one member in ExtractEach.
enum class MEMBERRESULT {
    OK,
    BAD_VERSION,   // version needed to extract outside 13 to 20
    TOO_LARGE,     // more bytes claimed than the packed data or the cap allow
    NO_MEMORY,
    CRC_MISMATCH,  // damaged data or a wrong password
};

// Whether a walk hands out each member's bytes or only checks them (a test of
// the archive needs no block to hold them).
enum class MEMBERBYTES { KEPT, CHECKED };

// The archive as a whole, for the tool's listing.
struct ARCHIVEINFO {
    bool scrambled = false;
    bool solid = false;
    uint16_t mainFlags = 0;
};

// For tools: one block as stored, its whole header included.
struct BLOCKVIEW {
    MEMBERHEADER header;              // decoded the way every walk decodes a block
    std::vector<uint8_t> headerBytes; // the header's bytes (header size of them), unscrambled
};

// How a walk over the whole archive ended.
enum class WALKEND {
    END,            // no further block
    SUBBLOCK,       // a subblock: the engine reads nothing past it
    NOT_AN_ARCHIVE, // missing, unreadable or not recognised
};

class ARCHIVEREADER {
public:
    ARCHIVEREADER();
    ~ARCHIVEREADER();

    // The constant a scrambled archive's bytes are lowered by: the engine setting,
    // which the reader's callers pass in.
    void SetScrambleConstant(uint8_t constant) { scrambleConstant_ = constant; }

    // The engine's extraction of one member by name (see ExtractMember above).
    // After a member of a solid archive the reader keeps its place (the file, the
    // window and the decoder's state): a request for a member further on, in the
    // same unchanged archive with the same password and constant, continues from
    // there instead of decoding everything before it again. The result is the
    // same as a walk from the start, which any other request makes.
    bool ExtractMember(const char* member, const char* archive, const char* password,
                       uint8_t** data, int32_t* count);
    // How many of those extractions began at the archive's first block: a program
    // that loads the members of a solid archive in their order begins once.
    int64_t WalksFromTheStart() const { return walksFromTheStart_; }

    // For tools: every block header in order, nothing decoded.
    WALKEND List(const char* archive, ARCHIVEINFO* info,
                 const std::function<void(const MEMBERHEADER&)>& visit);

    // For tools: every file member in order, decoded and checked like the engine
    // does for one. visit gets the bytes (null for directory entries and failed
    // members); the bytes are valid only during the call.
    WALKEND ExtractEach(const char* archive, const char* password,
                        const std::function<void(const MEMBERHEADER&, const uint8_t* data,
                                                 int32_t count, MEMBERRESULT result)>& visit);

    // For tools: the same walk, but only the members wanted says yes to reach
    // visit. In a solid archive the others are still decoded, without output, so
    // that the stream stays in step; in a plain one they are skipped unread.
    // With MEMBERBYTES::CHECKED the bytes are checked but not kept: visit gets
    // null data and the member's size as count.
    WALKEND ExtractEach(const char* archive, const char* password,
                        const std::function<bool(const MEMBERHEADER&)>& wanted,
                        const std::function<void(const MEMBERHEADER&, const uint8_t* data,
                                                 int32_t count, MEMBERRESULT result)>& visit,
                        MEMBERBYTES bytes = MEMBERBYTES::KEPT);

    // For tools: the whole main header (*mainHeader) and then every block in
    // order with its whole header, past subblocks too, until the blocks end or
    // visit returns false. Nothing is decoded. False when the file is not an
    // archive.
    bool Blocks(const char* archive, ARCHIVEINFO* info, std::vector<uint8_t>* mainHeader,
                const std::function<bool(const BLOCKVIEW&)>& visit);

    // For tools, only inside Blocks' visit: the block's data (the size at offset
    // 7 when flag 0x8000 is set) as stored, unscrambled but still encrypted.
    // False when the file ends before it does.
    bool ReadBlockData(const BLOCKVIEW& block, std::vector<uint8_t>* data);

private:
    class MEMBERSOURCE;
    enum class BLOCK { FILE, SUBBLOCK, END };

    bool Begin(const char* archive, const char* password);
    void End();
    bool Recognise();
    BLOCK ReadNextFileHeader(MEMBERHEADER* header);
    bool ReadBlockAt(int64_t blockStart, MEMBERHEADER* header);
    // Where a wanted member's bytes go: a malloc block that a walk reuses.
    struct MEMBERBLOCK {
        bool keep = true;  // false: the bytes are checked, not kept
        uint8_t* data = nullptr;
        size_t capacity = 0;
        bool Reserve(size_t size);
    };
    MEMBERRESULT ProcessMember(const MEMBERHEADER& header, MEMBERBLOCK* block);
    MEMBERRESULT CheckSizes(const MEMBERHEADER& header, bool wanted) const;
    void SetUpCipher(const MEMBERHEADER& header);
    void CopyStored(const MEMBERHEADER& header, UNPACKOUTPUT* output);
    bool FindAndExtract(const char* member, uint8_t** data, int32_t* count);
    bool CanContinueSolid(const char* member, const char* archive, const char* password) const;
    void KeepSolidPlace(const char* archive);

    // Where the last extraction from a solid archive left off, while the reader
    // keeps that archive open (kept); the names are gathered by every walk.
    struct SOLIDPLACE {
        bool kept = false;
        std::string archive;               // its whole path
        uint8_t scrambleConstant = 0;
        int64_t fileSize = 0;
        int64_t modified = 0;              // the file's time, in its clock's ticks
        int64_t nextBlock = 0;             // the block after the last member extracted
        std::vector<std::string> passed;   // names of the members walked so far
    };

    ARCHIVEFILE file_;
    ARCHIVEINFO info_;
    uint8_t scrambleConstant_ = 0;
    uint16_t mainHeaderSize_ = 0;
    char password_[kMaxPasswordLength + 1] = {};
    uint8_t* window_ = nullptr;
    std::unique_ptr<RARUNPACK> unpack_;
    RARCIPHER cipher_;
    RARCIPHER cipherSetUp_;  // the cipher as the password sets it up, before any member
    bool cipherSetUpReady_ = false;
    int encryptionVersion_ = 0;
    SOLIDPLACE solidPlace_;
    int64_t walksFromTheStart_ = 0;
};

// The process-wide reader that ExtractMember uses.
ARCHIVEREADER& TheArchiveReader();

// Whether two member names name the same member: letter case and the
// separators "\", "/" and "_" do not count.
bool MemberNamesMatch(const char* first, const char* second);
