// quillon-view FILE.3ds [options]: see VIEW_USAGE (or --help). The scene goes
// through the demo's own path: Load3DS, PrepareScene on the OpenGL device, then
// UpdateScene and DrawScene every frame.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/errors.h"
#include "engine/sysmain.h"
#include "platform/platform.h"
#include "tools/view/view.h"
#include "tools/version.h"

namespace {
// Any fatal error of the engine (an unreadable scene, a window that cannot be
// made) ends the viewer with its message on standard error and status 1.
[[noreturn]] void ReportFatal(int32_t, const char* text) {
    fprintf(stderr, "quillon-view: %s\n", text);
    fflush(stderr);
    exit(1);
}

bool Readable(const char* file) {
    FILE* handle = fopen(file, "rb");
    if (!handle) {
        fprintf(stderr, "quillon-view: cannot open '%s': %s\n", file, strerror(errno));
        return false;
    }
    fclose(handle);
    return true;
}

void ListCameras(const SCENE3DS* scene) {
    fprintf(stderr, "quillon-view: the scene's cameras:");
    if (scene->cameraCount == 0) fprintf(stderr, " none");
    for (uint32_t i = 0; i < scene->cameraCount; ++i)
        fprintf(stderr, "%s \"%s\"", i ? "," : "", scene->cameras[i].name);
    fprintf(stderr, "\n");
}

// Headless shots need no display and play no sound.
void UseOffscreenDevices() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void OpenWindow(const VIEWOPTIONS& options) {
    std::string title = std::string("quillon-view: ") + options.file;
    g_Engine->InitWindow(title.c_str(), options.width, options.height, 32, false);
    g_Engine->CreatContext();
    g_Engine->InitGL();
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && !strcmp(argv[1], "--version")) {
        PrintVersion("quillon-view");
        return 0;
    }
    VIEWOPTIONS options;
    std::string problem;
    switch (ParseViewArguments(argc, argv, &options, &problem)) {
        case PARSE_HELP:
            fputs(VIEW_USAGE, stdout);
            return 0;
        case PARSE_ERROR:
            fprintf(stderr, "quillon-view: %s\n%s", problem.c_str(), VIEW_USAGE);
            return 2;
        case PARSE_OK:
            break;
    }
    if (!Readable(options.file)) return 1;
    if (options.shot) UseOffscreenDevices();
    CreateDevice(DEVICE_OPENGL);
    SetFatalErrorHook(ReportFatal);

    VIEWSTATE state;
    state.scene = Load3DS(options.file, nullptr);
    state.speed = options.speed;
    if (!ChooseCameras(&state, options.camera)) {
        fprintf(stderr, "quillon-view: no camera named \"%s\" in '%s'\n", options.camera, options.file);
        ListCameras(state.scene);
        return 1;
    }
    std::vector<TEXTURECHECK> textures = CheckSceneTextures(state.scene, options.file);

    OpenWindow(options);
    UploadSceneTextures(textures);
    PrepareScene(state.scene, DEVICE_OPENGL);
    if (!options.frames.empty()) {
        state.frame = options.frames[0];
        state.paused = true;
    }
    state.overview = OverviewCamera(state.scene, state.frame);

    if (!options.shot && platform::IsHeadless())
        fprintf(stderr, "quillon-view: no display here: the window is offscreen (--shot writes PNG files)\n");
    int status = options.shot ? RenderShots(&state, options) : RunWindow(&state);
    g_Engine->Shutdown();
    FreeScene(state.scene);
    return status;
}
