// quillon-content OUTDIR: generates the demo's default content from source —
// scenes, textures, pictures, animations into "vexdata.ork", and the music
// "QX.mp3" — deterministically: equal sources give identical bytes.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "tools/content/content_plan.h"
#include "tools/content/content_set.h"
#include "tools/content/music/music.h"
#include "tools/version.h"

namespace {
// Printed to stdout for --help or -h, and to stderr together with exit code 2 when the arguments
// don't parse.
const char kUsage[] =
    "usage: quillon-content [--members DIR] [--no-music] OUTDIR\n"
    "  Generates the demo's default content into OUTDIR: vexdata.ork (every scene,\n"
    "  texture, picture and animation, packed solid, encrypted with the engine's\n"
    "  archive password and scrambled) and QX.mp3 (the music).\n"
    "  --members DIR  also writes every archive member as a plain file into DIR\n"
    "  --no-music     skips the music\n";

// An empty membersFolder means no member files are written; music stays on unless --no-music is
// given.
struct OPTIONS {
    std::string outFolder;
    std::string membersFolder;
    bool music = true;
};

// Options may come in any order, but exactly one positional argument is allowed. A "--members"
// with nothing after it falls through to the dash test and fails, as does any unknown dash option
// or a second folder.
bool Parse(int argc, char** argv, OPTIONS* options) {
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--members" && i + 1 < argc) {
            options->membersFolder = argv[++i];
        } else if (argument == "--no-music") {
            options->music = false;
        } else if (!argument.empty() && argument[0] == '-') {
            return false;
        } else if (options->outFolder.empty()) {
            options->outFolder = argument;
        } else {
            return false;
        }
    }
    return !options->outFolder.empty();
}

// False both when stat fails (for example, the path does not exist) and when the path exists but
// is not a directory.
bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void BuildContent(CONTENTSET* set) {
    // The plan is read until an entry whose name is null. Each part's build adds to the same set
    // in plan order, after its name is logged to stderr.
    for (const CONTENTPART* part = kContentPlan; part->name; ++part) {
        fprintf(stderr, "quillon-content: %s\n", part->name);
        part->build(set);
    }
}
}  // namespace

int main(int argc, char** argv) {
    // "--version" is recognised only as the sole argument, while "--help" or "-h" is recognised in
    // first place whatever follows it.
    if (argc == 2 && !strcmp(argv[1], "--version")) {
        PrintVersion("quillon-content");
        return 0;
    }
    if (argc > 1 && (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h"))) {
        fputs(kUsage, stdout);
        return 0;
    }
    OPTIONS options;
    if (!Parse(argc, argv, &options)) {
        fputs(kUsage, stderr);
        return 2;
    }
    // Creates each named folder that does not exist yet, with mode 0755. An empty membersFolder is
    // skipped.
    for (const std::string& folder : {options.outFolder, options.membersFolder})
        if (!folder.empty() && !IsFolder(folder)) mkdir(folder.c_str(), 0755);

    // The pictures rendered through the engine come from a forked child, so
    // nothing else may run while the set is built.
    CONTENTSET set;
    BuildContent(&set);

    // The music shares nothing with the archive, so it renders on the other core.
    std::string musicError;
    // Starts true so that with --no-music the check at the end passes.
    bool musicOk = true;
    // A default-constructed thread is not joinable, so the join below is skipped when no music
    // thread was started.
    std::thread music;
    if (options.music)
        music = std::thread([&] { musicOk = WriteMusic(options.outFolder + "/QX.mp3", &musicError); });
    std::string error;
    // Member files are written before the archive. If writing them fails, packing is skipped and
    // its error is kept.
    bool ok = options.membersFolder.empty() || set.WriteFiles(options.membersFolder, &error);
    if (ok) ok = PackArchive(set, options.outFolder + "/vexdata.ork", PACKOPTIONS(), &error);
    // Joined before any return, since destroying a joinable std::thread calls std::terminate.
    if (music.joinable()) music.join();
    // An archive failure is reported ahead of a music failure; either one gives exit code 1.
    if (!ok) {
        fprintf(stderr, "quillon-content: %s\n", error.c_str());
        return 1;
    }
    if (!musicOk) {
        fprintf(stderr, "quillon-content: %s\n", musicError.c_str());
        return 1;
    }
    return 0;
}
