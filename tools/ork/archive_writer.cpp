// Archive writing: headers with their CRCs, member data (stored, packed,
// encrypted) and the scramble layer.
#include "tools/ork/archive_writer.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "data/crc32.h"
#include "data/rar_cipher.h"
#include "data/rar_format.h"
#include "tools/ork/rar_pack.h"

using namespace rar;

const uint8_t kScramblePrefix[] = {'Q', 'U', 'I', 'L', 'L', 'O', 'N', ' ', 'D', 'A', 'T', 'A',
                                   '\r', '\n', 0x1A, 0xFA};
const size_t kScramblePrefixSize = sizeof kScramblePrefix;

namespace {
constexpr uint8_t kHostWin32 = 2;
constexpr uint32_t kAttributeDirectory = 0x10;
constexpr uint32_t kAttributeArchive = 0x20;
constexpr uint64_t kMaxInput = 512ull << 20;  // what the engine's reader accepts
constexpr unsigned kMaxThreads = 4;
constexpr uint64_t kParallelBytes = 1 << 20;  // less is packed on one thread
constexpr size_t kAhead = 4;                  // members packed ahead of the writer

void Put16(std::vector<uint8_t>* out, uint32_t value) {
    out->push_back((uint8_t)value);
    out->push_back((uint8_t)(value >> 8));
}

void Put32(std::vector<uint8_t>* out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Fills in the header CRC: the low half of the CRC-32 of the bytes after it.
void SealHeader(std::vector<uint8_t>* header) {
    uint32_t crc = Crc32(header->data() + 2, header->size() - 2);
    (*header)[0] = (uint8_t)crc;
    (*header)[1] = (uint8_t)(crc >> 8);
}

// The main header; an archive comment kept from another archive follows its
// 13 bytes, which are all its CRC covers.
std::vector<uint8_t> MainHeader(bool solid, const std::vector<uint8_t>& comment) {
    constexpr uint16_t kCommentFlag = 0x0002;
    std::vector<uint8_t> header = {0, 0, kMainHeader};
    Put16(&header, (solid ? kSolidArchive : 0) | (comment.empty() ? 0 : kCommentFlag));
    Put16(&header, (uint32_t)(kMainHeaderSize + comment.size()));
    Put16(&header, 0);
    Put32(&header, 0);
    SealHeader(&header);
    header.insert(header.end(), comment.begin(), comment.end());
    return header;
}

struct MEMBERRECORD {
    uint16_t flags;
    uint32_t packedSize;
    uint32_t unpackedSize;
    uint32_t crc;
    uint8_t method;
};

std::vector<uint8_t> FileHeader(const ARCHIVEMEMBER& member, const MEMBERRECORD& record) {
    std::vector<uint8_t> header = {0, 0, kFileHeader};
    Put16(&header, record.flags);
    Put16(&header, (uint32_t)(kFileHeaderSize + member.name.size()));
    Put32(&header, record.packedSize);
    Put32(&header, record.unpackedSize);
    header.push_back(kHostWin32);
    Put32(&header, record.crc);
    Put32(&header, member.dosTime);
    header.push_back(kMaxVersion);
    header.push_back(record.method);
    Put16(&header, (uint32_t)member.name.size());
    Put32(&header, member.directory ? kAttributeDirectory : kAttributeArchive);
    header.insert(header.end(), member.name.begin(), member.name.end());
    SealHeader(&header);
    return header;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) {
        *error = "cannot open " + path + ": " + strerror(errno);
        return false;
    }
    bytes->clear();
    // Room for the whole file up front: grown chunk by chunk, the block would
    // be copied and its fresh pages touched again each time it doubled. The
    // loop still reads to the end, whatever the size said.
    struct stat info;
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && (uint64_t)info.st_size <= kMaxInput)
        bytes->reserve((size_t)info.st_size);
    uint8_t chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes->insert(bytes->end(), chunk, chunk + got);
        if (bytes->size() > kMaxInput) {
            fclose(file);
            *error = path + ": larger than the 512 MiB a member may have";
            return false;
        }
    }
    bool failed = ferror(file);
    fclose(file);
    if (failed) *error = "cannot read " + path;
    return !failed;
}

