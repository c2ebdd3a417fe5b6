// ork a: collects the files to store (folders recursively, in name order) and
// writes the archive. Onto an existing archive it adds and replaces members:
// the new archive is written beside the old one and renamed over it only when
// complete. Members that stay are copied as stored when the archive is not
// solid; a solid archive is one stream, so it is decoded and packed again.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>

#include "data/archive_reader.h"
#include "engine/settings.h"
#include "tools/ork/archive_catalogue.h"
#include "tools/ork/member_checks.h"
#include "tools/ork/member_paths.h"
#include "tools/ork/ork.h"
#include "tools/ork/progress.h"

namespace {
// Packs local time in the layout FromDosTime reads. For example, 2021-03-15 10:20:31 gives year
// 41, month 3, day 15, hour 10, minute 20 and seconds field 15. A time before 1980, or one that
// cannot be converted, becomes 1980-01-01 00:00.
uint32_t DosTime(time_t when) {
    struct tm local;
    if (!localtime_r(&when, &local) || local.tm_year < 80) return (1u << 21) | (1u << 16);
    return (uint32_t)(local.tm_year - 80) << 25 | (uint32_t)(local.tm_mon + 1) << 21 |
           (uint32_t)local.tm_mday << 16 | (uint32_t)local.tm_hour << 11 |
           (uint32_t)local.tm_min << 5 | (uint32_t)(local.tm_sec / 2);
}

class COLLECTOR {
public:
    bool Add(const std::string& path);
    std::vector<ARCHIVEMEMBER> members;

private:
    bool AddMember(const std::string& path, const struct stat& info);
    bool AddFolder(const std::string& path);
};

// stat follows symbolic links, so a link to a file is stored as that file. Any other kind of entry
// stops the whole collection.
bool COLLECTOR::Add(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        Complain("cannot open " + path);
        return false;
    }
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) {
        Complain(path + ": not a file or folder");
        return false;
    }
    // A folder's own member goes before its contents, so members come out depth first.
    if (!AddMember(path, info)) return false;
    return !S_ISDIR(info.st_mode) || AddFolder(path);
}

bool COLLECTOR::AddMember(const std::string& path, const struct stat& info) {
    ARCHIVEMEMBER member;
    std::string reason;
    if (!MemberNameFromPath(path, &member.name, &reason)) {
        // "." or a folder given with a trailing "./": its contents are what counts.
        if (S_ISDIR(info.st_mode) && reason == "no name to store") return true;
        Complain(path + ": " + reason);
        return false;
    }
    // A name matching one already collected refuses this input, and AddCommand then returns
    // ORK_FAILED.
    for (const ARCHIVEMEMBER& earlier : members)
        if (MemberNamesMatch(earlier.name.c_str(), member.name.c_str())) {
            Complain(path + ": the archive already has a member named " + earlier.name);
            return false;
        }
    member.directory = S_ISDIR(info.st_mode);
    // Folders get no source path, since only files have contents to read.
    member.sourcePath = member.directory ? "" : path;
    member.dosTime = DosTime(info.st_mtime);
    members.push_back(member);
    return true;
}

