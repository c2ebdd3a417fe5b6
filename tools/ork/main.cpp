// ork: builds, lists, tests and extracts the engine's data archives.
// The command line: a command letter, then options and operands in any order
// ("--" ends the options). Every failure ends with a message on standard
// error and one of the exit codes in ork.h.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/rar_cipher.h"
#include "engine/settings.h"
#include "tools/ork/member_names.h"
#include "tools/ork/ork.h"
#include "tools/version.h"

namespace {
// Printed on standard error with every usage error, and on standard output before kHelp for
// --help.
const char kUsage[] =
    "usage: ork a [-f] [-m0..-m5] [-mm|-mm-] [-s] [-pPASSWORD] [--scramble] ARCHIVE FILE...\n"
    "       ork l [-v|-b] [--charset CS] ARCHIVE [MEMBER...]\n"
    "       ork t [-pPASSWORD] [--charset CS] ARCHIVE [MEMBER...]\n"
    "       ork x [-pPASSWORD] [-y|-n] [-o DIR] [--charset CS] ARCHIVE [MEMBER...]\n"
    "       ork --help | --version\n";

// Shown only when --help, -h or help is the sole argument.
const char kHelp[] =
    "ork builds, lists, tests and extracts the RAR 2.0 data archives the demo reads\n"
    "(vexdata.ork). l, t and x read through the engine's own reader, so what they\n"
    "accept is exactly what the demo accepts.\n"
    "\n"
    "Commands:\n"
    "  a   add FILEs (folders with everything in them) to ARCHIVE. An existing\n"
    "      archive keeps its members: files of the same name replace them, others\n"
    "      are added at the end. The new archive is written beside the old one and\n"
    "      renamed over it only when complete. Members that stay are copied as\n"
    "      stored; a solid archive is packed again as a whole.\n"
    "  l   list the members: size, packed size, ratio, date and time, attributes,\n"
    "      CRC-32, method and flags, and the archive comment.\n"
    "  t   test: decode the members in memory and check their CRC-32.\n"
    "  x   extract the members (all, or those named) into the current folder or DIR.\n"
    "      \"ork x ARCHIVE DIR\", where DIR names no member, extracts all into DIR.\n"
    "      t and x decode the members of a plain (not solid) archive on two threads;\n"
    "      they report and write them in the archive's order all the same.\n"
    "\n"
    "Options:\n"
    "  -f             a: write a new archive, replacing ARCHIVE whatever it held\n"
    "  -m0 .. -m5     a: store (-m0), fastest (-m1) .. best (-m5); default -m3\n"
    "  -mm, -mm-      a: multimedia mode for every member (-mm) or none (-mm-);\n"
    "                 by default each member gets it when a sample of it packs\n"
    "                 smaller so (raw pictures, sound)\n"
    "  -s             a: solid archive (an existing solid archive stays solid)\n"
    "  --scramble     a: the engine's scrambled form (a scrambled archive stays so)\n"
    "  -pPASSWORD     a: encrypt new members; t, x: decrypt with PASSWORD\n"
    "                 (default: the engine's archive password)\n"
    "  -v             l: every header field, member by member\n"
    "  -b             l: the names alone, one per line (for scripts)\n"
    "  -o DIR         x: extract into DIR (created when missing)\n"
    "  -y             x: overwrite existing files without asking\n"
    "  -n             x: never overwrite existing files (they are kept)\n"
    "                 Without -y or -n, ork asks on a terminal and otherwise keeps\n"
    "                 the file and counts the member as failed.\n"
    "  --charset CS   the code page of names without a Unicode form, for iconv\n"
    "                 (CP437 by default, e.g. CP866, CP850); by default names that\n"
    "                 already are valid UTF-8 are taken as they are\n"
    "  --help         this text;  --version  the version\n"
    "\n"
    "MEMBER is a name as listed, a shell pattern (quoted: 'scenes/*.3ds') or a\n"
    "folder; letter case and / against \\ do not count.\n"
    "\n"
    "Flags in the listing: D folder, E encrypted, S continues the solid stream,\n"
    "< continued from the previous volume, > continues in the next volume,\n"
    "C has a comment. Method m1..m5, with /1.5 when packed by a RAR 1.5 archiver.\n"
    "\n"
    "The reader handles RAR 2.0 members; it does not read members packed with the\n"
    "1.5 method or encrypted with the 1.5 cipher, members split over volumes, or\n"
    "anything after a subblock. ork names such members instead of failing their CRC.\n"
    "\n"
    "Times: extracted files get the member's MS-DOS date and time (local time);\n"
    "the read-only attribute removes write permission; an archive written on Unix\n"
    "gives its permission bits. Each file is written as a new file beside its\n"
    "name and renamed into place, so links standing there are replaced, never\n"
    "written through. Progress goes to standard error when it is a terminal.\n"
    "\n"
    "Exit status:\n"
    "  0  success\n"
    "  1  some members failed: damaged (CRC), wrong password, not supported, name\n"
    "     refused, not found, an existing file kept, or an input file missing\n"
    "  2  the command line is wrong\n"
    "  3  the archive cannot be opened, is not an archive, or cannot be updated\n"
    "  4  the new archive or the extraction folder cannot be written\n";

// An empty problem prints the usage alone, as when no command is given; the result is always
// ORK_USAGE so that main can return it directly.
int Usage(const std::string& problem) {
    if (!problem.empty()) Complain(problem);
    fputs(kUsage, stderr);
    fputs("Try 'ork --help' for more.\n", stderr);
    return ORK_USAGE;
}

// Parse and ReadOption fill it; AddCommand receives both the write and read options, while l, t
// and x receive only the read options.
struct COMMANDLINE {
    std::string command;
    WRITEOPTIONS write;
    READOPTIONS read;
    bool fresh = false;
    // Canonical kinds such as "-m" for every level, so that OptionsFit can look each one up in its
    // table.
    std::vector<std::string> used;  // options given, as letters for the checks
    std::vector<std::string> operands;
};

// Reads one option (taking its value from the next argument when it has one);
// false (with *problem) when it is not one of ork's.
bool ReadOption(char** argv, int argc, int* i, COMMANDLINE* line, std::string* problem) {
    std::string option = argv[*i];
    // Takes a value in three spellings: "--charset=CP866" and "--charsetCP866" both give "CP866",
    // and "--charset CP866" consumes the next argument.
    auto value = [&](const std::string& name) -> std::string {
        if (option.size() > name.size() && option[name.size()] == '=') return option.substr(name.size() + 1);
        if (option.size() > name.size()) return option.substr(name.size());
        // With no next argument the problem is set and an empty value is returned; callers check
        // problem before judging the value.
        if (*i + 1 >= argc) {
            *problem = name + " needs a value";
            return "";
        }
        // Pre-increments *i so that Parse's loop skips the consumed value.
        return argv[++*i];
    };
    std::string kind = option;
    // Only "-m" followed by one digit from 0 to 5; "-m6" matches no branch and ends as an unknown
    // option.
    if (option.size() == 3 && option.compare(0, 2, "-m") == 0 && option[2] >= '0' && option[2] <= '5') {
        line->write.level = option[2] - '0';
        kind = "-m";
    } else if (option == "-mm" || option == "-mm-") {
        line->write.multimedia = option == "-mm" ? MULTIMEDIA::ALWAYS : MULTIMEDIA::NEVER;
        kind = "-mm";
    } else if (option == "-s" || option == "-f" || option == "--scramble") {
        if (option == "-s") line->write.solid = true;
        if (option == "-f") line->fresh = true;
        if (option == "--scramble") line->write.scramble = true;
    } else if (option == "-v") {
        line->read.verbose = true;
    } else if (option == "-b") {
        line->read.bare = true;
    } else if (option == "-y" || option == "-n") {
        line->read.overwrite = option == "-y" ? OVERWRITE::ALWAYS : OVERWRITE::NEVER;
    } else if (option.compare(0, 2, "-o") == 0) {
        line->read.folder = value("-o");
        kind = "-o";
        // problem->empty() keeps the "needs a value" message from being replaced.
        if (problem->empty() && line->read.folder.empty()) *problem = "-o needs a folder";
    } else if (option.compare(0, 9, "--charset") == 0) {
        line->read.charset = value("--charset");
        kind = "--charset";
        if (problem->empty() && !OEMCHARSET(line->read.charset).Usable())
            *problem = "unknown charset " + line->read.charset + " ('iconv -l' lists them)";
    } else if (option.compare(0, 2, "-p") == 0) {
        kind = "-p";
        // Both password fields are set together because -p serves both adding and reading;
        // passwordGiven records that a password was given.
        line->write.password = line->read.password = option.substr(2);
        line->read.passwordGiven = true;
        if (line->write.password.empty()) *problem = "-p needs the password right after it";
        // Checked after emptiness, so an overlong password reports the length limit instead.
        if (line->write.password.size() > (size_t)kMaxPasswordLength)
            *problem = "passwords longer than 255 bytes are not supported";
    } else {
        *problem = "unknown option " + option;
    }
    // Recorded even when the option failed, although Parse stops at the first failure anyway.
    line->used.push_back(kind);
    return problem->empty();
}

// argv[1] is always the command, so options cannot come before it; an option in that place becomes
// an unknown command.
bool Parse(int argc, char** argv, COMMANDLINE* line, std::string* problem) {
    if (argc < 2) return false;
    line->command = argv[1];
    bool optionsEnded = false;
    for (int i = 2; i < argc; i++) {
        std::string argument = argv[i];
        // After "--", every argument is an operand, including a later "--" and names that start
        // with a dash.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            if (!ReadOption(argv, argc, &i, line, problem)) return false;
        } else {
            line->operands.push_back(argument);
        }
    }
    return true;
}

