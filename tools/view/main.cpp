// quillon-view FILE.3ds [options]: see VIEW_USAGE (or --help). The scene goes
// through the demo's own path: Load3DS, PrepareScene on the OpenGL device, then
// UpdateScene every frame, drawn in the shaded look or exactly as the demo draws.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "engine/errors.h"
#include "engine/sysmain.h"
#include "platform/platform.h"
#include "tools/version.h"
#include "tools/view/view.h"

namespace {
// Any fatal error of the engine (an unreadable scene, a window that cannot be
// made) ends the viewer with its message on standard error and status 1.
[[noreturn]] void ReportFatal(int32_t, const char* text) {
    fprintf(stderr, "quillon-view: %s\n", text);
    fflush(stderr);
    exit(1);
}

// The scene file as bytes, for what the viewer reads beside the engine; false
// (after saying why) when it cannot be read.
bool ReadScene(const char* file, std::vector<uint8_t>* bytes) {
    if (ReadWholeFile(file, bytes)) return true;
    fprintf(stderr, "quillon-view: cannot open '%s': %s\n", file, strerror(errno));
    return false;
}

// The scene's cameras as a list for a message: "Front", "Back"; or none.
std::string CameraList(const SCENE3DS* scene) {
    if (scene->cameraCount == 0) return "none";
    std::string list;
    for (uint32_t i = 0; i < scene->cameraCount; ++i)
        list += std::string(i ? ", " : "") + "\"" + scene->cameras[i].name + "\"";
    return list;
}

// The shaded look places objects as modelled; say which ones the demo draws
// another way, so that nobody takes the shaded picture for the demo's.
void NoteStretchedObjects(VIEWSTATE* state) {
    std::vector<const OBJECT*> differing = PlacedDifferently(state->scene, state->frame);
    if (differing.empty()) return;
    std::string names = std::string("\"") + differing[0]->name + "\"";
    if (differing.size() > 1) names += " and " + std::to_string(differing.size() - 1) + " more";
    fprintf(stderr,
            "quillon-view: note: the demo draws %s stretched another way, since it scales along "
            "the parent's axes after the rotation; L or --engine-look shows the demo's picture\n",
            names.c_str());
}

void OpenWindow(const VIEWOPTIONS& options) {
    std::string title = std::string("quillon-view: ") + options.file;
    g_Engine->InitWindow(title.c_str(), options.width, options.height, 32, false);
    g_Engine->CreatContext();
    g_Engine->InitGL();
}
}  // namespace

int main(int argc, char** argv) {
    VIEWOPTIONS options;
    std::string problem;
    switch (ParseViewArguments(argc, argv, &options, &problem)) {
        case PARSE_HELP:
            fputs(VIEW_USAGE, stdout);
            return 0;
        case PARSE_VERSION:
            PrintVersion("quillon-view");
            return 0;
        case PARSE_ERROR:
            if (argc == 1) {  // nothing asked: how to ask
                fputs(VIEW_USAGE, stderr);
                return 2;
            }
            fprintf(stderr, "quillon-view: %s (quillon-view --help lists the options)\n", problem.c_str());
            return 2;
        case PARSE_OK:
            break;
    }
    if (options.shot && strcmp(options.shot, "-") == 0 && isatty(STDOUT_FILENO)) {
        fprintf(stderr, "quillon-view: --shot - writes PNG bytes to standard output, which is a terminal "
                        "here: redirect it to a file or a program\n");
        return 2;
    }
    std::vector<uint8_t> bytes;
    if (!ReadScene(options.file, &bytes)) return 1;
    FILECHECK check = CheckSceneFile(bytes.data(), bytes.size());
    if (check.shape == FILE_TOO_SHORT || check.shape == FILE_NOT_3DS) {
        fprintf(stderr, "quillon-view: %s %s\n", options.file, check.problem.c_str());
        return 1;
    }
    if (check.shape != FILE_WHOLE)  // shown as far as it reads, as the demo would
        fprintf(stderr, "quillon-view: warning: %s %s\n", options.file, check.problem.c_str());
    // A viewer plays no music: no audio device is opened, so none is missed.
    platform::DisableAudioOutput();
    if (options.shot) setenv("SDL_VIDEODRIVER", "offscreen", 1);  // shots need no display
    CreateDevice(DEVICE_OPENGL);
    SetFatalErrorHook(ReportFatal);

    VIEWSTATE state;
    state.file = options.file;
    state.scene = Load3DS(options.file, nullptr);
    state.colours = ReadMaterialColours(bytes.data(), bytes.size());
    state.speed = options.speed;
    state.look = options.look;
    state.windowHeight = options.height;
    if (!ChooseCameras(&state, options.camera)) {
        fprintf(stderr, "quillon-view: no camera named \"%s\" in '%s'; its cameras: %s\n", options.camera,
                options.file, CameraList(state.scene).c_str());
        return 1;
    }
    std::vector<TEXTURECHECK> textures = CheckSceneTextures(state.scene, options.file);

    OpenWindow(options);
    UploadSceneTextures(textures);
    PrepareScene(state.scene, DEVICE_OPENGL);
    state.scene->drawSettings.wire = options.wire;
    if (!options.frames.empty()) {
        state.frame = options.frames[0];
        state.paused = true;
    }
    state.home = HomeOrbit(state.scene, state.frame, state.look);
    SetOrbit(&state, state.home);
    if (state.look == LOOK_SHADED) NoteStretchedObjects(&state);

    if (!options.shot && platform::IsHeadless())
        fprintf(stderr, "quillon-view: no display here: the window is offscreen (--shot writes PNG files)\n");
    int status = options.shot ? RenderShots(&state, options) : RunWindow(&state);
    g_Engine->Shutdown();
    FreeScene(state.scene);
    return status;
}
