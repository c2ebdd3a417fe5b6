// ork t and ork x: the chosen members decoded by the engine's own reader
// (ARCHIVEREADER::ExtractEach), so what they accept is exactly what the demo
// accepts; checked by CRC, and for x written under the extraction folder with
// their times and read-only bit. The members of a plain (not solid) archive
// are independent, so two readers decode them side by side; either way they
// are delivered in the archive's order.
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/settings.h"
#include "tools/ork/archive_catalogue.h"
#include "tools/ork/member_checks.h"
#include "tools/ork/member_paths.h"
#include "tools/ork/ork.h"
#include "tools/ork/progress.h"

namespace {
constexpr uint8_t kHostUnix = 3;
constexpr uint32_t kReadOnly = 0x01;

// One walk over the chosen members; subclasses say what to do with each.
class MEMBERWALK {
public:
    MEMBERWALK(const std::string& archive, const READOPTIONS& options)
        : archive_(archive), options_(options), charset_(options.charset), selection_(options.members) {}
    virtual ~MEMBERWALK() = default;

    int Run();

protected:
    // A member that decoded with a good CRC; false when it still failed.
    virtual bool Deliver(const CATALOGUEMEMBER& member, const uint8_t* data, int32_t count) = 0;
    virtual void Finish() {}
    virtual bool Prepare() { return true; }
    // Whether Deliver needs the bytes or only their check.
    virtual MEMBERBYTES Bytes() const { return MEMBERBYTES::KEPT; }
    void Fail(const std::string& message) {
        progress_->Clear();
        Complain(message);
        failures_++;
    }

