// Member names and the file system: the name a file gets in an archive, and the
// safe way back from a member name to a file under the extraction folder.
//
// Extraction never opens an existing path for writing: each file is written to
// a new file in its folder and renamed over the name, so a hard or symbolic
// link standing there is replaced, never written through. Folders on the way
// are opened one level at a time without following links, so nothing lands
// outside the extraction folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The stored name for a path given on the command line: relative, "\" as
// separator, without "." components. False (with a reason) for names that
// cannot be stored: empty, with ".." components, or longer than 259 bytes.
bool MemberNameFromPath(const std::string& path, std::string* name, std::string* reason);

// The components of a member name as a relative path. False (with a reason) for
// absolute names, drive letters and ".." components.
bool ExtractionComponents(const std::string& name, std::vector<std::string>* components,
                          std::string* reason);

// What a file gets besides its bytes.
struct FILEMETA {
    uint32_t dosTime = 0;   // MS-DOS local date and time; 0 or invalid: left as written
    bool readOnly = false;  // the DOS read-only attribute: no write permission
    int unixMode = -1;      // permission bits from a Unix archiver, or -1
};

// Seconds since the epoch for an MS-DOS date and time (local time), or -1 for
// one that names no real day.
int64_t FromDosTime(uint32_t dosTime);

// The extraction folder, with the folders members create inside it.
class EXTRACTIONFOLDER {
public:
    explicit EXTRACTIONFOLDER(const std::string& folder) : folder_(folder) {}

    // Creates the folder itself (and its parents) when missing.
    bool Prepare(std::string* reason);

    enum class ENTRY { NONE, FILE, DIRECTORY };
    // What already stands at components (a link counts as FILE).
    ENTRY Existing(const std::vector<std::string>& components);

    // A folder member: the folders on the way and itself.
    bool MakeDirectory(const std::vector<std::string>& components, uint32_t dosTime,
                       std::string* reason);

    // A file member, written beside its name and renamed over it.
    bool PlaceFile(const std::vector<std::string>& components, const uint8_t* bytes,
                   size_t count, const FILEMETA& meta, std::string* reason);

    // Folder members get their times last: files written into them change them.
    void SetDirectoryTimes();

private:
    // An open descriptor for folder/components[0, count), creating the missing
    // ones; -1 with *reason when one is not a real folder.
    int OpenDirectories(const std::vector<std::string>& components, size_t count, bool create,
                        std::string* reason);

    std::string folder_;
    std::vector<std::pair<std::vector<std::string>, uint32_t>> directoryTimes_;
};
