// scene-info FILE.3ds [--frame F] [--tracks] [--json]: what the engine reads
// from a 3DS file, and with --frame the scene evaluated at frame F. A file that
// is no 3DS file is refused; a cut or damaged one is printed as far as it reads
// and then reported. Every error is one line on standard error.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/errors.h"
#include "engine/sysmain.h"
#include "render/render_list.h"
#include "render/update_scene.h"
#include "scene/scene.h"
#include "tools/scene_info/scene_info.h"
#include "tools/version.h"

namespace {
const char kUsage[] =
    "usage: scene-info FILE.3ds [--frame F] [--tracks] [--json]\n"
    "       scene-info --help | --version\n"
    "Prints what the engine reads from a 3DS file: materials (with the colours the\n"
    "file gives them), objects with their bounding boxes, cameras, lights, dummies,\n"
    "the node tree and the tracks.\n"
    "  --frame F  evaluate the scene at frame F (the file's frame units) and print\n"
    "             every object's matrix, every camera and light, and the bounds of\n"
    "             all meshes as placed at that frame\n"
    "  --tracks   list every key of every track: frame, value and the spline\n"
    "             parameters that are not 0\n"
    "  --json     print one JSON object instead (see below)\n"
    "  --version  print the version\n"
    "\n"
    "Units and axes:\n"
    "  Vectors are in the engine's scene axes: the file's (x, y, z) as (x, z, y).\n"
    "  An object's box is its vertices' bounds in its own frame, with its pivot at\n"
    "  the origin. Colours are 0 to 255. Fov and roll are degrees, rotation keys\n"
    "  radians (the key's turn from the key before).\n"
    "\n"
    "How scenes are evaluated (as the demo does, every frame):\n"
    "  - Every object starts from the identity. Its rotation track turns it; then\n"
    "    its scale track scales the matrix's rows, so the scale acts along the\n"
    "    parent's axes after the rotation, not along the object's own axes. An\n"
    "    object that is both turned and scaled unevenly is therefore stretched\n"
    "    another way than a modelling package shows it: the hub of the cart wheel\n"
    "    fixture looks stretched for this reason. The engine keeps this, the demo\n"
    "    draws it so, and quillon-view --engine-look shows it so.\n"
    "  - Its position track then sets the translation, and each node's matrix is\n"
    "    multiplied by its parent's in node order.\n"
    "  - Float and rotation tracks count frames from their first key; position,\n"
    "    scale and morph tracks from frame 0 of the file.\n"
    "  - A light's colour is loaded as 0 to 255; a colour track replaces it with\n"
    "    fractions of 1 whose second and third components are swapped, as the\n"
    "    engine holds them. Both are shown 0 to 255, in the engine's order.\n"
    "\n"
    "JSON: {file, problem (null, or what is wrong with the file), frame_count,\n"
    "  frame (null without --frame), materials [name, texture_map, ambient,\n"
    "  diffuse, specular (null when the file gives none)], objects and dummies\n"
    "  [name, vertices, faces, parent, box {min, max} or null, matrix (16 numbers,\n"
    "  OpenGL element order; identity without --frame)], cameras [name, position,\n"
    "  target, fov, roll], lights [name, position, target, colour, spot, hotspot,\n"
    "  falloff, roll], nodes [kind (\"object\", \"dummy\", \"camera\", \"light\",\n"
    "  \"camera_target\", \"light_target\"), element, parent node index or -1],\n"
    "  and with --tracks: tracks [owner, track, flags, first_frame, keys [frame,\n"
    "  value, tension, continuity, bias, ease_to, ease_from]]}.\n"
    "\n"
    "Exit status: 0 the file was read whole; 1 it cannot be read or is not a 3DS\n"
    "file; 2 bad arguments; 3 the file is cut short or damaged (what could be read\n"
    "is printed, and the problem named on standard error).\n";

const char kMore[] = " (scene-info --help lists the options)";

// Installed as the engine's fatal-error hook before Load3DS, so a fatal engine error ends the run
// with one scene-info line on standard error and status 1. Standard output is flushed first so
// that anything already printed comes before the message. The error code is ignored.
[[noreturn]] void ReportFatal(int32_t, const char* text) {
    fflush(stdout);
    fprintf(stderr, "scene-info: %s\n", text);
    exit(1);
}

// Accepts the text only if strtof consumed all of it and the result is finite: "12.5" passes,
// "12x" stops at 'x', "" leaves end at text, and "inf" fails isfinite. *frame is written even when
// the text is refused.
bool ParseFrame(const char* text, float* frame) {
    char* end = nullptr;
    *frame = strtof(text, &end);
    return end != text && *end == '\0' && std::isfinite(*frame);
}

enum ARGUMENTS { ARGUMENTS_OK, ARGUMENTS_HELP, ARGUMENTS_VERSION, ARGUMENTS_BAD };

// Scans the arguments left to right and returns at the first decision, so "--frame x --help" is a
// bad argument while "--help --frame x" prints the help. Options may come before or after the
// file, and a repeated --frame keeps the last value.
ARGUMENTS ParseArguments(int argc, char** argv, SCENEINFOOPTIONS* options, std::string* problem) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!strcmp(argument, "--help") || !strcmp(argument, "-h")) return ARGUMENTS_HELP;
        if (!strcmp(argument, "--version")) return ARGUMENTS_VERSION;
        if (!strcmp(argument, "--json")) {
            options->json = true;
        } else if (!strcmp(argument, "--tracks")) {
            options->tracks = true;
        } else if (!strcmp(argument, "--frame")) {
            // The value is taken before any option check, so "--frame -3" reads -3 as the frame
            // and not as an unknown option.
            if (++i >= argc) {
                *problem = "--frame needs a frame number";
                return ARGUMENTS_BAD;
            }
            if (!ParseFrame(argv[i], &options->frame)) {
                *problem = std::string("--frame wants a number, not '") + argv[i] + "'";
                return ARGUMENTS_BAD;
            }
            options->hasFrame = true;
        } else if (argument[0] == '-' && argument[1] != '\0') {
            *problem = std::string("unknown option ") + argument;
            return ARGUMENTS_BAD;
        } else if (!options->file) {
            options->file = argument;
        } else {
            *problem = std::string("one scene file at a time; '") + argument + "' is a second";
            return ARGUMENTS_BAD;
        }
    }
    if (!options->file) {
        *problem = "no scene file given";
        return ARGUMENTS_BAD;
    }
    return ARGUMENTS_OK;
}
}  // namespace

