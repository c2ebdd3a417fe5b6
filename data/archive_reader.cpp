// The archive reader's extractions: the engine's ExtractMember and the tool's
// walks, over one working state (file, window, decoder, cipher) per process.
#include "data/archive_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "data/crc32.h"

using namespace rar;

namespace {
// No symbol of the compressor produces more than 260 bytes, and each takes at
// least one bit, so a byte of packed data stands for at most 8 * 260 bytes. A
// few bytes of slack cover a last symbol that reaches past the packed data.
constexpr int64_t kMaxExpansion = 8 * 260;
constexpr int64_t kExpansionSlack = 8;

// Stored members that are also encrypted pass through a buffer of whole blocks.
constexpr int32_t kStoredChunk = 64 * 1024;
}  // namespace

// The read operation the decoder and the stored-member copy use: a member's
// packed data, never more than remains of it, through the scramble layer and,
// for an encrypted member, decrypted in whole 16-byte blocks from the start of
// each read. The destination must have room for the read rounded up to 16.
class ARCHIVEREADER::MEMBERSOURCE : public PACKEDSOURCE {
public:
    MEMBERSOURCE(ARCHIVEFILE* file, int64_t packedSize, RARCIPHER* cipher)
        : file_(file), remaining_(packedSize), cipher_(cipher) {}

    int32_t Read(uint8_t* destination, int32_t count) override {
        count = (int32_t)std::min<int64_t>(count, remaining_);
        int32_t got = file_->Read(destination, count);
        if (got <= 0) return 0;
        remaining_ -= got;
        if (cipher_) cipher_->Decrypt(destination, ((size_t)got + kCipherBlock - 1) & ~(size_t)(kCipherBlock - 1));
        return got;
    }

private:
    ARCHIVEFILE* file_;
    int64_t remaining_;
    RARCIPHER* cipher_;
};

ARCHIVEREADER::ARCHIVEREADER() : unpack_(new RARUNPACK()) {}

ARCHIVEREADER::~ARCHIVEREADER() { End(); }

ARCHIVEREADER& TheArchiveReader() {
    static ARCHIVEREADER reader;
    return reader;
}

// ---- one extraction's life --------------------------------------------------

bool ARCHIVEREADER::Begin(const char* archive, const char* password) {
    End();
    info_ = ARCHIVEINFO();
    memset(password_, 0, sizeof password_);
    if (password) strncpy(password_, password, kMaxPasswordLength);
    if (!archive || !file_.Open(archive) || !Recognise()) return false;
    window_ = (uint8_t*)calloc(1, kWindowSize);
    if (!window_) return false;
    unpack_->AttachWindow(window_);
    // The rest of the main header; a size below its fixed part skips nothing.
    int64_t rest = std::max(0, (int)mainHeaderSize_ - kMainHeaderSize);
    return file_.Seek(file_.Tell() + rest);
}

void ARCHIVEREADER::End() {
    free(window_);
    window_ = nullptr;
    if (unpack_) unpack_->AttachWindow(nullptr);
    file_.Close();
    memset(password_, 0, sizeof password_);
    cipherSetUp_ = RARCIPHER();
    cipher_ = RARCIPHER();
    cipherSetUpReady_ = false;
    encryptionVersion_ = 0;
    solidPlace_ = SOLIDPLACE();
}

// ---- the engine's extraction ------------------------------------------------

bool ARCHIVEREADER::ExtractMember(const char* member, const char* archive, const char* password,
                                  uint8_t** data, int32_t* count) {
    *data = nullptr;
    *count = 0;
    // No stored name is longer; a longer request would match a cut-off name.
    if (!member || strlen(member) > (size_t)kMaxNameLength) return false;
    if (CanContinueSolid(member, archive, password)) {
        if (file_.Seek(solidPlace_.nextBlock) && FindAndExtract(member, data, count)) {
            KeepSolidPlace(archive);
            return true;
        }
    }
    walksFromTheStart_++;
    bool extracted = Begin(archive, password) && FindAndExtract(member, data, count);
    if (extracted && info_.solid)
        KeepSolidPlace(archive);
    else
        End();
    return extracted;
}

