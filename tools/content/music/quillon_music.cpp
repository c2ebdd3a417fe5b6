// quillon-music OUT.mp3 [--wav OUT.wav] [--from S] [--to S]: renders the
// demo's music, or an excerpt of it, for working on the song: the same score,
// mix and encoder as the generator, in seconds instead of a whole run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/content/music/mixer.h"
#include "tools/content/music/mp3_encoder.h"
#include "tools/content/music/song.h"
#include "tools/content/music/wav_writer.h"
#include "tools/version.h"

namespace {
// Printed to stdout for --help and to stderr when the arguments are rejected.
const char kUsage[] =
    "usage: quillon-music OUT.mp3 [--wav OUT.wav] [--from S] [--to S] [--solo NAME,...]\n"
    "  Renders the demo's music (or the excerpt from S to S seconds) as an MP3\n"
    "  at 192 kbps, and with --wav also as 16-bit PCM. --solo keeps only the\n"
    "  named instruments (kick, bass, pad, lead, strike, ...).\n";

// A to of -1 means the end of the score. solo is stored wrapped in commas, ready for whole-name
// matching.
struct OPTIONS {
    std::string mp3;
    std::string wav;
    double from = 0.0;
    double to = -1.0;
    std::string solo;
};

// The whole text must be a number, and it must not be negative: "12s" and "" fail, while "1e1"
// reads as 10.
bool ReadSeconds(const char* text, double* seconds) {
    char* end = nullptr;
    *seconds = std::strtod(text, &end);
    return end != text && *end == '\0' && *seconds >= 0.0;
}

// An option given as the last argument, with no value after it, falls through to the dash test and
// fails. So do unknown options and a second output path.
bool Parse(int argc, char** argv, OPTIONS* options) {
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        bool hasValue = i + 1 < argc;
        if (argument == "--wav" && hasValue) options->wav = argv[++i];
        else if (argument == "--from" && hasValue) { if (!ReadSeconds(argv[++i], &options->from)) return false; }
        else if (argument == "--to" && hasValue) { if (!ReadSeconds(argv[++i], &options->to)) return false; }
        else if (argument == "--solo" && hasValue) options->solo = "," + std::string(argv[++i]) + ",";
        else if (!argument.empty() && argument[0] == '-') return false;
        else if (options->mp3.empty()) options->mp3 = argument;
        else return false;
    }
    return !options->mp3.empty();
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The score with only the named instruments' notes.
SCORE Solo(const SCORE& score, const std::string& names) {
    // Every patch is copied so note.patch indices stay valid. The length is kept so the clamping
    // of --to is unchanged.
    SCORE solo;
    for (int i = 0; i < score.PatchCount(); ++i) solo.AddPatch(score.Patch(i));
    for (const NOTE& note : score.Notes())
        if (names.find("," + std::string(score.Patch(note.patch).name) + ",") != std::string::npos) solo.Add(note);
    solo.SetLength(score.Length());
    return solo;
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    bool ok = file && fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // A failing fclose also fails the write, because buffered bytes may only be written at close.
    if (file && fclose(file) != 0) ok = false;
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    // --version is honoured only as the sole argument, and --help or -h only as the first.
    if (argc == 2 && !strcmp(argv[1], "--version")) {
        PrintVersion("quillon-music");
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
    auto start = std::chrono::steady_clock::now();
    SCORE score = ComposeSong();
    if (!options.solo.empty()) score = Solo(score, options.solo);
    // A negative or too-large to clamps to the score's length: --to 999 on a 180 s score renders
    // to 180 s.
    double to = options.to < 0.0 || options.to > score.Length() ? score.Length() : options.to;
    // An empty or reversed range is rejected, including a --from beyond the end.
    if (options.from >= to) {
        fprintf(stderr, "quillon-music: nothing between %.2f and %.2f s\n", options.from, to);
        return 2;
    }
    std::vector<float> samples = RenderScore(score, options.from, to);
    // The count is of every note in the score (after --solo), not only those in the excerpt.
    fprintf(stderr, "quillon-music: %zu notes, %.1f s rendered in %.2f s\n", score.Notes().size(),
            to - options.from, Since(start));
    std::string error;
    // The WAV is written first, so a WAV failure stops the run before encoding.
    if (!options.wav.empty() && !WriteWav(options.wav, samples, &error)) {
        fprintf(stderr, "quillon-music: %s\n", error.c_str());
        return 1;
    }
    std::vector<unsigned char> mp3;
    if (!EncodeMp3(samples, &mp3, &error)) {
        fprintf(stderr, "quillon-music: %s\n", error.c_str());
        return 1;
    }
    if (!WriteFile(options.mp3, mp3)) {
        fprintf(stderr, "quillon-music: cannot write %s\n", options.mp3.c_str());
        return 1;
    }
    fprintf(stderr, "quillon-music: %s written, %.2f s in all\n", options.mp3.c_str(), Since(start));
    return 0;
}
