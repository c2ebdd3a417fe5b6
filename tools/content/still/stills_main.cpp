// quillon-content-stills: renders frames of generated scenes as the demo's
// effects draw them, to PNG files, for looking at while making a scene.
//   quillon-content-stills [--parts a,b] [--sampler] OUTDIR SCENE[:CAMERA] FRAME...
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tools/content/content_plan.h"
#include "tools/content/scenes/looks.h"
#include "tools/content/scenes/sampler.h"
#include "tools/content/still/still.h"
#include "tools/view/view.h"

namespace {
// Printed to stdout with exit status 0 for --help, and to stderr with status 2 when fewer than
// three positional arguments remain after the options.
const char kUsage[] =
    "usage: quillon-content-stills [--parts a,b] [--sampler] [--members DIR]\n"
    "                              OUTDIR SCENE[:CAMERA] FRAME...\n"
    "  Builds the content (the named parts of the plan only, with --parts; the\n"
    "  vocabulary sampler too with --sampler) and renders the frames of SCENE\n"
    "  through CAMERA (default: the first) with the look of its effect, into\n"
    "  OUTDIR/SCENE-CAMERA-FRAME.png. --members also writes every member of the\n"
    "  set into DIR (for quillon-view and scene-info).\n";

// An empty list selects every part. Otherwise the list is split on commas and each item must match
// the name exactly: with "city,man", "man" is wanted and "mannequin" is not.
bool Wanted(const std::string& parts, const char* name) {
    if (parts.empty()) return true;
    std::stringstream list(parts);
    std::string item;
    while (std::getline(list, item, ','))
        if (item == name) return true;
    return false;
}

// Copies the raster's rows in reverse order, so its row 0 becomes the last row of the buffer
// handed to WritePng. The row size assumes 3 bytes per pixel, as RenderStills produces.
bool SavePng(const std::string& path, const RASTER& raster) {
    std::vector<uint8_t> bottomUp(raster.pixels.size());
    size_t row = (size_t)raster.width * 3;
    for (int y = 0; y < raster.height; ++y)
        memcpy(&bottomUp[(size_t)(raster.height - 1 - y) * row], raster.At(0, y), row);
    return WritePng(path, raster.width, raster.height, bottomUp);
}
}  // namespace

int main(int argc, char** argv) {
    std::string parts, members;
    bool sampler = false;
    std::vector<std::string> rest;
    // An option that needs a value but comes last has no value to take, so it fails its test and
    // is kept as a positional argument; a trailing "--parts" becomes OUTDIR, SCENE or a frame.
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--parts") && i + 1 < argc) parts = argv[++i];
        else if (!strcmp(argv[i], "--sampler")) sampler = true;
        else if (!strcmp(argv[i], "--members") && i + 1 < argc) members = argv[++i];
        else if (!strcmp(argv[i], "--help")) return fputs(kUsage, stdout), 0;
        else rest.push_back(argv[i]);
    }
    if (rest.size() < 3) return fputs(kUsage, stderr), 2;
    // The result is ignored, so an existing folder is fine; a folder that cannot be made only
    // shows up later, when SavePng fails.
    mkdir(rest[0].c_str(), 0755);
    std::string scene = rest[1], camera;
    size_t colon = scene.find(':');
    // Splits at the first colon: "city.3ds:Camera01" gives scene "city.3ds" and camera "Camera01".
    // Without a colon the camera stays empty, which selects the scene's first camera.
    if (colon != std::string::npos) camera = scene.substr(colon + 1), scene = scene.substr(0, colon);

    CONTENTSET set;
    // The sampler goes into the set before any part of the plan.
    if (sampler) BuildSampler(&set);
    // The plan ends at an entry whose name is null. Parts are built in plan order, which puts
    // scenes before the stills that need them.
    for (const CONTENTPART* part = kContentPlan; part->name; ++part)
        if (Wanted(parts, part->name)) {
            fprintf(stderr, "quillon-content-stills: %s\n", part->name);
            part->build(&set);
        }
    std::string error;
    if (!members.empty()) {
        mkdir(members.c_str(), 0755);
        if (!set.WriteFiles(members, &error)) return fprintf(stderr, "%s\n", error.c_str()), 1;
    }
    std::vector<STILLSHOT> shots;
    for (size_t i = 2; i < rest.size(); ++i) {
        STILLSHOT shot;
        // strtof is not checked, so a frame that is not a number renders frame 0. The argument's
        // text itself is kept for the file name.
        shot.scene = scene, shot.camera = camera, shot.frame = strtof(rest[i].c_str(), nullptr);
        // Every shot shares one scene and camera, so every shot gets the same look.
        shot.look = EffectLook(scene, camera);
        shots.push_back(shot);
    }
    std::vector<RASTER> pictures;
    if (!RenderStills(set, shots, &pictures, &error)) {
        fprintf(stderr, "quillon-content-stills: %s\n", error.c_str());
        return 1;
    }
    // pictures[i] belongs to shots[i] because RenderStills keeps the order. The frame is written
    // as typed, so "120" and "120.0" give different files, and an empty camera is written as
    // "first".
    for (size_t i = 0; i < shots.size(); ++i) {
        std::string path = rest[0] + "/" + scene + "-" + (camera.empty() ? "first" : camera) + "-" +
                           rest[i + 2] + ".png";
        if (!SavePng(path, pictures[i])) return fprintf(stderr, "cannot write %s\n", path.c_str()), 1;
        printf("%s\n", path.c_str());
    }
    return 0;
}