    const std::string archive_;
    const READOPTIONS& options_;
    OEMCHARSET charset_;
    SELECTION selection_;
    ARCHIVECATALOGUE catalogue_;
    std::unique_ptr<PROGRESS> progress_;
    int failures_ = 0;
    int handled_ = 0;
    bool stopped_ = false;

private:
    bool Choose(const CATALOGUEMEMBER& member);
    bool SideBySide() const;
    void WalkInOrder(const std::string& password, uint64_t* done);
    void WalkSideBySide(const std::string& password, uint64_t* done);
    void Visit(const MEMBERHEADER& header, const uint8_t* data, int32_t count, MEMBERRESULT result,
               uint64_t* done);
    std::map<int64_t, const CATALOGUEMEMBER*> byPosition_;
    std::map<int64_t, bool> chosen_;
};

// Two readers pay off when the members are independent (not solid) and there
// are at least two to decode on at least two cores.
bool MEMBERWALK::SideBySide() const {
    if (catalogue_.info.solid || std::thread::hardware_concurrency() < 2) return false;
    int withData = 0;
    for (const CATALOGUEMEMBER& member : catalogue_.members) {
        auto chosen = chosen_.find(member.header.blockStart);
        withData += chosen != chosen_.end() && chosen->second && !member.header.IsDirectory();
    }
    return withData >= 2;
}

void MEMBERWALK::WalkInOrder(const std::string& password, uint64_t* done) {
    ARCHIVEREADER& reader = TheArchiveReader();
    reader.SetScrambleConstant(ScrambleConstant());
    reader.ExtractEach(
        archive_.c_str(), password.c_str(),
        [&](const MEMBERHEADER& header) {
            bool wanted = !stopped_ && chosen_[header.blockStart];
            auto found = byPosition_.find(header.blockStart);
            if (wanted && found != byPosition_.end()) progress_->Update(*done, Printable(found->second->name.shown));
            return wanted;
        },
        [&](const MEMBERHEADER& header, const uint8_t* data, int32_t count, MEMBERRESULT result) {
            Visit(header, data, count, result, done);
        },
        Bytes());
}

// Each reader walks the whole archive and claims every chosen member the other
// has not claimed yet, so the faster one takes more. Members are delivered in
// the archive's order: one decoded ahead of its turn is kept (its bytes
// copied, up to kAheadBytes of them) until every chosen member before it has
// been delivered, and a reader whose member would exceed that waits for its
// turn. The output is the same as one reader's, only sooner.
void MEMBERWALK::WalkSideBySide(const std::string& password, uint64_t* done) {
    constexpr size_t kAheadBytes = 64u << 20;
    struct AHEAD {
        MEMBERHEADER header;
        MEMBERRESULT result;
        bool withData;
        std::vector<uint8_t> bytes;
    };
    std::map<int64_t, size_t> places;  // a chosen member's block -> its place among them
    for (const auto& [position, chosen] : chosen_)
        if (chosen) places.emplace(position, places.size());
    std::unique_ptr<std::atomic<bool>[]> claimed(new std::atomic<bool>[places.size()]());
    std::mutex lock;
    std::condition_variable turn;
    size_t next = 0;  // the place of the next member to deliver
    std::map<size_t, AHEAD> ahead;
    size_t aheadBytes = 0;
    // Under the lock: the member whose turn it is.
    auto deliverOne = [&](const MEMBERHEADER& header, const uint8_t* data, int32_t count, MEMBERRESULT result) {
        auto found = byPosition_.find(header.blockStart);
        if (found != byPosition_.end()) progress_->Update(*done, Printable(found->second->name.shown));
        Visit(header, data, count, result, done);
        next++;
    };
    // Under the lock: one member at its turn, then those kept that follow it.
    auto deliver = [&](const MEMBERHEADER& header, const uint8_t* data, int32_t count, MEMBERRESULT result) {
        deliverOne(header, data, count, result);
        for (auto kept = ahead.find(next); kept != ahead.end() && !stopped_; kept = ahead.find(next)) {
            AHEAD member = std::move(kept->second);
            ahead.erase(kept);
            aheadBytes -= member.bytes.size();
            deliverOne(member.header, member.withData ? member.bytes.data() : nullptr, (int32_t)member.bytes.size(),
                       member.result);
        }
        turn.notify_all();
    };
    auto walk = [&] {
        ARCHIVEREADER reader;
        reader.SetScrambleConstant(ScrambleConstant());
        reader.ExtractEach(
            archive_.c_str(), password.c_str(),
            [&](const MEMBERHEADER& header) {
                auto place = places.find(header.blockStart);
                if (place == places.end() || claimed[place->second].exchange(true)) return false;
                std::lock_guard<std::mutex> hold(lock);
                return !stopped_;
            },
            [&](const MEMBERHEADER& header, const uint8_t* data, int32_t count, MEMBERRESULT result) {
                size_t place = places.at(header.blockStart);
                std::unique_lock<std::mutex> hold(lock);
                size_t size = data ? (size_t)count : 0;
                if (place != next && !stopped_ && aheadBytes + size <= kAheadBytes) {
                    AHEAD& member = ahead[place];
                    member = AHEAD{header, result, data != nullptr, std::vector<uint8_t>(data, data + size)};
                    aheadBytes += size;
                    return;
                }
                // Once stopped nothing more is delivered, and nobody waits.
                turn.wait(hold, [&] { return next == place || stopped_; });
                if (!stopped_) deliver(header, data, count, result);
            },
            Bytes());
    };
    std::thread other(walk);
    walk();
    other.join();
}

void MEMBERWALK::Visit(const MEMBERHEADER& header, const uint8_t* data, int32_t count, MEMBERRESULT result,
                       uint64_t* done) {
    auto found = byPosition_.find(header.blockStart);
    if (found == byPosition_.end()) return;
    const CATALOGUEMEMBER& member = *found->second;
    *done += header.unpackedSize;
    if (result != MEMBERRESULT::OK) {
        Fail(FailureMessage(member, result, options_.passwordGiven));
        return;
    }
    if (Deliver(member, data, count) && !header.IsDirectory()) handled_++;
}

bool MEMBERWALK::Choose(const CATALOGUEMEMBER& member) {
    if (!selection_.Chosen(member.name.shown)) return false;
    std::string reason = UnsupportedReason(member);
    if (!reason.empty()) {
        Fail(reason);
        return false;
    }
    return true;
}

int MEMBERWALK::Run() {
    std::string problem;
    if (!ReadCatalogue(archive_, charset_, false, &catalogue_, &problem)) {
        Complain(problem);
        return ORK_NO_ARCHIVE;
    }
    if (!Prepare()) return ORK_CANNOT_WRITE;
    uint64_t total = 0;
    for (const CATALOGUEMEMBER& member : catalogue_.members) {
        byPosition_[member.header.blockStart] = &member;
        if (selection_.Matches(member.name.shown)) total += member.header.unpackedSize;
    }
    progress_.reset(new PROGRESS(options_.folder.empty() ? "testing" : "extracting", total));
    // Unsupported members are reported before anything is decoded.
    for (const CATALOGUEMEMBER& member : catalogue_.members) chosen_[member.header.blockStart] = Choose(member);
    uint64_t done = 0;
    std::string password = options_.passwordGiven ? options_.password : ArchivePassword();
    if (SideBySide())
        WalkSideBySide(password, &done);
    else
        WalkInOrder(password, &done);
    progress_->Clear();
    Finish();
    for (const std::string& missing : selection_.Unmatched()) Fail("no member matches " + missing);
    if (stopped_) Complain("stopped");
    if (failures_ || stopped_) {
        if (failures_)
            Complain(archive_ + ": " + std::to_string(failures_) + " member" + (failures_ == 1 ? "" : "s") +
                     " failed");
        return ORK_FAILED;
    }
    return ORK_OK;
}

class TESTWALK : public MEMBERWALK {
public:
    using MEMBERWALK::MEMBERWALK;

protected:
    MEMBERBYTES Bytes() const override { return MEMBERBYTES::CHECKED; }
    bool Deliver(const CATALOGUEMEMBER& member, const uint8_t*, int32_t) override {
        if (member.header.IsDirectory()) return true;
        progress_->Clear();
        printf("OK  %s\n", Printable(member.name.shown).c_str());
        return true;
    }
    void Finish() override {
        if (!failures_ && !stopped_) printf("All OK: %d member%s\n", handled_, handled_ == 1 ? "" : "s");
    }
};

class EXTRACTWALK : public MEMBERWALK {
public:
    EXTRACTWALK(const std::string& archive, const READOPTIONS& options)
        : MEMBERWALK(archive, options), folder_(options.folder) {}

protected:
    bool Prepare() override;
    bool Deliver(const CATALOGUEMEMBER& member, const uint8_t* data, int32_t count) override;
    void Finish() override { folder_.SetDirectoryTimes(); }

private:
    bool MayReplace(const std::string& shown);
    EXTRACTIONFOLDER folder_;
    OVERWRITE answer_ = OVERWRITE::ASK;  // "all" or "none" given at the prompt
};

bool EXTRACTWALK::Prepare() {
    std::string reason;
    if (folder_.Prepare(&reason)) return true;
    Complain(reason);
    return false;
}

// Whether an existing file may be replaced: -y, -n, or the user's answer when
// both standard input and standard error are a terminal.
bool EXTRACTWALK::MayReplace(const std::string& shown) {
    OVERWRITE policy = options_.overwrite != OVERWRITE::ASK ? options_.overwrite : answer_;
    if (policy == OVERWRITE::ALWAYS) return true;
    if (policy == OVERWRITE::NEVER) {
        printf("kept     %s (it exists)\n", shown.c_str());
        return false;
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDERR_FILENO)) {
        Fail(shown + " exists; not overwritten (-y overwrites, -n keeps existing files quietly)");
        return false;
    }
    progress_->Clear();
    for (;;) {
        fprintf(stderr, "%s exists. Overwrite? [y]es, [n]o, [A]ll, [N]one, [q]uit: ", shown.c_str());
        fflush(stderr);
        char line[64];
        if (!fgets(line, sizeof line, stdin)) line[0] = 'q';
        switch (line[0]) {
            case 'y': return true;
            case 'n': return false;
            case 'A': answer_ = OVERWRITE::ALWAYS; return true;
            case 'N': answer_ = OVERWRITE::NEVER; return false;
            case 'q': stopped_ = true; return false;
        }
    }
}

