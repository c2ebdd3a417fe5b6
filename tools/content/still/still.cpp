// The still renderer: a temporary archive of the set, a child process that
// runs the engine offscreen in that folder, pixels back through a pipe.
#include "tools/content/still/still.h"

#include <GL/gl.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/errors.h"
#include "engine/sysmain.h"
#include "render/draw_scene.h"
#include "render/render_list.h"
#include "render/update_scene.h"
#include "scene/scene.h"

namespace {
const size_t kPictureBytes = (size_t)STILL_WIDTH * STILL_HEIGHT * 3;
int g_ErrorChannel = -1;

bool EndsWith(const std::string& name, const char* suffix) {
    size_t n = strlen(suffix);
    return name.size() >= n && strcasecmp(name.c_str() + name.size() - n, suffix) == 0;
}

// The scenes of the shots and every picture of the set: what the engine may load.
CONTENTSET StagedMembers(const CONTENTSET& set, const std::vector<STILLSHOT>& shots) {
    CONTENTSET staged;
    for (const CONTENTMEMBER& member : set.Members()) {
        bool wanted = EndsWith(member.name, ".jpg") || EndsWith(member.name, ".tga");
        for (const STILLSHOT& shot : shots) wanted |= strcasecmp(shot.scene.c_str(), member.name.c_str()) == 0;
        if (wanted) staged.Add(member.name, member.bytes);
    }
    return staged;
}

// ---- the child ----

[[noreturn]] void EndChild(int32_t, const char* text) {
    if (g_ErrorChannel >= 0 && write(g_ErrorChannel, text, strlen(text)) < 0) {}
    _exit(1);
}

[[noreturn]] void Fail(const std::string& text) { EndChild(0, text.c_str()); }

void ApplyLook(SCENE3DS* scene, const STILLLOOK& look) {
    const float* c = look.clearColour;
    glClearColor(c[0], c[1], c[2], 0.5f);
    if (look.fog) {
        const GLfloat colour[4] = {look.fogColour[0], look.fogColour[1], look.fogColour[2], 1};
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogfv(GL_FOG_COLOR, colour);
        glFogf(GL_FOG_START, look.fogStart);
        glFogf(GL_FOG_END, look.fogEnd);
        glEnable(GL_FOG);
    } else {
        glDisable(GL_FOG);
    }
    if (look.cullFaces) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
    if (look.lighting) {
        // Light 1 as the city effect places it: a spot at the eye (taken
        // through an identity model-view, as the loading picture leaves it)
        // whose cut-off is the default 180 degrees, so it lights every way.
        // With no normals sent, an object is lit only where the one current
        // normal, turned by its matrix and the camera's, faces the eye.
        static const GLfloat kAmbient[] = {1.5f, 0.8f, 1.5f, 0.5f};
        static const GLfloat kDiffuse[] = {0.7f, 1.0f, 1.0f, 0.5f};
        static const GLfloat kSpotDirection[] = {0.0f, 1.0f, -1.0f};
        static const GLfloat kAtTheEye[] = {0.0f, 0.0f, 0.0f, 1.0f};
        glLightfv(GL_LIGHT1, GL_AMBIENT, kAmbient);
        glLightfv(GL_LIGHT1, GL_DIFFUSE, kDiffuse);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, kSpotDirection);
        glLightf(GL_LIGHT1, GL_SPOT_EXPONENT, 1.0f);
        glLightfv(GL_LIGHT1, GL_POSITION, kAtTheEye);
        glPopMatrix();
        glEnable(GL_LIGHT1);
        glEnable(GL_LIGHTING);
    } else {
        glDisable(GL_LIGHTING);
    }
    DRAWSETTINGS& settings = scene->drawSettings;
    for (int i = 0; i < 4; ++i) settings.colour[i] = look.colour[i];
    settings.fovAddition = look.fovAddition;
    settings.cameraOffset = {look.cameraOffset[0], look.cameraOffset[1], look.cameraOffset[2]};
}

std::vector<uint8_t> DrawShot(SCENE3DS* scene, const STILLSHOT& shot) {
    CAMERA* camera = shot.camera.empty() ? (scene->cameraCount ? &scene->cameras[0] : nullptr)
                                         : FindCamera(scene, shot.camera.c_str());
    if (!camera) Fail(shot.scene + " has no camera " + (shot.camera.empty() ? "at all" : shot.camera));
    ApplyLook(scene, shot.look);
    g_Engine->Clear();
    RENDERLIST list;
    UpdateScene(scene, shot.frame, &list);
    if (shot.look.fogStartFollowsTarget) glFogf(GL_FOG_START, camera->target.z + shot.look.fogTargetOffset);
    DrawScene(camera, &list, scene);
    glFinish();
    std::vector<uint8_t> pixels(kPictureBytes);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, STILL_WIDTH, STILL_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool WriteAll(int channel, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t put = write(channel, data, size);
        if (put <= 0) return false;
        data += put, size -= (size_t)put;
    }
    return true;
}

