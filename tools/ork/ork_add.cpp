// ork a: collects the files to store (folders recursively, in name order) and
// writes the archive.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "data/archive_reader.h"
#include "tools/ork/member_paths.h"
#include "tools/ork/ork.h"

namespace {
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
    for (const ARCHIVEMEMBER& earlier : members)
        if (MemberNamesMatch(earlier.name.c_str(), member.name.c_str())) {
            Complain(path + ": the archive already has a member named " + earlier.name);
            return false;
        }
    member.directory = S_ISDIR(info.st_mode);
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
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (!Add(path + "/" + name)) return false;
    return true;
}
}  // namespace

int AddCommand(const std::string& archive, const std::vector<std::string>& inputs,
               const WRITEOPTIONS& options) {
    COLLECTOR collector;
    for (const std::string& input : inputs)
        if (!collector.Add(input)) return 1;
    std::string error;
    if (!WriteArchive(archive, collector.members, options, &error)) {
        Complain(archive + ": " + error);
        return 1;
    }
    return 0;
}
