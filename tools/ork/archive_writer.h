// Writes RAR 2.0 archives: marker, main header, one file header per member
// (names with "\" as separator, version needed to extract 20), the members
// stored or packed, each encrypted with the archive cipher on request, and the
// whole optionally in the engine's scrambled form.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/ork/multimedia.h"

// A member taken over unchanged from another archive: its whole header and its
// packed data as stored there (unscrambled, still encrypted if it was).
struct COPIEDMEMBER {
    std::vector<uint8_t> header;
    std::vector<uint8_t> data;
};

struct ARCHIVEMEMBER {
    std::string name;       // as stored: "\" separators
    std::string sourcePath; // the file the bytes come from; empty for directories
    bool directory = false;
    uint32_t dosTime = 0;   // MS-DOS date and time
    // Instead of sourcePath: the bytes themselves, already in memory.
    std::shared_ptr<const std::vector<uint8_t>> contents;
    // Instead of all the above: a member written exactly as it was stored
    // elsewhere (never in a solid archive, whose members share one stream).
    std::shared_ptr<const COPIEDMEMBER> copied;
};

struct WRITEOPTIONS {
    int level = 3;             // 0 stores, 1 to 5 compress
    // Multimedia mode per member: where a sample says it packs smaller
    // (AUTO), for every member, or never.
    MULTIMEDIA multimedia = MULTIMEDIA::AUTO;
    bool solid = false;
    std::string password;      // empty: no encryption
    bool scramble = false;
    uint8_t scrambleConstant = 0;
    // A comment block kept from another archive, as stored after its main
    // header (the archive tool keeps it when it updates an archive); empty: none.
    std::vector<uint8_t> comment;
    // Called before and after each member with the bytes of member data
    // handled so far (for a progress display); may be empty.
    std::function<void(uint64_t bytesDone)> progress;
};

// Writes the archive at path (through a temporary file, so a failure leaves no
// half-written archive). A solid archive lists folders and empty files before
// the members with data. On failure returns false with a message in *error.
bool WriteArchive(const std::string& path, const std::vector<ARCHIVEMEMBER>& members,
                  const WRITEOPTIONS& options, std::string* error);

// The bytes of member data WriteArchive will handle for member (what its
// progress counts): the file's size, the bytes in memory, or the packed data
// of a copied member.
uint64_t MemberSize(const ARCHIVEMEMBER& member);

// The bytes a scrambled archive starts with: ends with the first 0xFA, does not
// start with "R".
extern const uint8_t kScramblePrefix[];
extern const size_t kScramblePrefixSize;