bool COLLECTOR::AddFolder(const std::string& path) {
    DIR* folder = opendir(path.c_str());
    if (!folder) {
        Complain("cannot open " + path);
        return false;
    }
    std::vector<std::string> names;
    while (struct dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(folder);
    // Sorted by byte value, so member order does not depend on the order readdir returns entries.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (!Add(path + "/" + name)) return false;
    return true;
}
// The name an existing member keeps in a rebuilt archive: its stored bytes,
// or its UTF-8 form when those were in a code page or had a Unicode form.
std::string StoredNameOf(const CATALOGUEMEMBER& member) {
    // Example: stored bytes "dir\f.txt" are valid UTF-8 and kept as they are. CP437 bytes above
    // 0x7F are not, so the UTF-8 shown name is used instead, with "/" turned back into "\".
    std::string name = member.name.hasUnicode || !IsValidUtf8(member.name.oem) ? member.name.shown : member.name.oem;
    for (char& c : name)
        if (c == '/') c = '\\';
    return name;
}

bool SameMember(const ARCHIVEMEMBER& added, const CATALOGUEMEMBER& existing) {
    // A new file replaces an old member if its name matches either the stored bytes or the name
    // the member would keep.
    return MemberNamesMatch(added.name.c_str(), existing.name.oem.c_str()) ||
           MemberNamesMatch(added.name.c_str(), StoredNameOf(existing).c_str());
}

// What of the old archive cannot be carried over, said once.
void NoteWhatIsDropped(const ARCHIVECATALOGUE& old) {
    if (old.info.mainFlags & kMainLocked) Complain("note: the archive was locked; the new one is not");
    int blocks = 0;
    // The end-of-archive block is not counted, since a new one ends the rewritten archive.
    for (const OTHERBLOCK& block : old.others) blocks += block.type != rar::kEndOfArchive;
    if (blocks) Complain("note: " + std::to_string(blocks) + " block" + (blocks == 1 ? "" : "s") +
                         " other than members (recovery record, subblocks) not kept");
}

// The members of a solid rebuild: every kept member decoded by the engine's
// reader. False (said why) when one does not decode.
bool DecodeKept(const std::string& archive, const ARCHIVECATALOGUE& old, const std::vector<bool>& kept,
                const READOPTIONS& reading, std::vector<ARCHIVEMEMBER>* members) {
    // The reader identifies members by header, and blockStart maps each one back to its catalogue
    // position. That is also its position in members, because AddCommand puts exactly one entry
    // per old member first, in the same order.
    std::map<int64_t, size_t> index;
    for (size_t i = 0; i < old.members.size(); i++) index[old.members[i].header.blockStart] = i;
    // Every kept member is checked before anything is decoded, so an unsupported one fails the
    // command without a partial walk.
    for (size_t i = 0; i < old.members.size(); i++) {
        if (!kept[i]) continue;
        std::string reason = UnsupportedReason(old.members[i]);
        if (!reason.empty()) {
            Complain("cannot repack " + archive + ": " + reason);
            return false;
        }
    }
    std::string password = reading.passwordGiven ? reading.password : ArchivePassword();
    bool good = true;
    ARCHIVEREADER& reader = TheArchiveReader();
    reader.SetScrambleConstant(ScrambleConstant());
    // The first callback limits decoding to kept members; the second stores the decoded bytes in
    // the entry at the same index.
    WALKEND end = reader.ExtractEach(
        archive.c_str(), password.c_str(),
        [&](const MEMBERHEADER& header) { return kept[index[header.blockStart]]; },
        [&](const MEMBERHEADER& header, const uint8_t* data, int32_t count, MEMBERRESULT result) {
            size_t at = index[header.blockStart];
            const CATALOGUEMEMBER& member = old.members[at];
            if (result != MEMBERRESULT::OK) {
                Complain("cannot repack " + archive + ": " + FailureMessage(member, result, reading.passwordGiven));
                // A failing member does not stop the walk; good turns false, so every failure gets
                // reported.
                good = false;
                return;
            }
            ARCHIVEMEMBER& entry = (*members)[at];
            if (!header.IsDirectory())
                entry.contents = std::make_shared<const std::vector<uint8_t>>(data, data + count);
        });
    // A file the reader does not recognise as an archive also fails, even if no callback reported
    // an error.
    return good && end != WALKEND::NOT_AN_ARCHIVE;
}

int WriteOrSay(const std::string& archive, const std::vector<ARCHIVEMEMBER>& members,
               WRITEOPTIONS options) {
    uint64_t total = 0;
    for (const ARCHIVEMEMBER& member : members) total += MemberSize(member);
    PROGRESS progress("packing", total);
    // options is a copy, so this callback never reaches the caller's options.
    options.progress = [&](uint64_t done) { progress.Update(done, archive); };
    std::string error;
    bool written = WriteArchive(archive, members, options, &error);
    progress.Clear();
    if (!written) {
        Complain(archive + ": " + error);
        return ORK_CANNOT_WRITE;
    }
    return ORK_OK;
}
}  // namespace

