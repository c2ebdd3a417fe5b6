// ork: builds, lists, tests and extracts the engine's data archives.
//
//   ork a [-m0..-m5] [-mm] [-s] [-pPASSWORD] [--scramble] ARCHIVE FILE...
//   ork l ARCHIVE
//   ork t [-pPASSWORD] ARCHIVE
//   ork x [-pPASSWORD] ARCHIVE [DIR]
//
// l, t and x read through the engine's own reader; their password defaults to
// the engine's archive password. Every failure ends with a message on standard
// error and a non-zero exit code.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/rar_cipher.h"
#include "engine/settings.h"
#include "tools/ork/ork.h"

namespace {
constexpr int kUsageError = 2;

const char kUsage[] =
    "usage: ork a [-m0..-m5] [-mm] [-s] [-pPASSWORD] [--scramble] ARCHIVE FILE...\n"
    "       ork l ARCHIVE\n"
    "       ork t [-pPASSWORD] ARCHIVE\n"
    "       ork x [-pPASSWORD] ARCHIVE [DIR]\n"
    "  -m0 store, -m1 fastest .. -m5 best (default -m3); -mm multimedia mode where it\n"
    "  packs better; -s solid; -p encrypt (a) or decrypt with PASSWORD (t, x; default:\n"
    "  the engine's archive password); --scramble write the engine's scrambled form.\n";

int Usage(const std::string& problem) {
    if (!problem.empty()) Complain(problem);
    fputs(kUsage, stderr);
    return kUsageError;
}

struct COMMANDLINE {
    std::string command;
    WRITEOPTIONS write;
    bool passwordGiven = false;
    std::vector<std::string> operands;
};

// Reads one option; false (with *problem) when it is not one of ork's.
bool ReadOption(const std::string& option, COMMANDLINE* line, std::string* problem) {
    if (option.size() == 3 && option.compare(0, 2, "-m") == 0 && option[2] >= '0' && option[2] <= '5') {
        line->write.level = option[2] - '0';
    } else if (option == "-mm") {
        line->write.multimedia = true;
    } else if (option == "-s") {
        line->write.solid = true;
    } else if (option == "--scramble") {
        line->write.scramble = true;
    } else if (option.compare(0, 2, "-p") == 0) {
        line->write.password = option.substr(2);
        line->passwordGiven = true;
        if (line->write.password.empty()) *problem = "-p needs the password right after it";
        if (line->write.password.size() > (size_t)kMaxPasswordLength)
            *problem = "passwords longer than 255 bytes are not supported";
        return problem->empty();
    } else {
        *problem = "unknown option " + option;
        return false;
    }
    return true;
}

bool Parse(int argc, char** argv, COMMANDLINE* line, std::string* problem) {
    if (argc < 2) return false;
    line->command = argv[1];
    bool optionsEnded = false;
    for (int i = 2; i < argc; i++) {
        std::string argument = argv[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            if (!ReadOption(argument, line, problem)) return false;
        } else {
            line->operands.push_back(argument);
        }
    }
    return true;
}

// Options that only make sense when writing.
bool OnlyReadingOptions(const COMMANDLINE& line, std::string* problem) {
    const WRITEOPTIONS defaults;
    if (line.write.level != defaults.level || line.write.multimedia || line.write.solid ||
        line.write.scramble)
        *problem = "-m, -s and --scramble only apply to ork a";
    return problem->empty();
}
}  // namespace

// Asked for help: the usage on standard output, and success.
bool AskedForHelp(int argc, char** argv) {
    return argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h");
}

int main(int argc, char** argv) {
    if (AskedForHelp(argc, argv)) {
        fputs(kUsage, stdout);
        return 0;
    }
    COMMANDLINE line;
    std::string problem;
    if (!Parse(argc, argv, &line, &problem)) return Usage(problem);
    const std::vector<std::string>& operands = line.operands;
    std::string password = line.passwordGiven ? line.write.password : ArchivePassword();
    if (line.command == "a") {
        if (operands.size() < 2) return Usage("ork a needs an archive and at least one file");
        line.write.scrambleConstant = ScrambleConstant();
        return AddCommand(operands[0], {operands.begin() + 1, operands.end()}, line.write);
    }
    if (line.command != "l" && line.command != "t" && line.command != "x")
        return Usage("unknown command " + line.command);
    if (!OnlyReadingOptions(line, &problem)) return Usage(problem);
    if (line.command == "l") {
        if (operands.size() != 1) return Usage("ork l needs exactly one archive");
        return ListCommand(operands[0]);
    }
    if (line.command == "t") {
        if (operands.size() != 1) return Usage("ork t needs exactly one archive");
        return TestCommand(operands[0], password);
    }
    if (operands.empty() || operands.size() > 2) return Usage("ork x needs an archive and at most one folder");
    return ExtractCommand(operands[0], password, operands.size() == 2 ? operands[1] : ".");
}