bool EXTRACTWALK::Deliver(const CATALOGUEMEMBER& member, const uint8_t* data, int32_t count) {
    std::string shown = Printable(member.name.shown);
    std::vector<std::string> components;
    std::string why;
    if (!ExtractionComponents(member.name.shown, &components, &why)) {
        Fail(shown + ": " + why);
        return false;
    }
    const MEMBERHEADER& header = member.header;
    if (header.IsDirectory()) {
        if (!folder_.MakeDirectory(components, header.time, &why)) {
            Fail(shown + ": " + why);
            return false;
        }
        return true;
    }
    EXTRACTIONFOLDER::ENTRY existing = folder_.Existing(components);
    if (existing == EXTRACTIONFOLDER::ENTRY::DIRECTORY) {
        Fail(shown + " exists as a folder; not replaced");
        return false;
    }
    if (existing == EXTRACTIONFOLDER::ENTRY::FILE && !MayReplace(shown)) return false;
    FILEMETA meta;
    meta.dosTime = header.time;
    meta.readOnly = header.hostSystem != kHostUnix && (header.attributes & kReadOnly);
    if (header.hostSystem == kHostUnix) meta.unixMode = (int)(header.attributes & 0777);
    if (!folder_.PlaceFile(components, data, (size_t)count, meta, &why)) {
        Fail(shown + ": " + why);
        return false;
    }
    progress_->Clear();
    printf("%s\n", shown.c_str());
    return true;
}
}  // namespace

void Complain(const std::string& message) {
    fflush(stdout);  // keeps the two streams in order where both go to one place
    fprintf(stderr, "ork: %s\n", message.c_str());
}

int TestCommand(const std::string& archive, const READOPTIONS& options) {
    READOPTIONS testing = options;
    testing.folder.clear();
    return TESTWALK(archive, testing).Run();
}

int ExtractCommand(const std::string& archive, const READOPTIONS& options) {
    READOPTIONS extracting = options;
    // The old form "ork x ARCHIVE DIR": without -o, a single operand that
    // names no member is the extraction folder.
    if (extracting.folder.empty() && extracting.members.size() == 1) {
        ARCHIVECATALOGUE catalogue;
        std::string problem;
        OEMCHARSET charset(options.charset);
        SELECTION selection(extracting.members);
        bool named = false;
        if (ReadCatalogue(archive, charset, false, &catalogue, &problem))
            for (const CATALOGUEMEMBER& member : catalogue.members)
                named = named || selection.Matches(member.name.shown);
        if (!named && problem.empty()) {
            extracting.folder = extracting.members[0];
            extracting.members.clear();
        }
    }
    if (extracting.folder.empty()) extracting.folder = ".";
    return EXTRACTWALK(archive, extracting).Run();
}
