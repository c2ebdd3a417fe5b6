// The viewer's command line and the names of the PNG files it writes.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "tools/view/view.h"

const char VIEW_USAGE[] =
    "usage: quillon-view FILE.3ds [--camera NAME] [--speed S] [--frame F]\n"
    "                   [--shaded | --engine-look] [--wire] [--size WxH]\n"
    "                   [--shot OUT.png|- [--frame F ...]]\n"
    "       quillon-view --help | --version\n"
    "  Shows a 3DS scene as the demo loads and animates it: tracks, hierarchy,\n"
    "  morphs and textures. Textures are looked up beside FILE.3ds, letter case\n"
    "  ignored; for a missing one a picture of the same name with another\n"
    "  extension is shown (TEK2.JPG: tek2.png), with a warning, since the demo\n"
    "  reads only the named file; anything else missing or unreadable is drawn\n"
    "  as a checker and named once on standard error.\n"
    "  --shaded       the look for looking at models (default): a headlight on\n"
    "                 the vertex normals, the materials' colours, and objects\n"
    "                 placed as modelling packages place them\n"
    "  --engine-look  exactly the demo's picture: flat, untextured faces white,\n"
    "                 and each scale along the parent's axes after the rotation\n"
    "                 (see scene-info --help); the shaded look names the objects\n"
    "                 this draws differently\n"
    "  --wire         wire frame\n"
    "  --camera NAME  the scene camera to look through (default: the first one;\n"
    "                 a scene without cameras is seen through the free camera)\n"
    "  --speed S      frames per millisecond (default 0.03)\n"
    "  --frame F      in a window: start paused at frame F\n"
    "  --shot OUT.png render the --frame values headless (frame 0 when none is\n"
    "                 given) and exit. One frame goes to OUT.png; several go to\n"
    "                 OUT-<frame>.png each, the frame's whole part zero-padded to\n"
    "                 four digits: OUT-0010.png, OUT-0012.5.png. --shot - writes\n"
    "                 the PNG of one frame to standard output\n"
    "  --size WxH     window or picture size (default 640x480)\n"
    "  In the window: drag to turn the free camera about the scene's centre,\n"
    "  right-drag to pan, wheel to zoom; F switches between the scene's cameras\n"
    "  and the free camera, C cycles all cameras, R brings the free camera home;\n"
    "  Space pauses, Left and Right step one frame, Up and Down double and halve\n"
    "  the speed; L switches the look, W wire frame; Q or Escape quits. The title\n"
    "  shows the file, camera, frame and speed. No sound is played.\n"
    "Exit status: 0 done, 1 the scene, a camera or a PNG failed, 2 bad arguments.\n";

namespace {
// Accepts only text that strtof reads to its very end as a finite number: "0.03" passes, while "",
// "3x", "inf", "nan" and values too large for a float fail.
bool ParseNumber(const char* text, float* value) {
    char* end = nullptr;
    *value = strtof(text, &end);
    return end != text && *end == '\0' && std::isfinite(*value);
}

// The trailing %c makes sscanf return 3 when anything follows the height, so "640x480" passes but
// "640x480px" or "640x480 " fails; each side must be 1 to 8192.
bool ParseSize(const char* text, int32_t* width, int32_t* height) {
    int w = 0, h = 0;
    char tail = 0;
    if (sscanf(text, "%dx%d%c", &w, &h, &tail) != 2) return false;
    if (w < 1 || h < 1 || w > 8192 || h > 8192) return false;
    *width = w;
    *height = h;
    return true;
}

// The option's value, or null (with the problem set) when it is missing.
const char* ValueOf(int argc, char** argv, int* i, std::string* problem) {
    // Fails when the option is the last argument; otherwise *i moves onto the value, so the
    // caller's loop goes on after it.
    if (*i + 1 >= argc) {
        *problem = std::string(argv[*i]) + " needs a value";
        return nullptr;
    }
    return argv[++*i];
}

// Only called for names TakesValue accepts; the option's name is taken before ValueOf advances *i.
// A repeated option overwrites the earlier one, except --frame, whose values add up in order.
bool ParseOption(int argc, char** argv, int* i, VIEWOPTIONS* options, std::string* problem) {
    const char* option = argv[*i];
    const char* value = ValueOf(argc, argv, i, problem);
    if (!value) return false;
    float number = 0;
    if (strcmp(option, "--camera") == 0) {
        options->camera = value;
    } else if (strcmp(option, "--speed") == 0) {
        // Zero is accepted, negative speeds are not.
        if (!ParseNumber(value, &number) || number < 0) {
            *problem = std::string("--speed wants a number of frames per millisecond, not '") + value + "'";
            return false;
        }
        options->speed = number;
    } else if (strcmp(option, "--frame") == 0) {
        if (!ParseNumber(value, &number)) {
            *problem = std::string("--frame wants a number, not '") + value + "'";
            return false;
        }
        options->frames.push_back(number);
    } else if (strcmp(option, "--shot") == 0) {
        options->shot = value;
    } else if (strcmp(option, "--size") == 0) {
        if (!ParseSize(value, &options->width, &options->height)) {
            *problem = std::string("--size wants WxH, each from 1 to 8192, not '") + value + "'";
            return false;
        }
    }
    return true;
}

// Must list exactly the options ParseOption handles, or a value-taking option would be read as a
// switch or a file name.
bool TakesValue(const char* option) {
    for (const char* known : {"--camera", "--speed", "--frame", "--shot", "--size"})
        if (strcmp(option, known) == 0) return true;
    return false;
}

// Options without a value; false when the argument is none of them.
bool ParseSwitch(const char* argument, VIEWOPTIONS* options) {
    if (strcmp(argument, "--shaded") == 0)
        options->look = LOOK_SHADED;
    else if (strcmp(argument, "--engine-look") == 0)
        options->look = LOOK_ENGINE;
    else if (strcmp(argument, "--wire") == 0)
        options->wire = true;
    else
        return false;
    return true;
}

// Runs once, after every argument has been read, so the order of options on the command line does
// not matter here.
bool CheckCombination(const VIEWOPTIONS& options, std::string* problem) {
    if (!options.file) {
        *problem = "no scene file given";
        return false;
    }
    if (!options.shot && options.frames.size() > 1) {
        *problem = "several --frame values need --shot";
        return false;
    }
    // "--shot -" sends one PNG to standard output, so several frames cannot be told apart there.
    if (options.shot && strcmp(options.shot, "-") == 0 && options.frames.size() > 1) {
        *problem = "--shot - writes one picture: give at most one --frame";
        return false;
    }
    // ValueOf returns an empty argument as it is, so an empty --shot value is caught here rather
    // than there.
    if (options.shot && !*options.shot) {
        *problem = "--shot needs a file name (or - for standard output)";
        return false;
    }
    return true;
}
}  // namespace

