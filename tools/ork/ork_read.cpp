// ork l, t and x: they read archives through the engine's own ARCHIVEREADER,
// so what they accept is exactly what the demo accepts.
#include <sys/stat.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "data/archive_reader.h"
#include "engine/settings.h"
#include "tools/ork/member_paths.h"
#include "tools/ork/ork.h"

using namespace rar;

namespace {
// Hands out the engine's shared reader after setting ScrambleConstant() on it, so every List and
// ExtractEach below runs with that constant.
ARCHIVEREADER& Reader() {
    ARCHIVEREADER& reader = TheArchiveReader();
    reader.SetScrambleConstant(ScrambleConstant());
    return reader;
}

// Opens and closes the archive only to report a missing or unreadable file with the system's error
// text before the reader is used.
bool CanOpen(const std::string& archive) {
    FILE* file = fopen(archive.c_str(), "rb");
    if (!file) {
        Complain("cannot open " + archive + ": " + strerror(errno));
        return false;
    }
    fclose(file);
    return true;
}

// The extraction folder and its parents, as needed.
bool MakeFolder(const std::string& folder) {
    // Creates each prefix ending before a '/', so "out/a/b" makes "out", then "out/a", then
    // "out/a/b". The search starts at 1, so a leading '/' yields no empty path. mkdir failures
    // (such as folders that already exist) are ignored, and the final stat decides.
    for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1))
        mkdir(folder.substr(0, at).c_str(), 0755);
    mkdir(folder.c_str(), 0755);
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Only NOT_AN_ARCHIVE counts as failure; any other end, including SUBBLOCK, lets the command
// report its results.
bool Recognised(WALKEND end, const std::string& archive) {
    if (end != WALKEND::NOT_AN_ARCHIVE) return true;
    Complain(archive + ": not an archive");
    return false;
}

void NoteSubblock(WALKEND end) {
    if (end == WALKEND::SUBBLOCK)
        printf("(a subblock follows: the engine reads no member past it)\n");
}

// Same numbering as the listing's table but without a version suffix; snprintf keeps the hex form
// within the 8-byte buffer.
std::string MethodName(const MEMBERHEADER& header) {
    if (header.method == kMethodStored) return "stored";
    if (header.method > kMethodStored && header.method <= kMethodBest)
        return "m" + std::to_string(header.method - kMethodStored);
    char text[8];
    snprintf(text, sizeof text, "0x%02X", header.method);
    return text;
}

// Only the directory, encrypted and solid-continuation properties are shown here.
std::string FlagLetters(const MEMBERHEADER& header) {
    std::string letters;
    if (header.IsDirectory()) letters += 'D';
    if (header.IsEncrypted()) letters += 'E';
    if (header.ContinuesSolid()) letters += 'S';
    return letters.empty() ? "-" : letters;
}

// Why a member failed, as one line.
std::string Failure(const MEMBERHEADER& header, MEMBERRESULT result) {
    // For a CRC mismatch, an encrypted member hints at the password, and a packed member older
    // than kCipherVersion notes the 1.x format. For BAD_VERSION, a version of 15 reads "needs
    // version 1.5".
    std::string name = header.name;
    switch (result) {
        case MEMBERRESULT::CRC_MISMATCH:
            if (header.IsEncrypted()) return "CRC mismatch in " + name + " \u2014 wrong password?";
            if (header.version < rar::kCipherVersion && !header.IsStored())
                return "CRC mismatch in " + name + " (packed by a version 1.x archiver; the reader "
                       "decodes only the 2.0 format)";
            return "CRC mismatch in " + name;
        case MEMBERRESULT::BAD_VERSION:
            return name + ": needs version " + std::to_string(header.version / 10) + "." +
                   std::to_string(header.version % 10) + " to extract; the reader handles 1.3 to 2.0";
        case MEMBERRESULT::TOO_LARGE:
            return name + ": claims more bytes than its packed data or the reader's limit allow";
        case MEMBERRESULT::NO_MEMORY:
            return name + ": out of memory";
        case MEMBERRESULT::OK:
            break;
    }
    return name;
}
}  // namespace

void Complain(const std::string& message) { fprintf(stderr, "ork: %s\n", message.c_str()); }

