// ork l: the members with size, packed size, ratio, date, attributes, CRC,
// method and flags; -v gives every header field, one member at a time.
#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "tools/ork/archive_catalogue.h"
#include "tools/ork/member_checks.h"
#include "tools/ork/ork.h"

using namespace rar;

namespace {
// Host system code whose attributes are Unix permission bits rather than MS-DOS attribute bits;
// both Attributes and HostName's table (index 3) rely on it.
constexpr uint8_t kHostUnix = 3;

// The format attribute lets the compiler check each call's arguments against its format string, as
// it does for printf.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats into a 256-byte buffer: vsnprintf truncates anything longer, so the result holds at most
// 255 characters. The fields built here are far shorter.
std::string Format(const char* format, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

// Unpacks an MS-DOS time: bits 25-31 are years since 1980, 21-24 the month, 16-20 the day, 11-15
// the hour, 5-10 the minute and 0-4 the seconds halved. Example: 0x28CF63C5 gives year 20, month
// 6, day 15, hour 12, minute 30 and 5 halves, so "2000-06-15 12:30:10".
std::string DateTime(uint32_t dos) {
    unsigned month = dos >> 21 & 15, day = dos >> 16 & 31;
    // Only the month and day are checked, so a zero time (month 0) shows as dashes; the hour and
    // minute are printed as stored.
    if (month < 1 || month > 12 || day < 1) return "----------- --:--:--";
    // The seconds field counts two-second steps, hence the doubling. The 7-bit year reaches 1980 +
    // 127 = 2107.
    return Format("%04u-%02u-%02u %02u:%02u:%02u", 1980 + (dos >> 25), month, day, dos >> 11 & 31,
                  dos >> 5 & 63, (dos & 31) * 2);
}

// "DRHSA" with a dot for each attribute not set, or rwx bits from a Unix archiver.
std::string Attributes(const MEMBERHEADER& header) {
    uint32_t a = header.attributes;
    // For a Unix host the low nine bits are permissions, and bit 8 is the owner's read bit, so i =
    // 0 tests bit 8. Example: 0755 gives "rwxr-xr-x", or "drwxr-xr-x" for a directory.
    if (header.hostSystem == kHostUnix) {
        std::string bits = header.IsDirectory() ? "d" : "-";
        const char* letters = "rwxrwxrwx";
        for (int i = 0; i < 9; i++) bits += (a >> (8 - i) & 1) ? letters[i] : '-';
        return bits;
    }
    // MS-DOS bits: 0x10 directory, 0x01 read-only, 0x02 hidden, 0x04 system, 0x20 archive. The
    // directory flag in the header also gives 'D'. Example: 0x21 gives ".R..A".
    std::string letters;
    letters += (a & 0x10) || header.IsDirectory() ? 'D' : '.';
    letters += (a & 0x01) ? 'R' : '.';
    letters += (a & 0x02) ? 'H' : '.';
    letters += (a & 0x04) ? 'S' : '.';
    letters += (a & 0x20) ? 'A' : '.';
    return letters;
}

// Codes above kMethodStored up to kMethodBest are numbered by their distance from it, so
// kMethodStored + 3 is "m3". A member needing a version below kVersion20 gets "/1.5". Any other
// code is shown in hex.
std::string MethodName(const MEMBERHEADER& header) {
    if (header.IsStored()) return "stored";
    if (header.method > kMethodStored && header.method <= kMethodBest) {
        std::string name = "m" + std::to_string(header.method - kMethodStored);
        return header.version < kVersion20 ? name + "/1.5" : name;
    }
    return Format("0x%02X", header.method);
}

// One letter per property in a fixed order (D E S < > C), or "-" when none is set, so the Flags
// column is never empty. ListCommand prints the legend for < and >.
std::string FlagLetters(const CATALOGUEMEMBER& member) {
    const MEMBERHEADER& header = member.header;
    std::string letters;
    if (header.IsDirectory()) letters += 'D';
    if (header.IsEncrypted()) letters += 'E';
    if (header.ContinuesSolid()) letters += 'S';
    if (member.SplitBefore()) letters += '<';
    if (member.SplitAfter()) letters += '>';
    if (member.comment.present) letters += 'C';
    return letters.empty() ? "-" : letters;
}

// Only host codes 0 to 5 have names; any larger code is "unknown".
const char* HostName(uint8_t host) {
    static const char* const names[] = {"MS-DOS", "OS/2", "Win32", "Unix", "Mac OS", "BeOS"};
    return host < 6 ? names[host] : "unknown";
}

// Bits 5-7 of the flags select a dictionary of 64 KiB shifted left by their value: 0 gives 64 KiB,
// 4 gives 1024 KiB, 7 gives 8192 KiB. A directory shows "folder" instead.
std::string Dictionary(const MEMBERHEADER& header) {
    if (header.IsDirectory()) return "folder";
    return std::to_string(64 << (header.flags >> 5 & 7)) + " KiB dictionary";
}

// Prints nothing for an absent comment, and only the reason for one that could not be decoded.
// Otherwise each line of the text goes out two spaces deeper than indent.
void PrintComment(const char* label, const COMMENT& comment, const char* indent) {
    if (!comment.present) return;
    if (!comment.problem.empty()) {
        printf("%s%s: cannot be shown: %s\n", indent, label, comment.problem.c_str());
        return;
    }
    printf("%s%s:\n", indent, label);
    std::string text = Printable(comment.text, true);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        printf("%s  %s\n", indent, text.substr(start, end - start).c_str());
        start = end + 1;
    }
}

// Bit i of the main header flags names words[i] for bits 0 to 6; higher bits are not shown.
// Example: 0x0009 gives "volume, solid", and 0 gives "none".
std::string MainFlagWords(uint16_t flags) {
    static const char* const words[] = {"volume", "comment", "locked", "solid",
                                        "new volume names", "authenticity", "recovery record"};
    std::string text;
    for (int bit = 0; bit < 7; bit++)
        if (flags & (1 << bit)) text += std::string(text.empty() ? "" : ", ") + words[bit];
    return text.empty() ? "none" : text;
}

// Words are joined by commas in a fixed order. Salt (0x0400) and extended times (0x1000) are
// tested as raw flag bits.
std::string FileFlagWords(const CATALOGUEMEMBER& member) {
    const MEMBERHEADER& header = member.header;
    std::string text;
    auto add = [&](bool set, const std::string& word) {
        if (set) text += (text.empty() ? "" : ", ") + word;
    };
    add(member.SplitBefore(), "continued from the previous volume");
    add(member.SplitAfter(), "continues in the next volume");
    add(header.IsEncrypted(), "encrypted");
    add(member.comment.present, "comment");
    add(header.ContinuesSolid(), "continues the solid stream");
    add(header.flags & kLargeSizes, "64-bit sizes");
    add(header.flags & kUnicodeName, "Unicode name");
    add(header.flags & 0x0400, "salt");
    add(header.flags & 0x1000, "extended times");
    return text.empty() ? "none" : text;
}

// Names the non-member blocks the catalogue lists. Types 0x76 and 0x79 share a name, and any type
// not listed is "unknown block".
const char* BlockName(uint8_t type) {
    switch (type) {
        case 0x75: return "comment";
        case 0x76: return "authenticity information";
        case kSubblock: return "subblock";
        case 0x78: return "recovery record";
        case 0x79: return "authenticity information";
        case 0x7A: return "service block";
        case kEndOfArchive: return "end of archive";
    }
    return "unknown block";
}

// The -v view: one block of lines per member, with every header field.
void PrintTechnical(const CATALOGUEMEMBER& member) {
    const MEMBERHEADER& h = member.header;
    printf("\n%s\n", Printable(member.name.shown).c_str());
    // The stored name is shown only when it differs from the shown one or a Unicode form exists.
    // Bytes outside printable ASCII appear as \xNN, so 0x81 prints as "\x81".
    if (member.name.hasUnicode || member.name.oem != member.name.shown) {
        std::string oem;
        for (unsigned char c : member.name.oem)
            oem += (c >= 0x20 && c < 0x7F) ? std::string(1, (char)c) : Format("\\x%02x", c);
        printf("  stored name:  %s%s\n", oem.c_str(), member.name.hasUnicode ? " (and a Unicode form)" : "");
    }
    // The product is computed in 64 bits because 100 times a 32-bit size can exceed 32 bits.
    // Example: packed 300 of 1200 gives 25. An empty member gives 0 rather than dividing by zero.
    uint32_t ratio = h.unpackedSize ? (uint32_t)(100ull * h.packedSize / h.unpackedSize) : 0;
    printf("  size:         %" PRIu32 " bytes, packed %" PRIu32 " (%" PRIu32 "%%)\n", h.unpackedSize,
           h.packedSize, ratio);
    // The version is stored in tenths, so 20 prints as "2.0".
    printf("  method:       %s (0x%02X), version %u.%u needed, %s\n", MethodName(h).c_str(), h.method,
           h.version / 10, h.version % 10, Dictionary(h).c_str());
    printf("  modified:     %s (MS-DOS time 0x%08" PRIX32 ")\n", DateTime(h.time).c_str(), h.time);
    printf("  attributes:   %s (0x%08" PRIX32 "), host %s\n", Attributes(h).c_str(), h.attributes,
           HostName(h.hostSystem));
    printf("  CRC-32:       %08" PRIx32 "\n", h.crc);
    printf("  flags:        0x%04X: %s\n", h.flags, FileFlagWords(member).c_str());
    // A header whose CRC does not match is only reported here; reading does not reject it.
    printf("  header:       at byte %" PRId64 ", %u bytes, CRC %s\n", h.blockStart, h.headerSize,
           member.headerCrcOk ? "matches" : "does not match (not checked when reading)");
    PrintComment("comment", member.comment, "  ");
    std::string problem = UnsupportedReason(member);
    if (!problem.empty()) printf("  note:         %s\n", problem.c_str());
}

void PrintArchiveFacts(const std::string& archive, const ARCHIVECATALOGUE& catalogue) {
    printf("Archive %s\n", archive.c_str());
    printf("  form:         RAR 2.0, %s\n", catalogue.info.scrambled ? "scrambled" : "plain");
    printf("  main flags:   0x%04X: %s\n", catalogue.info.mainFlags,
           MainFlagWords(catalogue.info.mainFlags).c_str());
    printf("  main header:  %zu bytes\n", catalogue.mainHeader.size());
    // Each non-member block is listed with its type, offset and size.
    for (const OTHERBLOCK& block : catalogue.others)
        printf("  block:        %s (0x%02X) at byte %" PRId64 ", %" PRIu32 " bytes\n", BlockName(block.type),
               block.type, block.position, block.size);
    PrintComment("comment", catalogue.comment, "  ");
}

// These column widths must stay in step with PrintRow's format, or the rows no longer sit under
// their headings.
void PrintTableHeader(const std::string& archive, const ARCHIVECATALOGUE& catalogue) {
    const ARCHIVEINFO& info = catalogue.info;
    printf("Archive %s%s%s%s\n", archive.c_str(), info.solid ? " (solid)" : "",
           info.scrambled ? " (scrambled)" : "", catalogue.Volume() ? " (volume)" : "");
    PrintComment("Comment", catalogue.comment, "");
    printf("%12s %12s %5s  %-19s %-10s %-8s %-6s %-5s %s\n", "Size", "Packed", "Ratio", "Modified",
           "Attributes", "CRC-32", "Method", "Flags", "Name");
}

// The Ratio column can exceed 100% when packing made a member larger. Directories leave the CRC
// column blank.
void PrintRow(const CATALOGUEMEMBER& member) {
    const MEMBERHEADER& h = member.header;
    uint32_t ratio = h.unpackedSize ? (uint32_t)(100ull * h.packedSize / h.unpackedSize) : 0;
    std::string crc = h.IsDirectory() ? "" : Format("%08" PRIx32, h.crc);
    printf("%12" PRIu32 " %12" PRIu32 " %4" PRIu32 "%%  %-19s %-10s %-8s %-6s %-5s %s\n", h.unpackedSize,
           h.packedSize, ratio, DateTime(h.time).c_str(), Attributes(h).c_str(), crc.c_str(),
           MethodName(h).c_str(), FlagLetters(member).c_str(), Printable(member.name.shown).c_str());
}
}  // namespace