// Arguments are read left to right and the first problem ends the parse: "--help" returns at once,
// but only if no earlier argument has already failed. A lone "-" does not start with a dash
// followed by more text, so it is taken as the scene file.
PARSERESULT ParseViewArguments(int argc, char** argv, VIEWOPTIONS* options, std::string* problem) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (strcmp(argument, "--help") == 0 || strcmp(argument, "-h") == 0) return PARSE_HELP;
        if (strcmp(argument, "--version") == 0) return PARSE_VERSION;
        // Value-taking options are tested before switches and unknown-dash names, so "--frame -3"
        // reads -3 as the frame rather than as an option.
        if (TakesValue(argument)) {
            if (!ParseOption(argc, argv, &i, options, problem)) return PARSE_ERROR;
        } else if (ParseSwitch(argument, options)) {
            continue;
        } else if (argument[0] == '-' && argument[1] != '\0') {
            *problem = std::string("unknown option ") + argument;
            return PARSE_ERROR;
        } else if (!options->file) {
            options->file = argument;
        } else {
            *problem = std::string("one scene file only; '") + argument + "' is a second";
            return PARSE_ERROR;
        }
    }
    return CheckCombination(*options, problem) ? PARSE_OK : PARSE_ERROR;
}

namespace {
// The frame with up to three decimals, without trailing zeros, its whole part
// zero-padded to four digits: 0, 12.5, -3 give "0000", "0012.5", "-0003".
std::string PaddedFrame(float frame) {
    char text[64];
    // %.3f always writes a decimal point, so the trailing-zero loop stops at it at worst and never
    // empties the string. The sign is dropped here and put back at the end.
    snprintf(text, sizeof text, "%.3f", std::fabs(frame));
    std::string digits = text;
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
    size_t whole = digits.find('.');
    if (whole == std::string::npos) whole = digits.size();
    // Padding only lengthens the whole part: 12.5 gives whole 2 and two zeros, "0012.5"; 12345
    // stays "12345".
    if (whole < 4) digits.insert(0, 4 - whole, '0');
    // The minus is kept only when a non-zero digit remains: -0.0001 prints as "0.000", trims to
    // "0000" and gets no sign.
    return (frame < 0 && digits.find_first_not_of("0.") != std::string::npos ? "-" : "") + digits;
}
}  // namespace

// With one frame the name is used as given, "-" included; with several, a ".png" ending in any
// letter case is replaced: "OUT.PNG" and frame 10 give "OUT-0010.png", "shot" gives
// "shot-0010.png".
std::string ShotFileName(const std::string& shot, float frame, bool severalFrames) {
    if (!severalFrames) return shot;
    std::string base = shot;
    size_t n = base.size();
    if (n >= 4 && strcasecmp(base.c_str() + n - 4, ".png") == 0) base.resize(n - 4);
    return base + "-" + PaddedFrame(frame) + ".png";
}