// A member's bytes: from memory when it came with them, otherwise from its file.
bool MemberBytes(const ARCHIVEMEMBER& member, std::vector<uint8_t>* bytes, std::string* error) {
    if (!member.contents) return ReadWholeFile(member.sourcePath, bytes, error);
    if (member.contents->size() > kMaxInput) {
        *error = member.name + ": larger than the 512 MiB a member may have";
        return false;
    }
    *bytes = *member.contents;
    return true;
}

}  // namespace

uint64_t MemberSize(const ARCHIVEMEMBER& member) {
    struct stat info;
    if (member.directory) return 0;
    if (member.copied) return member.copied->data.size();
    if (member.contents) return member.contents->size();
    return stat(member.sourcePath.c_str(), &info) == 0 ? (uint64_t)info.st_size : 0;
}

namespace {
// The output file: everything after the prefix goes through the scramble layer.
class ARCHIVEOUTPUT {
public:
    ARCHIVEOUTPUT(FILE* file, const WRITEOPTIONS& options) : file_(file), options_(options) {}

    bool Write(const std::vector<uint8_t>& bytes) {
        if (bytes.empty()) return true;
        if (!options_.scramble) return fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
        std::vector<uint8_t> lowered(bytes);
        for (uint8_t& b : lowered) b = (uint8_t)(b - options_.scrambleConstant);
        return fwrite(lowered.data(), 1, lowered.size(), file_) == lowered.size();
    }

private:
    FILE* file_;
    const WRITEOPTIONS& options_;
};

// The whole job once the output file is open.
class ARCHIVEBUILDER {
public:
    ARCHIVEBUILDER(FILE* file, const WRITEOPTIONS& options) : output_(file, options), options_(options) {}

    bool Build(const std::vector<ARCHIVEMEMBER>& members, std::string* error);

private:
    // A member made ready to be written: its header fields and its data.
    struct PREPARED {
        bool ok = false;
        std::string error;
        MEMBERRECORD record{};
        std::vector<uint8_t> payload;
    };

    bool LoadSolidStream(const std::vector<ARCHIVEMEMBER>& members, std::string* error);
    bool WriteInOrder(const std::vector<ARCHIVEMEMBER>& members, std::string* error);
    bool WriteInParallel(const std::vector<ARCHIVEMEMBER>& members, int threads, std::string* error);
    PREPARED Prepare(const ARCHIVEMEMBER& member, size_t index, RARPACKER* packer);
    bool WriteMember(const ARCHIVEMEMBER& member, const PREPARED& prepared, std::string* error);
    std::vector<uint8_t> PackedForm(RARPACKER* packer, const std::vector<uint8_t>& data, uint32_t begin,
                                    uint32_t end, uint8_t* method);