int main(int argc, char** argv) {
    // With no arguments at all the usage goes to standard error with status 2, unlike --help,
    // which prints it to standard output with status 0.
    if (argc == 1) {
        fputs(kUsage, stderr);
        return 2;
    }
    SCENEINFOOPTIONS options;
    std::string problem;
    switch (ParseArguments(argc, argv, &options, &problem)) {
        case ARGUMENTS_HELP:
            fputs(kUsage, stdout);  // asked for: standard output, and success
            return 0;
        case ARGUMENTS_VERSION:
            PrintVersion("scene-info");
            return 0;
        case ARGUMENTS_BAD:
            fprintf(stderr, "scene-info: %s%s\n", problem.c_str(), kMore);
            return 2;
        case ARGUMENTS_OK:
            break;
    }

    // The raw bytes feed the shape check and the colour reader. The engine loads the scene
    // separately from the path.
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(options.file, &bytes)) {
        fprintf(stderr, "scene-info: cannot read '%s': %s\n", options.file, strerror(errno));
        return 1;
    }
    SCENEFACTS facts;
    facts.check = CheckSceneFile(bytes.data(), bytes.size());
    // Only these two shapes are refused here. An incomplete or damaged file is still loaded and
    // printed, and it reports status 3 at the end.
    if (facts.check.shape == FILE_TOO_SHORT || facts.check.shape == FILE_NOT_3DS) {
        fprintf(stderr, "scene-info: %s %s\n", options.file, facts.check.problem.c_str());
        return 1;
    }
    facts.colours = ReadMaterialColours(bytes.data(), bytes.size());

    // The null device and the fatal hook are both in place before Load3DS, so the load and
    // PrepareScene run without a real device.
    CreateDevice(DEVICE_NULL);
    SetFatalErrorHook(ReportFatal);
    SCENE3DS* scene = Load3DS(options.file, nullptr);
    PrepareScene(scene, DEVICE_NULL);
    // Without --frame UpdateScene never runs. The printers then show the loaded values, and the
    // JSON writes identity matrices.
    if (options.hasFrame) {
        // UpdateScene needs a render list to fill. This one is local and is discarded unread.
        RENDERLIST list;
        UpdateScene(scene, options.frame, &list);
    }
    if (options.json)
        PrintJson(stdout, scene, options, facts);
    else
        PrintSummary(stdout, scene, options, facts);
    FreeScene(scene);
    // Standard output is flushed before the problem goes to standard error, so the report follows
    // everything that was printed.
    fflush(stdout);
    if (facts.check.shape != FILE_WHOLE) {
        fprintf(stderr, "scene-info: %s %s\n", options.file, facts.check.problem.c_str());
        return 3;
    }
    return 0;
}
