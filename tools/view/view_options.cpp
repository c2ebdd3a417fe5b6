// The viewer's command line and the names of the PNG files it writes.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "tools/view/view.h"

const char VIEW_USAGE[] =
    "usage: quillon-view FILE.3ds [--camera NAME] [--speed S] [--frame F]\n"
    "                   [--shot OUT.png --frame F [--frame F2 ...]] [--size WxH]\n"
    "  Plays a 3DS scene as the demo plays it: tracks, hierarchy, morphs, culling\n"
    "  and texture batches. Textures are looked up beside FILE.3ds, letter case\n"
    "  ignored; a missing or unreadable one is drawn as a checker and named once\n"
    "  on standard error.\n"
    "  --camera NAME  the scene camera to look through (default: the first one;\n"
    "                 a scene without cameras is framed by an overview camera)\n"
    "  --speed S      frames per millisecond (default 0.03)\n"
    "  --frame F      in a window: start paused at frame F\n"
    "  --shot OUT.png render the --frame values headless (frame 0 when none is\n"
    "                 given) and exit. One frame goes to OUT.png; several go to\n"
    "                 OUT-<frame>.png each, e.g. OUT-10.png, OUT-12.5.png\n"
    "  --size WxH     window or picture size (default 640x480)\n"
    "  In the window: Space pauses, Left and Right step one frame, C cycles the\n"
    "  cameras (the overview last), W toggles wire frame, Escape quits.\n"
    "Exit status: 0 done, 1 the scene, a camera or a PNG failed, 2 bad arguments.\n";

namespace {
bool ParseNumber(const char* text, float* value) {
    char* end = nullptr;
    *value = strtof(text, &end);
    return end != text && *end == '\0' && std::isfinite(*value);
}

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
    if (*i + 1 >= argc) {
        *problem = std::string(argv[*i]) + " needs a value";
        return nullptr;
    }
    return argv[++*i];
}

bool ParseOption(int argc, char** argv, int* i, VIEWOPTIONS* options, std::string* problem) {
    const char* option = argv[*i];
    const char* value = ValueOf(argc, argv, i, problem);
    if (!value) return false;
    float number = 0;
    if (strcmp(option, "--camera") == 0) {
        options->camera = value;
    } else if (strcmp(option, "--speed") == 0) {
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

bool TakesValue(const char* option) {
    for (const char* known : {"--camera", "--speed", "--frame", "--shot", "--size"})
        if (strcmp(option, known) == 0) return true;
    return false;
}
}  // namespace

PARSERESULT ParseViewArguments(int argc, char** argv, VIEWOPTIONS* options, std::string* problem) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (strcmp(argument, "--help") == 0 || strcmp(argument, "-h") == 0) return PARSE_HELP;
        if (TakesValue(argument)) {
            if (!ParseOption(argc, argv, &i, options, problem)) return PARSE_ERROR;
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
    if (!options->file) {
        *problem = "no scene file given";
        return PARSE_ERROR;
    }
    if (!options->shot && options->frames.size() > 1) {
        *problem = "several --frame values need --shot";
        return PARSE_ERROR;
    }
    return PARSE_OK;
}

std::string ShotFileName(const std::string& shot, float frame, bool severalFrames) {
    if (!severalFrames) return shot;
    std::string base = shot;
    size_t n = base.size();
    if (n >= 4 && strcasecmp(base.c_str() + n - 4, ".png") == 0) base.resize(n - 4);
    char label[32];
    snprintf(label, sizeof label, "-%g.png", frame);
    return base + label;
}
