// The ork commands. Each returns the process exit code (ORKEXIT) and says why
// on standard error when something failed.
#pragma once

#include <string>
#include <vector>

#include "tools/ork/archive_writer.h"

enum ORKEXIT {
    ORK_OK = 0,
    ORK_FAILED = 1,       // some members failed (damaged, unsupported, refused, not found, kept)
    ORK_USAGE = 2,        // the command line is wrong
    ORK_NO_ARCHIVE = 3,   // the archive cannot be opened or is not one ork can read or update
    ORK_CANNOT_WRITE = 4, // the new archive or the extraction folder cannot be written
};

// What to do with a file that already exists where a member goes.
enum class OVERWRITE { ASK, ALWAYS, NEVER };

// Options of the reading commands (l, t, x) and of updates.
struct READOPTIONS {
    std::string password;        // for encrypted members
    bool passwordGiven = false;  // -p given; otherwise the engine's password
    std::string charset;         // --charset; empty: CP437, UTF-8 names kept
    std::vector<std::string> members;  // chosen members; none: all
    std::string folder;          // -o; empty: the current folder (or the old DIR form)
    OVERWRITE overwrite = OVERWRITE::ASK;
    bool verbose = false;        // l -v
    bool bare = false;           // l -b: names only
};

// ork a: adds the files (folders recursively) to archive, replacing members of
// the same name; a new archive when it does not exist or fresh (-f) is set.
int AddCommand(const std::string& archive, const std::vector<std::string>& inputs,
               const WRITEOPTIONS& options, const READOPTIONS& reading, bool fresh);

// ork l: lists the members (with -v, every header field).
int ListCommand(const std::string& archive, const READOPTIONS& options);

// ork t: extracts the chosen members in memory and checks their CRCs.
int TestCommand(const std::string& archive, const READOPTIONS& options);

// ork x: extracts the chosen members under the folder.
int ExtractCommand(const std::string& archive, const READOPTIONS& options);

// Prints "ork: " and the message on standard error.
void Complain(const std::string& message);