// Walks on from the current block to the first member named member, decoding
// the members before it when the archive is solid. On success the file stands
// after that member's block.
bool ARCHIVEREADER::FindAndExtract(const char* member, uint8_t** data, int32_t* count) {
    MEMBERHEADER header;
    while (ReadNextFileHeader(&header) == BLOCK::FILE) {
        solidPlace_.passed.push_back(header.name);
        bool found = MemberNamesMatch(header.name, member);
        MEMBERBLOCK block;
        if ((info_.solid || found) && ProcessMember(header, found ? &block : nullptr) != MEMBERRESULT::OK) {
            free(block.data);
            return false;
        }
        if (found) {
            *data = block.data;
            *count = (int32_t)header.unpackedSize;
            solidPlace_.nextBlock = header.nextBlock;
            return true;
        }
        if (!file_.Seek(header.nextBlock)) return false;
    }
    return false;
}

namespace {
// The archive's whole path (a name relative to another working folder is
// another file), size and time (which tell whether it was replaced since).
bool ArchiveIdentity(const char* archive, std::string* whole, int64_t* size, int64_t* modified) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(archive, error);
    if (error) return false;
    *whole = path.string();
    *size = (int64_t)std::filesystem::file_size(path, error);
    if (error) return false;
    *modified = (int64_t)std::filesystem::last_write_time(path, error).time_since_epoch().count();
    return !error;
}
}  // namespace

// Only a member after the kept place can be continued to: one whose name matches
// a member before it is the earlier member, which a walk from the start finds.
bool ARCHIVEREADER::CanContinueSolid(const char* member, const char* archive,
                                     const char* password) const {
    const SOLIDPLACE& place = solidPlace_;
    if (!place.kept || !archive || place.scrambleConstant != scrambleConstant_ ||
        strncmp(password_, password ? password : "", kMaxPasswordLength) != 0)
        return false;
    std::string whole;
    int64_t size = 0, modified = 0;
    if (!ArchiveIdentity(archive, &whole, &size, &modified) || whole != place.archive ||
        size != place.fileSize || modified != place.modified)
        return false;
    for (const std::string& name : place.passed)
        if (MemberNamesMatch(name.c_str(), member)) return false;
    return true;
}

void ARCHIVEREADER::KeepSolidPlace(const char* archive) {
    SOLIDPLACE& place = solidPlace_;
    place.kept = ArchiveIdentity(archive, &place.archive, &place.fileSize, &place.modified);
    if (!place.kept) {
        End();
        return;
    }
    place.scrambleConstant = scrambleConstant_;
}

// ---- the tool's walks -------------------------------------------------------

WALKEND ARCHIVEREADER::List(const char* archive, ARCHIVEINFO* info,
                            const std::function<void(const MEMBERHEADER&)>& visit) {
    WALKEND end = WALKEND::NOT_AN_ARCHIVE;
    if (Begin(archive, nullptr)) {
        *info = info_;
        MEMBERHEADER header;
        BLOCK block;
        while ((block = ReadNextFileHeader(&header)) == BLOCK::FILE) {
            visit(header);
            if (!file_.Seek(header.nextBlock)) break;
        }
        end = block == BLOCK::SUBBLOCK ? WALKEND::SUBBLOCK : WALKEND::END;
    }
    End();
    return end;
}

WALKEND ARCHIVEREADER::ExtractEach(
    const char* archive, const char* password,
    const std::function<void(const MEMBERHEADER&, const uint8_t*, int32_t, MEMBERRESULT)>& visit) {
    return ExtractEach(archive, password, [](const MEMBERHEADER&) { return true; }, visit);
}

