// Member names and extraction paths.
#include "tools/ork/member_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "data/rar_format.h"

namespace {
// Splits on both "/" and "\" and keeps empty parts, so "a//b/" gives a, "", b, "".
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// The components that name something: no empty ones, no ".".
std::vector<std::string> Meaningful(const std::vector<std::string>& parts) {
    std::vector<std::string> kept;
    for (const std::string& part : parts)
        if (!part.empty() && part != ".") kept.push_back(part);
    return kept;
}

// Runs on the raw parts before empty and "." parts are dropped, so a ".." anywhere refuses the
// name.
bool HasParent(const std::vector<std::string>& parts) {
    for (const std::string& part : parts)
        if (part == "..") return true;
    return false;
}

std::string Joined(const std::vector<std::string>& components, size_t count) {
    std::string path;
    for (size_t i = 0; i < count && i < components.size(); i++) path += (i ? "/" : "") + components[i];
    return path;
}

// umask can only be read by setting it, so it is set and at once restored. The value is taken on
// the first call and kept for the rest of the process.
mode_t CurrentUmask() {
    static mode_t mask = [] {
        mode_t value = umask(022);
        umask(value);
        return value;
    }();
    return mask;
}

// Loops over short writes and retries EINTR. A write of zero bytes counts as failure, so the loop
// cannot spin; errno then holds the cause.
bool WriteAll(int file, const uint8_t* bytes, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t wrote = write(file, bytes + done, count - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += (size_t)wrote;
    }
    return true;
}

// A name for the new file that no one else uses: created with O_EXCL.
int CreateTemporary(int directory, std::string* name) {
    // The pid and a counter shared by all calls form the name, and EEXIST moves on to the next
    // number, up to 100 tries. Mode 0600 and O_NOFOLLOW ensure that neither an existing file nor a
    // link is opened; PlaceFile sets the real mode later.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; attempt++) {
        *name = ".ork-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".part";
        int file = openat(directory, name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file >= 0 || errno != EEXIST) return file;
    }
    return -1;
}

// Sets the access and modification times alike. An invalid DOS time, or a failing futimens, leaves
// the times as the write left them.
void SetTime(int file, uint32_t dosTime) {
    int64_t seconds = FromDosTime(dosTime);
    if (seconds < 0) return;
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = (time_t)seconds;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    futimens(file, times);
}
}  // namespace

// Example: "./dir//f.txt" is stored as dir\f.txt. COLLECTOR::AddMember compares the reason "no
// name to store" as text, so its wording must stay.
bool MemberNameFromPath(const std::string& path, std::string* name, std::string* reason) {
    std::vector<std::string> parts = SplitPath(path);
    if (HasParent(parts)) {
        *reason = "names with \"..\" cannot be stored";
        return false;
    }
    parts = Meaningful(parts);
    name->clear();
    for (const std::string& part : parts) {
        if (!name->empty()) *name += '\\';
        *name += part;
    }
    if (name->empty()) {
        *reason = "no name to store";
        return false;
    }
    if (name->size() > (size_t)rar::kMaxNameLength) {
        *reason = "name longer than 259 bytes";
        return false;
    }
    return true;
}

bool ExtractionComponents(const std::string& name, std::vector<std::string>* components,
                          std::string* reason) {
    // A letter followed by ":" counts as a drive, so "C:x" is refused like "/x".
    bool driveLetter = name.size() >= 2 && name[1] == ':' && isalpha((unsigned char)name[0]);
    if (name.empty() || name[0] == '/' || name[0] == '\\' || driveLetter) {
        *reason = "absolute name refused";
        return false;
    }
    std::vector<std::string> parts = SplitPath(name);
    if (HasParent(parts)) {
        *reason = "name with \"..\" refused";
        return false;
    }
    *components = Meaningful(parts);
    if (components->empty()) {
        *reason = "empty name refused";
        return false;
    }
    return true;
}

// From the top bit down, the fields are: year since 1980 in 7 bits, month 4, day 5, hour 5, minute
// 6, and halved seconds 5. For example, (1 << 21) | (1 << 16) is 1980-01-01 00:00:00 local time.
int64_t FromDosTime(uint32_t dosTime) {
    struct tm local = {};
    local.tm_year = (int)(dosTime >> 25) + 80;
    local.tm_mon = (int)(dosTime >> 21 & 15) - 1;
    local.tm_mday = (int)(dosTime >> 16 & 31);
    local.tm_hour = (int)(dosTime >> 11 & 31);
    local.tm_min = (int)(dosTime >> 5 & 63);
    local.tm_sec = (int)(dosTime & 31) * 2;
    // -1 lets mktime decide whether daylight saving time applies on that date.
    local.tm_isdst = -1;
    if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday == 0 || local.tm_hour > 23 ||
        local.tm_min > 59 || local.tm_sec > 59)
        return -1;
    time_t seconds = mktime(&local);
    return seconds == (time_t)-1 ? -1 : (int64_t)seconds;
}