    ARCHIVEOUTPUT output_;
    const WRITEOPTIONS& options_;
    RARPACKER packer_;
    std::vector<uint8_t> solidStream_;
    std::vector<std::pair<uint32_t, uint32_t>> solidRanges_;  // per member: its bytes
    bool streamStarted_ = false;
};

bool ARCHIVEBUILDER::Build(const std::vector<ARCHIVEMEMBER>& members, std::string* error) {
    if (options_.solid && !LoadSolidStream(members, error)) return false;
    std::vector<uint8_t> start(kMarker, kMarker + 7);
    std::vector<uint8_t> main = MainHeader(options_.solid, options_.comment);
    start.insert(start.end(), main.begin(), main.end());
    if (!output_.Write(start)) {
        *error = "write failed";
        return false;
    }
    // Members of a plain archive are independent: with more than one to pack,
    // they are packed side by side, each exactly as alone, and written in order.
    int threads = (int)std::min(std::thread::hardware_concurrency(), kMaxThreads);
    uint64_t total = 0;
    for (const ARCHIVEMEMBER& member : members) total += member.copied ? 0 : MemberSize(member);
    if (!options_.solid && options_.level > 0 && threads > 1 && members.size() > 1 && total >= kParallelBytes)
        return WriteInParallel(members, threads, error);
    return WriteInOrder(members, error);
}

bool ARCHIVEBUILDER::WriteInOrder(const std::vector<ARCHIVEMEMBER>& members, std::string* error) {
    uint64_t done = 0;
    for (size_t i = 0; i < members.size(); i++) {
        if (options_.progress) options_.progress(done);
        if (!WriteMember(members[i], Prepare(members[i], i, &packer_), error)) return false;
        done += MemberSize(members[i]);
        if (options_.progress) options_.progress(done);
    }
    return true;
}

// Workers take the members in turn and may run a few ahead of the writer.
bool ARCHIVEBUILDER::WriteInParallel(const std::vector<ARCHIVEMEMBER>& members, int threads,
                                     std::string* error) {
    std::vector<std::unique_ptr<PREPARED>> ready(members.size());
    std::mutex mutex;
    std::condition_variable changed;
    size_t next = 0, written = 0;
    bool stop = false;
    auto work = [&] {
        RARPACKER packer;
        for (;;) {
            size_t index;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return stop || next >= members.size() || next < written + kAhead; });
                if (stop || next >= members.size()) return;
                index = next++;
            }
            auto prepared = std::make_unique<PREPARED>(Prepare(members[index], index, &packer));
            std::lock_guard<std::mutex> lock(mutex);
            ready[index] = std::move(prepared);
            changed.notify_all();
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; i++) workers.emplace_back(work);
    bool ok = true;
    uint64_t done = 0;
    for (size_t i = 0; i < members.size() && ok; i++) {
        if (options_.progress) options_.progress(done);
        std::unique_ptr<PREPARED> prepared;
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return ready[i] != nullptr; });
            prepared = std::move(ready[i]);
        }
        ok = WriteMember(members[i], *prepared, error);
        {
            std::lock_guard<std::mutex> lock(mutex);
            written = i + 1;
            stop = !ok;
            changed.notify_all();
        }
        done += MemberSize(members[i]);
        if (ok && options_.progress) options_.progress(done);
    }
    for (std::thread& worker : workers) worker.join();
    return ok;
}

// A solid archive packs its members as one stream: all their bytes, in order.
bool ARCHIVEBUILDER::LoadSolidStream(const std::vector<ARCHIVEMEMBER>& members, std::string* error) {
    std::vector<uint8_t> bytes;
    for (const ARCHIVEMEMBER& member : members) {
        uint32_t begin = (uint32_t)solidStream_.size();
        if (!member.directory) {
            if (member.copied) {
                *error = member.name + ": a member copied as stored cannot join a solid stream";
                return false;
            }
            if (!MemberBytes(member, &bytes, error)) return false;
            if (solidStream_.size() + bytes.size() > 0xFFFFFFF0u) {
                *error = "too much data for one solid archive";
                return false;
            }
            solidStream_.insert(solidStream_.end(), bytes.begin(), bytes.end());
        }
        solidRanges_.push_back({begin, (uint32_t)solidStream_.size()});
    }
    packer_.Begin(solidStream_.data(), (uint32_t)solidStream_.size());
    return true;
}

std::vector<uint8_t> ARCHIVEBUILDER::PackedForm(RARPACKER* packer, const std::vector<uint8_t>& data,
                                                uint32_t begin, uint32_t end, uint8_t* method) {
    PACKOPTIONS pack;
    pack.level = options_.level;
    pack.multimedia = options_.multimedia;
    pack.encrypted = !options_.password.empty();
    pack.mayStore = !options_.solid;
    bool continuation = options_.solid && streamStarted_;
    // The member after one without data starts a fresh stream (see SolidOrder).
    if (options_.solid) streamStarted_ = begin != end;
    std::vector<uint8_t> packed = packer->PackMember(begin, end, continuation, pack);
    *method = (uint8_t)(kMethodStored + options_.level);
    // Outside a solid stream a member that hardly shrinks (by less than 1/64,
    // as JPEG pictures do) is stored instead: it reads back at copying speed.
    // The packer says so from a sample, without packing it (no bytes back).
    uint64_t size = end - begin;
    if (!options_.solid && (packed.empty() || packed.size() > size - size / 64)) {
        *method = kMethodStored;
        return std::vector<uint8_t>(data.begin() + begin, data.begin() + end);
    }
    return packed;
}

