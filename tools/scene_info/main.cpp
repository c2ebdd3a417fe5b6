// scene-info FILE.3ds [--frame F] [--json]: what the engine reads from a 3DS
// file, and with --frame the scene evaluated at frame F. Errors of the reader
// are printed to stderr and end the program with exit code 1.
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
    "usage: scene-info FILE.3ds [--frame F] [--json]\n"
    "  Prints the materials, objects, cameras, lights, dummies, node tree and tracks\n"
    "  of a 3DS file as the engine reads it. --frame F evaluates the scene at frame F\n"
    "  (the file's frame units) and prints every object's matrix and every camera.\n"
    "  --json prints one JSON object: file, frame_count, materials [name,\n"
    "  texture_map], objects and dummies [name, vertices, faces, parent, matrix (16\n"
    "  numbers, OpenGL element order; identity without --frame)], cameras [name,\n"
    "  position, target, fov, roll], lights [name, position, target, colour, spot,\n"
    "  hotspot, falloff, roll], nodes [kind, element, parent node index or -1].\n"
    "  Vectors are in the engine's scene axes: the file's (x, y, z) as (x, z, y).\n";

[[noreturn]] void ReportFatal(int32_t, const char* text) {
    fprintf(stderr, "scene-info: %s\n", text);
    exit(1);
}

bool ParseFrame(const char* text, float* frame) {
    char* end = nullptr;
    *frame = strtof(text, &end);
    return end != text && *end == '\0';
}

bool ParseArguments(int argc, char** argv, SCENEINFOOPTIONS* options) {
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--json") == 0) {
            options->json = true;
        } else if (strcmp(argv[i], "--frame") == 0) {
            if (++i >= argc || !ParseFrame(argv[i], &options->frame)) return false;
            options->hasFrame = true;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            return false;
        } else if (!options->file) {
            options->file = argv[i];
        } else {
            return false;
        }
    }
    return options->file != nullptr;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && !strcmp(argv[1], "--version")) {
        PrintVersion("scene-info");
        return 0;
    }
    if (argc == 2 && (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h"))) {
        fputs(kUsage, stdout);  // asked for: standard output, and success
        return 0;
    }
    SCENEINFOOPTIONS options;
    if (!ParseArguments(argc, argv, &options)) {
        fputs(kUsage, stderr);
        return 2;
    }
    CreateDevice(DEVICE_NULL);
    SetFatalErrorHook(ReportFatal);
    SCENE3DS* scene = Load3DS(options.file, nullptr);
    PrepareScene(scene, DEVICE_NULL);
    if (options.hasFrame) {
        RENDERLIST list;
        UpdateScene(scene, options.frame, &list);
    }
    if (options.json)
        PrintJson(stdout, scene, options);
    else
        PrintSummary(stdout, scene, options);
    FreeScene(scene);
    return 0;
}