[[noreturn]] void RunChild(const std::string& folder, const std::vector<STILLSHOT>& shots,
                           int pixelChannel) {
    if (chdir(folder.c_str()) != 0) Fail("cannot enter " + folder);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("QUILLON_AUTO_OK", "1", 1);
    CreateDevice(DEVICE_OPENGL);
    SetFatalErrorHook(EndChild);
    g_Engine->InitWindow("quillon-content still", STILL_WIDTH, STILL_HEIGHT, 32, false);
    g_Engine->CreatContext();
    g_Engine->InitGL();
    std::map<std::string, SCENE3DS*> scenes;
    for (const STILLSHOT& shot : shots) {
        SCENE3DS*& scene = scenes[shot.scene];
        if (!scene) {
            scene = Load3DS(shot.scene.c_str(), "vexdata.ork");
            PrepareScene(scene, DEVICE_OPENGL);
        }
        std::vector<uint8_t> pixels = DrawShot(scene, shot);
        if (!WriteAll(pixelChannel, pixels.data(), pixels.size())) _exit(1);
    }
    _exit(0);
}

// ---- the parent ----

bool ReadAll(int channel, uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t got = read(channel, data, size);
        if (got <= 0) return false;
        data += got, size -= (size_t)got;
    }
    return true;
}

std::string ReadText(int channel) {
    std::string text;
    char block[512];
    ssize_t got;
    while ((got = read(channel, block, sizeof block)) > 0) text.append(block, (size_t)got);
    return text;
}

// GL reads the bottom row first; rasters start at the top.
RASTER RasterFromRows(const std::vector<uint8_t>& bottomUp) {
    RASTER raster(STILL_WIDTH, STILL_HEIGHT, 3);
    size_t row = (size_t)STILL_WIDTH * 3;
    for (int y = 0; y < STILL_HEIGHT; ++y)
        memcpy(raster.At(0, y), &bottomUp[(size_t)(STILL_HEIGHT - 1 - y) * row], row);
    return raster;
}

bool RenderInChild(const std::string& folder, const std::vector<STILLSHOT>& shots,
                   std::vector<RASTER>* pictures, std::string* error) {
    int pixels[2], errors[2];
    if (pipe(pixels) != 0) return *error = "cannot make a pipe", false;
    if (pipe(errors) != 0) {
        close(pixels[0]), close(pixels[1]);
        return *error = "cannot make a pipe", false;
    }
    fflush(stdout);
    fflush(stderr);
    pid_t child = fork();
    if (child == 0) {
        close(pixels[0]), close(errors[0]);
        g_ErrorChannel = errors[1];
        RunChild(folder, shots, pixels[1]);
    }
    close(pixels[1]), close(errors[1]);
    bool ok = child > 0;
    std::vector<uint8_t> bytes(kPictureBytes);
    for (size_t i = 0; ok && i < shots.size(); ++i) {
        ok = ReadAll(pixels[0], bytes.data(), bytes.size());
        if (ok) pictures->push_back(RasterFromRows(bytes));
    }
    close(pixels[0]);
    std::string said = ReadText(errors[0]);
    close(errors[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) *error = "still renderer: " + (said.empty() ? std::string("the engine ended") : said);
    return ok;
}

// The threads of this process, from the kernel's own count (0 when unknown).
int RunningThreads() {
    FILE* status = fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    int threads = 0;
    while (fgets(line, sizeof line, status))
        if (sscanf(line, "Threads: %d", &threads) == 1) break;
    fclose(status);
    return threads;
}

void RemoveFolder(const std::string& folder) {
    unlink((folder + "/vexdata.ork").c_str());
    rmdir(folder.c_str());
}
}  // namespace

bool RenderStills(const CONTENTSET& set, const std::vector<STILLSHOT>& shots,
                  std::vector<RASTER>* pictures, std::string* error) {
    pictures->clear();
    // The child is forked, and a fork copies only the calling thread: a lock
    // another thread held at that moment (the allocator's, a library's) stays
    // taken in the child for ever, and the parent waits for its pixels for ever.
    int threads = RunningThreads();
    if (threads > 1)
        return *error = "still renderer: it forks, so no other thread may run in the process (" +
                        std::to_string(threads) + " are running)",
               false;
    for (const STILLSHOT& shot : shots)
        if (!set.Has(shot.scene)) return *error = "still renderer: no scene " + shot.scene + " in the set", false;
    char pattern[] = "/tmp/quillon-still-XXXXXX";
    if (!mkdtemp(pattern)) return *error = "still renderer: cannot make a temporary folder", false;
    std::string folder = pattern;
    // Stored, neither encrypted nor scrambled: made and read at once.
    PACKOPTIONS quick;
    quick.solid = false, quick.level = 0, quick.multimedia = false;
    quick.encrypt = false, quick.scramble = false;
    bool ok = PackArchive(StagedMembers(set, shots), folder + "/vexdata.ork", quick, error);
    if (ok) ok = RenderInChild(folder, shots, pictures, error);
    RemoveFolder(folder);
    return ok;
}