WALKEND ARCHIVEREADER::ExtractEach(
    const char* archive, const char* password, const std::function<bool(const MEMBERHEADER&)>& wanted,
    const std::function<void(const MEMBERHEADER&, const uint8_t*, int32_t, MEMBERRESULT)>& visit,
    MEMBERBYTES bytes) {
    WALKEND end = WALKEND::NOT_AN_ARCHIVE;
    // One block for the whole walk, grown when a member needs more: fresh pages
    // for every member would cost more than decoding some of them.
    MEMBERBLOCK block;
    block.keep = bytes == MEMBERBYTES::KEPT;
    if (Begin(archive, password)) {
        MEMBERHEADER header;
        BLOCK kind;
        while ((kind = ReadNextFileHeader(&header)) == BLOCK::FILE) {
            if (wanted(header)) {
                MEMBERRESULT result = ProcessMember(header, header.IsDirectory() ? nullptr : &block);
                bool delivered = result == MEMBERRESULT::OK && !header.IsDirectory();
                visit(header, delivered && block.keep ? block.data : nullptr,
                      delivered ? (int32_t)header.unpackedSize : 0, result);
            } else if (info_.solid) {
                ProcessMember(header, nullptr);
            }
            if (!file_.Seek(header.nextBlock)) break;
        }
        end = kind == BLOCK::SUBBLOCK ? WALKEND::SUBBLOCK : WALKEND::END;
    }
    free(block.data);
    End();
    return end;
}

bool ARCHIVEREADER::Blocks(const char* archive, ARCHIVEINFO* info, std::vector<uint8_t>* mainHeader,
                           const std::function<bool(const BLOCKVIEW&)>& visit) {
    bool recognised = Begin(archive, nullptr);
    if (recognised) {
        *info = info_;
        // Begin has just passed the main header, all of it or its fixed part.
        int64_t blocksStart = file_.Tell();
        int32_t mainSize = std::max<int32_t>(mainHeaderSize_, kMainHeaderSize);
        mainHeader->assign((size_t)mainSize, 0);
        recognised = file_.Seek(blocksStart - mainSize) &&
                     file_.Read(mainHeader->data(), mainSize) == mainSize && file_.Seek(blocksStart);
    }
    BLOCKVIEW block;
    while (recognised) {
        int64_t blockStart = file_.Tell();
        if (!ReadBlockAt(blockStart, &block.header)) break;
        block.headerBytes.assign(block.header.headerSize, 0);
        if (!file_.Seek(blockStart)) break;
        int32_t got = file_.Read(block.headerBytes.data(), block.header.headerSize);
        block.headerBytes.resize((size_t)std::max(got, 0));
        if (!visit(block) || !file_.Seek(block.header.nextBlock)) break;
    }
    End();
    return recognised;
}

bool ARCHIVEREADER::ReadBlockData(const BLOCKVIEW& block, std::vector<uint8_t>* data) {
    data->clear();
    if (!(block.header.flags & kDataFollows)) return true;
    int64_t start = block.header.blockStart + block.header.headerSize;
    int64_t size = block.header.packedSize;
    if (size > INT32_MAX || start + size > file_.Size() || !file_.Seek(start)) return false;
    data->resize((size_t)size);
    return file_.Read(data->data(), (int32_t)size) == (int32_t)size;
}

// ---- one member -------------------------------------------------------------

// Decodes (or passes over) the member whose header was just read. When wanted
// (block not null) its bytes are checked, and kept in block->data when
// block->keep says so.
MEMBERRESULT ARCHIVEREADER::ProcessMember(const MEMBERHEADER& header, MEMBERBLOCK* block) {
    bool wanted = block != nullptr;
    if (header.version < kMinVersion || header.version > kMaxVersion)
        return MEMBERRESULT::BAD_VERSION;
    MEMBERRESULT sizes = CheckSizes(header, wanted);
    if (sizes != MEMBERRESULT::OK) return sizes;
    // The data follows the whole header, which may hold more than the name.
    if (!file_.Seek(header.blockStart + header.headerSize)) return MEMBERRESULT::CRC_MISMATCH;

    UNPACKOUTPUT output;
    if (wanted) {
        // Not cleared: a member counts as extracted only when every byte was written.
        if (block->keep && !block->Reserve((size_t)header.unpackedSize + 1)) return MEMBERRESULT::NO_MEMORY;
        output.data = block->keep ? block->data : nullptr;
        output.size = header.unpackedSize;
    }
    SetUpCipher(header);
    bool complete = true;
    if (header.IsDirectory()) {
        // A directory entry has no data, and must not touch a solid stream.
    } else if (header.IsStored()) {
        if (wanted) CopyStored(header, &output);
    } else {
        MEMBERSOURCE source(&file_, header.packedSize,
                            encryptionVersion_ >= kCipherVersion ? &cipher_ : nullptr);
        // Packed data that runs out damages the member, and in a solid archive
        // the stream of every member after it.
        complete = unpack_->DecodeMember(header.unpackedSize, header.ContinuesSolid(), &source,
                                         wanted ? &output : nullptr);
    }
    encryptionVersion_ = 0;
    if (!wanted) return complete ? MEMBERRESULT::OK : MEMBERRESULT::CRC_MISMATCH;
    if (!complete || output.count != output.size || output.Crc() != header.crc)
        return MEMBERRESULT::CRC_MISMATCH;
    return MEMBERRESULT::OK;
}