// The header line is printed at the first member, after List has filled info with the solid and
// scrambled bits, or after the walk when no member came.
int ListCommand(const std::string& archive) {
    if (!CanOpen(archive)) return 1;
    ARCHIVEINFO info;
    uint64_t totalPacked = 0, totalSize = 0;
    int members = 0;
    bool headerPrinted = false;
    auto printHeader = [&]() {
        printf("Archive %s%s%s\n", archive.c_str(), info.solid ? " (solid)" : "",
               info.scrambled ? " (scrambled)" : "");
        printf("%12s %12s %6s %-7s %-5s %s\n", "Size", "Packed", "Ratio", "Method", "Flags", "Name");
        headerPrinted = true;
    };
    WALKEND end = Reader().List(archive.c_str(), &info, [&](const MEMBERHEADER& header) {
        if (!headerPrinted) printHeader();
        uint32_t ratio = header.unpackedSize
                             ? (uint32_t)(100ull * header.packedSize / header.unpackedSize)
                             : 0;
        printf("%12" PRIu32 " %12" PRIu32 " %5" PRIu32 "%% %-7s %-5s %s\n", header.unpackedSize,
               header.packedSize, ratio, MethodName(header).c_str(), FlagLetters(header).c_str(),
               header.name);
        totalPacked += header.packedSize;
        totalSize += header.unpackedSize;
        members++;
    });
    if (!Recognised(end, archive)) return 1;
    if (!headerPrinted) printHeader();
    NoteSubblock(end);
    printf("%12" PRIu64 " %12" PRIu64 " %5" PRIu64 "%% %d member%s\n", totalSize, totalPacked,
           totalSize ? 100 * totalPacked / totalSize : 0, members, members == 1 ? "" : "s");
    return 0;
}

// A directory that decoded fine is neither printed nor counted, but a failed one counts as tested
// and failed.
int TestCommand(const std::string& archive, const std::string& password) {
    if (!CanOpen(archive)) return 1;
    int failures = 0, tested = 0;
    WALKEND end = Reader().ExtractEach(
        archive.c_str(), password.c_str(),
        [&](const MEMBERHEADER& header, const uint8_t*, int32_t, MEMBERRESULT result) {
            if (header.IsDirectory() && result == MEMBERRESULT::OK) return;
            tested++;
            if (result == MEMBERRESULT::OK) {
                printf("OK  %s\n", header.name);
            } else {
                Complain(Failure(header, result));
                failures++;
            }
        });
    if (!Recognised(end, archive)) return 1;
    NoteSubblock(end);
    if (failures) {
        Complain(archive + ": " + std::to_string(failures) + " of " + std::to_string(tested) +
                 " members failed");
        return 1;
    }
    printf("All OK: %d member%s\n", tested, tested == 1 ? "" : "s");
    return 0;
}

// A failing member is reported and counted, and the walk goes on with the next. The exit status is
// 1 if any failed.
int ExtractCommand(const std::string& archive, const std::string& password,
                   const std::string& folder) {
    if (!CanOpen(archive)) return 1;
    if (!MakeFolder(folder)) {
        Complain("cannot create " + folder + ": " + strerror(errno));
        return 1;
    }
    int failures = 0;
    WALKEND end = Reader().ExtractEach(
        archive.c_str(), password.c_str(),
        [&](const MEMBERHEADER& header, const uint8_t* data, int32_t count, MEMBERRESULT result) {
            if (result != MEMBERRESULT::OK) {
                Complain(Failure(header, result));
                failures++;
                return;
            }
            std::vector<std::string> components;
            std::string why;
            // ExtractionComponents splits the name and can refuse it with a reason. Only then does
            // CreateInside write the directory or file under folder; either failure's reason goes
            // into the same message.
            if (!ExtractionComponents(header.name, &components, &why) ||
                !CreateInside(folder, components, header.IsDirectory(), data, (size_t)count, &why)) {
                Complain(std::string(header.name) + ": " + why);
                failures++;
                return;
            }
            printf("%s\n", header.name);
        });
    if (!Recognised(end, archive)) return 1;
    NoteSubblock(end);
    return failures ? 1 : 0;
}