bool EXTRACTIONFOLDER::Prepare(std::string* reason) {
    // Searching from index 1 keeps a leading "/" from giving an empty path; "out/a/b" makes out,
    // then out/a, then out/a/b. mkdir errors are ignored because stat afterwards decides the
    // outcome.
    for (size_t at = folder_.find('/', 1); at != std::string::npos; at = folder_.find('/', at + 1))
        mkdir(folder_.substr(0, at).c_str(), 0777);
    mkdir(folder_.c_str(), 0777);
    struct stat info;
    if (stat(folder_.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    *reason = "cannot create " + folder_ + ": " + strerror(errno);
    return false;
}

int EXTRACTIONFOLDER::OpenDirectories(const std::vector<std::string>& components, size_t count,
                                      bool create, std::string* reason) {
    // The extraction folder itself is opened following links; only the components below it use
    // O_NOFOLLOW.
    int directory = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) {
        *reason = "cannot open " + folder_ + ": " + strerror(errno);
        return -1;
    }
    for (size_t i = 0; i < count; i++) {
        const char* name = components[i].c_str();
        // EEXIST is accepted, because openat then decides whether what stands there is a real
        // folder.
        if (create && mkdirat(directory, name, 0777) != 0 && errno != EEXIST) {
            *reason = "cannot create " + Joined(components, i + 1) + ": " + strerror(errno);
            close(directory);
            return -1;
        }
        int next = openat(directory, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Each parent is closed once its child is open, so the caller owns exactly the descriptor
        // returned.
        close(directory);
        // ENOTDIR means a file stands in the way, and ELOOP means a symbolic link refused by
        // O_NOFOLLOW.
        if (next < 0) {
            *reason = (errno == ENOTDIR || errno == ELOOP)
                          ? Joined(components, i + 1) + " exists and is not a directory"
                          : "cannot open " + Joined(components, i + 1) + ": " + strerror(errno);
            return -1;
        }
        directory = next;
    }
    return directory;
}

EXTRACTIONFOLDER::ENTRY EXTRACTIONFOLDER::Existing(const std::vector<std::string>& components) {
    std::string ignored;
    // components must not be empty, which ExtractionComponents ensures. Any folder on the way that
    // is missing or cannot be opened gives NONE.
    int directory = OpenDirectories(components, components.size() - 1, false, &ignored);
    if (directory < 0) return ENTRY::NONE;
    struct stat info;
    ENTRY entry = ENTRY::NONE;
    if (fstatat(directory, components.back().c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        entry = S_ISDIR(info.st_mode) ? ENTRY::DIRECTORY : ENTRY::FILE;
    close(directory);
    return entry;
}

bool EXTRACTIONFOLDER::MakeDirectory(const std::vector<std::string>& components, uint32_t dosTime,
                                     std::string* reason) {
    int directory = OpenDirectories(components, components.size(), true, reason);
    if (directory < 0) return false;
    close(directory);
    // Kept so that SetDirectoryTimes can set the time after all files are written.
    directoryTimes_.push_back({components, dosTime});
    return true;
}

bool EXTRACTIONFOLDER::PlaceFile(const std::vector<std::string>& components, const uint8_t* bytes,
                                 size_t count, const FILEMETA& meta, std::string* reason) {
    int directory = OpenDirectories(components, components.size() - 1, true, reason);
    if (directory < 0) return false;
    std::string target = components.back();
    std::string temporary;
    int file = CreateTemporary(directory, &temporary);
    if (file < 0) {
        *reason = "cannot create a file in " + (components.size() > 1 ? Joined(components, components.size() - 1) : folder_) +
                  ": " + strerror(errno);
        close(directory);
        return false;
    }
    // Without Unix bits the file gets 0666; read-only clears the write bits, and then the umask
    // applies. For example, 0755 with read-only under umask 022 gives 0555, and no mode under
    // umask 022 gives 0644.
    mode_t mode = meta.unixMode >= 0 ? (mode_t)meta.unixMode & 0777 : 0666;
    if (meta.readOnly) mode &= ~(mode_t)0222;
    mode &= ~CurrentUmask();
    bool written = WriteAll(file, bytes, count);
    // Saved at once, because fchmod and close may change errno before the message is built.
    int writeError = errno;
    if (written) {
        // Mode and time go on the temporary file before the rename, so the target name never shows
        // an unfinished file.
        fchmod(file, mode);
        SetTime(file, meta.dosTime);
    }
    written = close(file) == 0 && written;
    // The renameat below replaces a file or link standing at the name without writing through it.
    if (!written) {
        *reason = "cannot write " + Joined(components, components.size()) + ": " + strerror(writeError);
    } else if (renameat(directory, temporary.c_str(), directory, target.c_str()) != 0) {
        *reason = "cannot create " + Joined(components, components.size()) + ": " + strerror(errno);
        written = false;
    }
    // On any failure the temporary file is removed, so only a finished file is left behind.
    if (!written) unlinkat(directory, temporary.c_str(), 0);
    close(directory);
    return written;
}

void EXTRACTIONFOLDER::SetDirectoryTimes() {
    // Setting a time changes no other folder's, so the order does not matter.
    for (auto it = directoryTimes_.begin(); it != directoryTimes_.end(); ++it) {
        std::string ignored;
        // Reopens each folder without creating anything, and skips one that can no longer be
        // opened.
        int directory = OpenDirectories(it->first, it->first.size(), false, &ignored);
        if (directory < 0) continue;
        SetTime(directory, it->second);
        close(directory);
    }
}