// Everything about a member but writing it; packer is the caller's own.
ARCHIVEBUILDER::PREPARED ARCHIVEBUILDER::Prepare(const ARCHIVEMEMBER& member, size_t index, RARPACKER* packer) {
    PREPARED prepared;
    if (member.copied) {
        prepared.ok = true;
        return prepared;
    }
    MEMBERRECORD& record = prepared.record;
    record.flags = kDataFollows;
    record.method = kMethodStored;
    std::vector<uint8_t>& payload = prepared.payload;
    if (member.directory) {
        record.flags |= kDictionaryBits;
    } else {
        std::vector<uint8_t> own;
        const std::vector<uint8_t>* data = &solidStream_;
        uint32_t begin = 0, end = 0;
        if (options_.solid) {
            begin = solidRanges_[index].first;
            end = solidRanges_[index].second;
        } else {
            if (!MemberBytes(member, &own, &prepared.error)) return prepared;
            data = &own;
            end = (uint32_t)own.size();
        }
        record.unpackedSize = end - begin;
        record.crc = begin == end ? 0 : Crc32(data->data() + begin, end - begin);
        record.flags |= kDictionary1M;
        if (options_.solid && streamStarted_) record.flags |= kSolidContinuation;
        if (options_.level == 0) {
            payload.assign(data->begin() + begin, data->begin() + end);
        } else {
            if (!options_.solid) packer->Begin(own.data(), (uint32_t)own.size());
            payload = PackedForm(packer, *data, begin, end, &record.method);
        }
        if (!options_.password.empty()) {
            record.flags |= kEncrypted;
            payload.resize((payload.size() + kCipherBlock - 1) / kCipherBlock * kCipherBlock, 0);
            RARCIPHER cipher;
            cipher.SetUp(options_.password.c_str());
            cipher.Encrypt(payload.data(), payload.size());
        }
    }
    record.packedSize = (uint32_t)payload.size();
    prepared.ok = true;
    return prepared;
}

bool ARCHIVEBUILDER::WriteMember(const ARCHIVEMEMBER& member, const PREPARED& prepared, std::string* error) {
    if (!prepared.ok) {
        *error = prepared.error;
        return false;
    }
    bool written = member.copied ? output_.Write(member.copied->header) && output_.Write(member.copied->data)
                                 : output_.Write(FileHeader(member, prepared.record)) && output_.Write(prepared.payload);
    if (!written) *error = "write failed";
    return written;
}


// Members without data (folders, empty files) come first in a solid archive: a
// reader that meets one between two members of a solid stream may lose its
// place in the stream, so none stands between them.
std::vector<ARCHIVEMEMBER> SolidOrder(const std::vector<ARCHIVEMEMBER>& members) {
    auto hasData = [](const ARCHIVEMEMBER& member) {
        struct stat info;
        if (member.directory) return false;
        if (member.contents) return !member.contents->empty();
        return member.copied || stat(member.sourcePath.c_str(), &info) != 0 || info.st_size > 0;
    };
    std::vector<ARCHIVEMEMBER> ordered;
    for (const ARCHIVEMEMBER& member : members)
        if (member.directory) ordered.push_back(member);
    for (const ARCHIVEMEMBER& member : members)
        if (!member.directory && !hasData(member)) ordered.push_back(member);
    for (const ARCHIVEMEMBER& member : members)
        if (hasData(member)) ordered.push_back(member);
    return ordered;
}
}  // namespace

bool WriteArchive(const std::string& path, const std::vector<ARCHIVEMEMBER>& members,
                  const WRITEOPTIONS& options, std::string* error) {
    std::string temporary = path + ".part";
    FILE* file = fopen(temporary.c_str(), "wb");
    if (!file) {
        *error = "cannot create " + temporary + ": " + strerror(errno);
        return false;
    }
    bool written = !options.scramble ||
                   fwrite(kScramblePrefix, 1, kScramblePrefixSize, file) == kScramblePrefixSize;
    if (!written) *error = "write failed";
    written = written && ARCHIVEBUILDER(file, options).Build(options.solid ? SolidOrder(members) : members, error);
    if (fclose(file) != 0 && written) {
        *error = "write failed";
        written = false;
    }
    if (written && rename(temporary.c_str(), path.c_str()) != 0) {
        *error = "cannot create " + path + ": " + strerror(errno);
        written = false;
    }
    if (!written) remove(temporary.c_str());
    return written;
}