int AddCommand(const std::string& archive, const std::vector<std::string>& inputs,
               const WRITEOPTIONS& options, const READOPTIONS& reading, bool fresh) {
    COLLECTOR collector;
    // Every input is collected before the archive is touched, so a bad input leaves the archive as
    // it was.
    for (const std::string& input : inputs)
        if (!collector.Add(input)) return ORK_FAILED;
    struct stat existing;
    // existing is kept: its permission bits go onto the rewritten archive at the end.
    if (fresh || stat(archive.c_str(), &existing) != 0) return WriteOrSay(archive, collector.members, options);

    OEMCHARSET charset(reading.charset);
    ARCHIVECATALOGUE old;
    std::string problem;
    if (!ReadCatalogue(archive, charset, true, &old, &problem)) {
        Complain(problem + " (ork a -f writes a new archive over it)");
        return ORK_NO_ARCHIVE;
    }
    // Any volume flag, or any member split before or after, refuses the update.
    bool split = old.Volume();
    for (const CATALOGUEMEMBER& member : old.members) split = split || member.SplitBefore() || member.SplitAfter();
    if (split) {
        Complain(archive + " is part of a multi-volume archive, which ork cannot update");
        return ORK_NO_ARCHIVE;
    }
    if (!old.dataComplete) {
        Complain(archive + ": the archive ends inside a member; it cannot be updated");
        return ORK_NO_ARCHIVE;
    }
    WRITEOPTIONS merged = options;
    // A solid or scrambled archive stays so, even when the new options do not ask for it.
    merged.solid = options.solid || old.info.solid;
    merged.scramble = options.scramble || old.info.scrambled;
    // The main header bytes after its fixed size are carried over as the comment. This happens
    // only when there are some and their length stays under 0xFFFF minus that size.
    if (old.comment.present && old.mainHeader.size() > (size_t)rar::kMainHeaderSize &&
        old.mainHeader.size() - rar::kMainHeaderSize < 0xFFFF - rar::kMainHeaderSize)
        merged.comment.assign(old.mainHeader.begin() + rar::kMainHeaderSize, old.mainHeader.end());

    // Each old member stays where it was, replaced by a new file of the same
    // name; the other new files follow.
    std::vector<ARCHIVEMEMBER> members;
    std::vector<bool> kept(old.members.size(), false), used(collector.members.size(), false);
    int replaced = 0;
    bool anyEncrypted = false;
    for (size_t i = 0; i < old.members.size(); i++) {
        const CATALOGUEMEMBER& member = old.members[i];
        // Each old member takes the first unused new file of a matching name. For example, old a,
        // b with new b, c gives a (kept), b (new file), c (added): 1 added, 1 replaced, 1 kept.
        size_t match = 0;
        while (match < collector.members.size() && (used[match] || !SameMember(collector.members[match], member))) match++;
        if (match < collector.members.size()) {
            used[match] = true;
            members.push_back(collector.members[match]);
            replaced++;
            continue;
        }
        kept[i] = true;
        anyEncrypted = anyEncrypted || member.header.IsEncrypted();
        ARCHIVEMEMBER entry;
        entry.name = StoredNameOf(member);
        entry.directory = member.header.IsDirectory();
        entry.dosTime = member.header.time;
        // In a non-solid archive the stored header bytes and packed data are copied without
        // decoding.
        if (!merged.solid) {
            auto copied = std::make_shared<COPIEDMEMBER>();
            copied->header = member.headerBytes;
            copied->data = member.data;
            entry.copied = copied;
        }
        members.push_back(entry);
    }
    int added = 0;
    for (size_t i = 0; i < collector.members.size(); i++)
        if (!used[i]) {
            members.push_back(collector.members[i]);
            added++;
        }
    // A solid rebuild fills the kept entries with decoded bytes. If any kept member was encrypted
    // and the options carry no password, -p or the engine's password is reused.
    if (merged.solid) {
        if (!DecodeKept(archive, old, kept, reading, &members)) return ORK_FAILED;
        // One stream, one password: members that were encrypted stay so.
        if (anyEncrypted && merged.password.empty())
            merged.password = reading.passwordGiven ? reading.password : ArchivePassword();
    }
    NoteWhatIsDropped(old);
    int result = WriteOrSay(archive, members, merged);
    if (result != ORK_OK) return result;
    // The rewritten archive gets the old permission bits; a failing chmod is ignored.
    chmod(archive.c_str(), existing.st_mode & 07777);
    int keptCount = (int)std::count(kept.begin(), kept.end(), true);
    printf("%s: %d added, %d replaced, %d kept%s\n", archive.c_str(), added, replaced, keptCount,
           merged.solid ? " (solid: packed again)" : " (copied as stored)");
    return ORK_OK;
}