// Which command each option belongs to.
bool OptionsFit(const COMMANDLINE& line, std::string* problem) {
    struct FIT {
        const char* option;
        const char* commands;
    };
    // Commands are listed as letters, and only the command's first letter is tested; main makes
    // this sound by rejecting unknown commands before calling.
    static const FIT fits[] = {{"-f", "a"},  {"-m", "a"},  {"-mm", "a"}, {"-s", "a"},
                               {"--scramble", "a"}, {"-p", "atx"}, {"-v", "l"}, {"-b", "l"}, {"-o", "x"},
                               {"-y", "x"},  {"-n", "x"},  {"--charset", "altx"}};
    for (const std::string& used : line.used)
        for (const FIT& fit : fits)
            if (used == fit.option && !strchr(fit.commands, line.command[0])) {
                std::string commands;
                // For "-p" used with l, the message reads "-p only applies to ork a, ork t, ork
                // x".
                for (const char* c = fit.commands; *c; c++)
                    commands += std::string(commands.empty() ? "" : ", ") + "ork " + *c;
                *problem = used + " only applies to " + commands;
                return false;
            }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    // Help and version are recognised only as the sole argument; after a command, "--help" is an
    // unknown option.
    if (argc == 2 && (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h") || !strcmp(argv[1], "help"))) {
        fputs(kUsage, stdout);
        fputs("\n", stdout);
        fputs(kHelp, stdout);
        return ORK_OK;
    }
    if (argc == 2 && !strcmp(argv[1], "--version")) {
        PrintVersion("ork");
        return ORK_OK;
    }
    COMMANDLINE line;
    std::string problem;
    // Parse fails both when there are too few arguments and when an option is bad; problem is
    // empty only in the first case.
    if (!Parse(argc, argv, &line, &problem)) return Usage(problem);
    const std::string& command = line.command;
    // A command must be exactly one of these letters; "add" or "x1" is rejected here.
    if (command != "a" && command != "l" && command != "t" && command != "x")
        return Usage("unknown command " + command);
    if (!OptionsFit(line, &problem)) return Usage(problem);
    std::vector<std::string>& operands = line.operands;
    if (command == "a") {
        // Needs the archive and at least one file; options may fall anywhere among them.
        if (operands.size() < 2) return Usage("ork a needs an archive and at least one file");
        // The scramble constant is fetched only for adding, and it is set whether or not
        // --scramble was given.
        line.write.scrambleConstant = ScrambleConstant();
        return AddCommand(operands[0], {operands.begin() + 1, operands.end()}, line.write, line.read,
                          line.fresh);
    }
    if (operands.empty()) return Usage("ork " + command + " needs an archive");
    // Operands after the archive become the members to select for l, t and x.
    line.read.members.assign(operands.begin() + 1, operands.end());
    if (command == "l") return ListCommand(operands[0], line.read);
    if (command == "t") return TestCommand(operands[0], line.read);
    // Any command still left at this point is x.
    return ExtractCommand(operands[0], line.read);
}
