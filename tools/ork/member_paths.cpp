// Member names and extraction paths.
#include "tools/ork/member_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "data/rar_format.h"

namespace {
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

bool HasParent(const std::vector<std::string>& parts) {
    for (const std::string& part : parts)
        if (part == "..") return true;
    return false;
}

// Makes one directory level, refusing anything that is there but is not a real
// directory (a link could lead out of the extraction folder).
bool EnsureDirectory(const std::string& path, std::string* reason) {
    struct stat info;
    if (lstat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return true;
        *reason = path + " exists and is not a directory";
        return false;
    }
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
    *reason = "cannot create " + path + ": " + strerror(errno);
    return false;
}

bool WriteNewFile(const std::string& path, const uint8_t* bytes, size_t count, std::string* reason) {
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
    if (file < 0) {
        *reason = "cannot create " + path + ": " + strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < count) {
        ssize_t wrote = write(file, bytes + done, count - done);
        if (wrote <= 0) {
            *reason = "cannot write " + path + ": " + strerror(errno);
            close(file);
            return false;
        }
        done += (size_t)wrote;
    }
    if (close(file) != 0) {
        *reason = "cannot write " + path + ": " + strerror(errno);
        return false;
    }
    return true;
}
}  // namespace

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

bool CreateInside(const std::string& folder, const std::vector<std::string>& components,
                  bool directory, const uint8_t* bytes, size_t count, std::string* reason) {
    std::string path = folder;
    size_t directories = directory ? components.size() : components.size() - 1;
    for (size_t i = 0; i < directories; i++) {
        path += "/" + components[i];
        if (!EnsureDirectory(path, reason)) return false;
    }
    if (directory) return true;
    return WriteNewFile(path + "/" + components.back(), bytes, count, reason);
}
