// cvi: the command-line front of the CVI tool.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/cvi/cvi_tool.h"
#include "tools/version.h"

namespace {
// Goes to stderr with exit code 2 when the command is missing or unknown, and to stdout with exit
// code 0 when help is asked for.
const char kHelp[] =
    "cvi: build, list and unpack CVI frame animations\n"
    "\n"
    "usage:\n"
    "  cvi make [--rate N[/D]] OUT.cvi FRAME.jpg...\n"
    "      Stores the JPEG frames, in the order given, in OUT.cvi. Every frame\n"
    "      must decode completely, be at most 256 x 256 pixels and have the size\n"
    "      of the first frame. --rate is the playback rate in frames per second,\n"
    "      a whole number or a fraction such as 30000/1001 (default 25).\n"
    "  cvi info FILE.cvi\n"
    "      Shows the frame size, frame rate and length, then lists the frames and\n"
    "      their sizes; exits with 1 if the engine would refuse the file or a\n"
    "      frame does not decode.\n"
    "  cvi x [--png] [-y] FILE.cvi DIR\n"
    "      Writes the frames into DIR (created when missing) as frame-0000.jpg,\n"
    "      frame-0001.jpg, ...: the JPEG streams exactly as stored, or with --png\n"
    "      decoded into PNG files. Existing files are not overwritten unless -y\n"
    "      is given. \"cvi make OUT.cvi DIR/frame-*.jpg\" builds the same file again.\n"
    "  cvi --version\n"
    "      Prints the version.\n"
    "\n"
    "CVI layout (numbers unsigned 32-bit little-endian):\n"
    "  0   magic \"QCVI\"\n"
    "  4   layout version, 1\n"
    "  8   frame width in pixels\n"
    "  12  frame height in pixels\n"
    "  16  frame rate numerator (frames)\n"
    "  20  frame rate denominator (seconds)\n"
    "  24  reserved, 0\n"
    "      (bytes 0 to 27 are the header; the engine does not read them)\n"
    "  28  frame count N\n"
    "  32  N frame sizes in bytes, then the N JPEG frames one after another\n"
    "\n"
    "exit codes: 0 done, 1 bad input, 2 bad command line\n";
}  // namespace

// Dispatches on the first argument. Everything after it goes unchanged to the chosen command,
// which does its own parsing and returns the process exit code.
int main(int argc, char** argv) {
    if (argc < 2) {
        fputs(kHelp, stderr);
        return CVI_EXIT_USAGE;
    }
    std::string command = argv[1];
    // Empty when only the command was given; each Run function then reports its own usage error.
    std::vector<std::string> arguments(argv + 2, argv + argc);
    if (command == "make") return RunMake(arguments);
    if (command == "info") return RunInfo(arguments);
    if (command == "x") return RunExtract(arguments);
    // Both the flag form and the bare word print the version.
    if (command == "--version" || command == "version") {
        PrintVersion("cvi");
        return CVI_EXIT_OK;
    }
    if (command == "help" || command == "-h" || command == "--help") {
        fputs(kHelp, stdout);
        return CVI_EXIT_OK;
    }
    // An unknown command is echoed back, followed by the full help.
    fprintf(stderr, "cvi: unknown command '%s'\n\n%s", command.c_str(), kHelp);
    return CVI_EXIT_USAGE;
}