// Reads the catalogue once; ORK_NO_ARCHIVE with the reader's problem text when it cannot be read.
int ListCommand(const std::string& archive, const READOPTIONS& options) {
    OEMCHARSET charset(options.charset);
    ARCHIVECATALOGUE catalogue;
    std::string problem;
    if (!ReadCatalogue(archive, charset, false, &catalogue, &problem)) {
        Complain(problem);
        return ORK_NO_ARCHIVE;
    }
    SELECTION selection(options.members);
    // With the bare option only the chosen names are printed, with no header or totals, and the
    // exit status still reports unmatched patterns.
    if (options.bare) {
        for (const CATALOGUEMEMBER& member : catalogue.members)
            if (selection.Chosen(member.name.shown)) printf("%s\n", Printable(member.name.shown).c_str());
        for (const std::string& missing : selection.Unmatched()) Complain("no member matches " + missing);
        return selection.Unmatched().empty() ? ORK_OK : ORK_FAILED;
    }
    uint64_t totalPacked = 0, totalSize = 0;
    int members = 0;
    if (options.verbose)
        PrintArchiveFacts(archive, catalogue);
    else
        PrintTableHeader(archive, catalogue);
    // In table view the subblock note is printed once, before the first chosen member that lies
    // beyond a subblock.
    bool subblockNoted = false;
    for (const CATALOGUEMEMBER& member : catalogue.members) {
        if (!selection.Chosen(member.name.shown)) continue;
        if (member.beyondSubblock && !subblockNoted && !options.verbose) {
            printf("(a subblock stands here: the engine reads no member past it)\n");
            subblockNoted = true;
        }
        if (options.verbose)
            PrintTechnical(member);
        else
            PrintRow(member);
        // Totals cover only the chosen members and use 64 bits, so sums past 4 GiB do not wrap.
        totalPacked += member.header.packedSize;
        totalSize += member.header.unpackedSize;
        members++;
    }
    if (options.verbose) printf("\n");
    printf("%12" PRIu64 " %12" PRIu64 " %4" PRIu64 "%%  %d member%s\n", totalSize, totalPacked,
           totalSize ? 100 * totalPacked / totalSize : 0, members, members == 1 ? "" : "s");
    // Split members are looked for among all members, not only the chosen ones, so the legend can
    // appear even for a selection without any.
    bool anySplit = false;
    for (const CATALOGUEMEMBER& member : catalogue.members)
        anySplit = anySplit || member.SplitBefore() || member.SplitAfter();
    if (anySplit && !options.verbose)
        printf("< continued from the previous volume, > continues in the next: multi-volume archives are not supported\n");
    // A pattern that matched nothing makes the command fail even though the listing was printed.
    int result = ORK_OK;
    for (const std::string& missing : selection.Unmatched()) {
        Complain("no member matches " + missing);
        result = ORK_FAILED;
    }
    return result;
}