bool ARCHIVEREADER::MEMBERBLOCK::Reserve(size_t size) {
    if (capacity >= size) return true;
    free(data);
    data = (uint8_t*)malloc(size);
    capacity = data ? size : 0;
    return data != nullptr;
}

// Refuses sizes that no packed data of this length could produce, before
// anything is allocated or decoded.
MEMBERRESULT ARCHIVEREADER::CheckSizes(const MEMBERHEADER& header, bool wanted) const {
    int64_t unpacked = header.unpackedSize;
    if (unpacked > kMaxMemberSize) return MEMBERRESULT::TOO_LARGE;
    if (header.IsDirectory()) return MEMBERRESULT::OK;
    int64_t inFile = file_.Size() - (header.blockStart + header.headerSize);
    int64_t available = std::max<int64_t>(0, std::min<int64_t>(header.packedSize, inFile));
    if (header.IsStored()) {
        if (wanted && unpacked > available) return MEMBERRESULT::TOO_LARGE;
    } else if (unpacked > kMaxExpansion * (available + kExpansionSlack)) {
        return MEMBERRESULT::TOO_LARGE;
    }
    return MEMBERRESULT::OK;
}

void ARCHIVEREADER::SetUpCipher(const MEMBERHEADER& header) {
    encryptionVersion_ = 0;
    if (!password_[0] || !header.IsEncrypted()) return;
    // Every member starts from the same set-up, which depends on the password
    // only and costs as much as decrypting some 100 KB: made once per archive.
    if (!cipherSetUpReady_) {
        cipherSetUp_.SetUp(password_);
        cipherSetUpReady_ = true;
    }
    cipher_ = cipherSetUp_;
    encryptionVersion_ = header.version;
}

// A stored member: min(unpacked, packed) bytes copied as they are read, their
// CRC taken piece by piece. An encrypted one goes through whole cipher blocks,
// so that a last block the member only partly fills is decrypted from its real
// bytes and nothing is written past the output block; a member that is only
// checked goes through the same buffer.
void ARCHIVEREADER::CopyStored(const MEMBERHEADER& header, UNPACKOUTPUT* output) {
    int64_t wanted = std::min<int64_t>(header.unpackedSize, header.packedSize);
    bool decrypting = encryptionVersion_ >= kCipherVersion;
    bool direct = !decrypting && output->data;
    MEMBERSOURCE source(&file_, header.packedSize, decrypting ? &cipher_ : nullptr);
    std::vector<uint8_t> chunk(direct ? 0 : kStoredChunk);
    while (output->count < wanted) {
        int32_t part = (int32_t)std::min<int64_t>(kStoredChunk, wanted - output->count);
        uint8_t* piece = direct ? output->data + output->count : chunk.data();
        int32_t asked = decrypting ? (part + kCipherBlock - 1) & ~(kCipherBlock - 1) : part;
        int32_t got = source.Read(piece, asked);
        if (got <= 0) return;
        int32_t used = std::min(got, part);
        output->crcState = Crc32Update(output->crcState, piece, (size_t)used);
        if (!direct && output->data) memcpy(output->data + output->count, piece, (size_t)used);
        output->count += used;
        if (decrypting && got < asked) return;
    }
}
