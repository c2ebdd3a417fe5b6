// demo_capture's command line and its usage text, which also tells how the
// capture keeps time and what --size can draw.
#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/capture/capture.h"

// Printed to standard output for --help, and to standard error after a refused argument. Its
// ranges (1 to 240 fps, crf 0 to 51, 160x120 to 5120x3840) must agree with the checks and refusal
// texts below.
const char CAPTURE_USAGE[] =
    "usage: demo_capture [-o OUT.mp4] [--fps N] [--from S] [--to S] [--crf N]\n"
    "                    [--shot T:FILE.png]... [--png DIR] [--size WxH] [-q] [--stats]\n"
    "  Renders the demo frame by frame on a virtual clock and writes it as a video,\n"
    "  H.264 in MP4 (yuv420p), with the music of QX.mp3 as AAC, cut to the same\n"
    "  interval. Reads vexdata.ork and QX.mp3 from the current folder, as the demo\n"
    "  does; without QX.mp3 the video has no sound. Nothing is shown or played.\n"
    "  The same inputs give the same bytes, however fast or busy the machine.\n"
    "  -o OUT.mp4      the video (default demo.mp4)\n"
    "  --fps N         frames per second, 1 to 240 (default 30)\n"
    "  --from S        first timeline second in the video (default 0); the frames\n"
    "                  before it are run but not encoded, so every effect stands\n"
    "                  as in a whole run\n"
    "  --to S          timeline second the video ends at (default: the end of the\n"
    "                  music, or 250 without it)\n"
    "  --crf N         x264 quality, 0 (lossless) to 51 (default 18)\n"
    "  --shot T:FILE   also saves the picture on screen at timeline second T as a\n"
    "                  PNG file (repeatable): the frame drawn for T itself when T\n"
    "                  is a frame time (a multiple of 1/fps); the run goes on to T\n"
    "                  if T is past --to\n"
    "  --png DIR       also saves every encoded frame as DIR/frame-NNNNNN.png,\n"
    "                  NNNNNN being its frame number on the timeline (its time x fps)\n"
    "  --size WxH      draws at this size instead of 640x480. The demo places its\n"
    "                  pictures in a 640x480 frame and its camera is 4:3, so the\n"
    "                  size must be 4:3 and even (e.g. 1280x960, up to 5120x3840):\n"
    "                  scenes, pictures and animations are then drawn at that\n"
    "                  resolution, from the same textures\n"
    "  -q              no progress on standard error\n"
    "  --stats         prints the times of the run (render, encode) on standard output\n"
    "  --help          this text\n"
    "Timing: the video is what a display with vertical sync at fps frames per\n"
    "  second shows of the live demo. Frame k is on screen k/fps seconds after the\n"
    "  timer starts; presenting a frame holds the clock until that moment; waits\n"
    "  inside a frame (FrameDelay) move the clock on instead of sleeping, so the\n"
    "  effects receive the milliseconds a live run at that rate gives them (33 or\n"
    "  34 at 30 fps, where every frame shows exactly its own time k/fps); a frame\n"
    "  that took longer than 1/fps stays on screen for every frame time it covered\n"
    "  (at 60 fps an effect that holds its frames to 30 ms shows each for two).\n"
    "Exit status: 0 done, 1 the run or the encoding failed, 2 bad arguments.\n";

namespace {
// The upper bound for --fps.
const int32_t kHighestFps = 240;
// With the 4:3 rule, the width bounds fix the height between 120 and 3840.
const int32_t kLargestWidth = 5120;
const int32_t kSmallestWidth = 160;
// Past the credits' end nothing changes; the bound keeps frame numbers sane.
const double kLatestSecond = 100000.0;

// The whole text must be the number. "12.5" is accepted; "12s" is refused because end stops at
// 's'; "" is refused because end stays at text. Infinity and NaN fail isfinite, and negatives fail
// the lower bound.
bool ParseSeconds(const char* text, double* value) {
    char* end = nullptr;
    *value = strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(*value) && *value >= 0 &&
           *value <= kLatestSecond;
}

// The range is checked on the long before narrowing, so the int32_t cast cannot truncate. "3.0" is
// refused because parsing stops at '.'.
bool ParseInteger(const char* text, int32_t lowest, int32_t highest, int32_t* value) {
    char* end = nullptr;
    long number = strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < lowest || number > highest) return false;
    *value = (int32_t)number;
    return true;
}

bool ParseSize(const char* text, int32_t* width, int32_t* height) {
    int w = 0, h = 0;
    char tail = 0;
    // The trailing %c makes anything after the height count as a third field. "1280x960" gives 2
    // and passes; "1280x960p" gives 3 and "1280" gives 1, and both are refused.
    if (sscanf(text, "%dx%d%c", &w, &h, &tail) != 2) return false;
    // w * 3 == h * 4 is the 4:3 test: 1280 * 3 = 3840 = 960 * 4 passes, while 1280x720 does not.
    // The width bounds also bound the height, and both sides must be even.
    if (w < kSmallestWidth || w > kLargestWidth || w * 3 != h * 4 || w % 2 || h % 2) return false;
    *width = w;
    *height = h;
    return true;
}

bool ParseShot(const char* text, SHOTREQUEST* shot) {
    // Splits at the first colon only, so "12.5:shots/a.png" gives 12.5 and "shots/a.png", and the
    // path may hold further colons. A missing or empty path is refused here; an empty time is
    // refused by ParseSeconds.
    const char* colon = strchr(text, ':');
    if (!colon || colon[1] == '\0') return false;
    std::string seconds(text, colon);
    if (!ParseSeconds(seconds.c_str(), &shot->seconds)) return false;
    shot->path = colon + 1;
    return true;
}

// The comparison ignores case, so "Demo.MP4" passes. At least one character must come before the
// suffix, so ".mp4" alone is refused.
bool EndsWithMp4(const std::string& path) {
    size_t n = path.size();
    return n > 4 && strcasecmp(path.c_str() + n - 4, ".mp4") == 0;
}

// The refusal reads, for example: "--fps wants a whole number of frames per second from 1 to 240,
// not '300'".
std::string Refusal(const char* option, const char* wants, const char* value) {
    return std::string(option) + " wants " + wants + ", not '" + value + "'";
}

// One option with its value; false (and the problem) when the value is refused.
bool ParseOption(const char* option, const char* value, CAPTUREOPTIONS* options,
                 std::string* problem) {
    // Only names accepted by TakesValue reach here, so each one meets exactly one branch below.
    bool good = true;
    const char* wants = "";
    if (strcmp(option, "-o") == 0) {
        // The name is stored before it is checked; a refusal ends the parse, so a stored bad name
        // is never used.
        options->output = value;
        good = EndsWithMp4(options->output);
        wants = "a file name ending in .mp4";
    } else if (strcmp(option, "--fps") == 0) {
        good = ParseInteger(value, 1, kHighestFps, &options->fps);
        wants = "a whole number of frames per second from 1 to 240";
    } else if (strcmp(option, "--from") == 0 || strcmp(option, "--to") == 0) {
        // The third character tells the two options apart: 'f' selects --from and 't' selects
        // --to. If an option is repeated, its last value wins.
        good = ParseSeconds(value, option[2] == 'f' ? &options->from : &options->to);
        wants = "a number of seconds, 0 or more";
    } else if (strcmp(option, "--crf") == 0) {
        good = ParseInteger(value, 0, 51, &options->crf);
        wants = "a whole number from 0 to 51";
    } else if (strcmp(option, "--shot") == 0) {
        SHOTREQUEST shot;
        good = ParseShot(value, &shot);
        // Shots accumulate in command-line order, and repeats are kept.
        if (good) options->shots.push_back(shot);
        wants = "SECONDS:FILE.png";
    } else if (strcmp(option, "--png") == 0) {
        options->pngFolder = value;
        // An empty folder name is refused, because in the options an empty pngFolder means no PNG
        // per frame.
        good = *value != '\0';
        wants = "a folder";
    } else if (strcmp(option, "--size") == 0) {
        good = ParseSize(value, &options->width, &options->height);
        wants = "an even 4:3 size WxH from 160x120 to 5120x3840 (the demo draws 4:3 "
                "pictures), e.g. 1280x960";
    }
    // A refusal quotes the raw value as given, whichever branch refused it.
    if (!good) *problem = Refusal(option, wants, value);
    return good;
}

// Must list the same names that ParseOption handles. A name missing from this list is reported as
// an unknown option and never parsed.
bool TakesValue(const char* option) {
    for (const char* known : {"-o", "--fps", "--from", "--to", "--crf", "--shot", "--png", "--size"})
        if (strcmp(option, known) == 0) return true;
    return false;
}

// A negative --to means the music's end, so only an explicit --to is compared. A --to equal to
// --from is refused.
bool CheckInterval(const CAPTUREOPTIONS& options, std::string* problem) {
    if (options.to >= 0 && options.to <= options.from) {
        *problem = "--to must come after --from";
        return false;
    }
    return true;
}
}  // namespace

CAPTUREPARSE ParseCaptureArguments(int argc, char** argv, CAPTUREOPTIONS* options,
                                   std::string* problem) {
    // Arguments are read in order, and the first problem ends the parse.
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // Help returns at once, so arguments after it go unchecked, while a bad argument before it
        // still ends the parse with an error.
        if (strcmp(argument, "--help") == 0 || strcmp(argument, "-h") == 0) return CAPTURE_PARSE_HELP;
        if (strcmp(argument, "-q") == 0) {
            options->quiet = true;
        } else if (strcmp(argument, "--stats") == 0) {
            options->stats = true;
        } else if (TakesValue(argument)) {
            // A value-taking option given as the last argument has nothing to read.
            if (i + 1 >= argc) {
                *problem = std::string(argument) + " needs a value";
                return CAPTURE_PARSE_ERROR;
            }
            // Pre-incrementing i consumes the value, so a value such as "-5" is never read as an
            // option.
            if (!ParseOption(argument, argv[++i], options, problem)) return CAPTURE_PARSE_ERROR;
        } else {
            *problem = std::string(argument[0] == '-' ? "unknown option " : "unexpected argument ") +
                       argument;
            return CAPTURE_PARSE_ERROR;
        }
    }
    // The interval is checked only after every argument is read, so "--to 5 --from 2" is valid.
    return CheckInterval(*options, problem) ? CAPTURE_PARSE_OK : CAPTURE_PARSE_ERROR;
}
