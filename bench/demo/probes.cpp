// The timing wrappers. Each __wrap_X runs __real_X (the function itself) inside
// a probe; the linker sends every call made from our libraries there.
#include "bench/demo/probes.h"

#include <GL/gl.h>

#include <cstdint>
#include <ctime>

// Implements the probes as link-time wrappers. Each __wrap_ function opens a SCOPE and runs the
// matching __real_ function, and the SCOPE's destructor charges the elapsed wall and thread CPU
// time to its probe. Open scopes form a stack in g_Stack, so time spent in a nested probed call is
// taken out of the enclosing probe and counted for its own. Totals accumulate in g_Totals until
// ResetProbes, and ProbeTotals returns a copy of them.
struct FILEBUFFER;
struct SCENE3DS;
struct SDL_Window;
class IMAGE;

const char* const kProbeNames[PROBE_COUNT] = {"archive decode", "picture decode", "texture uploads",
                                              "scene loads", "GL drawing"};

namespace {
double Clock(clockid_t id) {
    timespec now;
    clock_gettime(id, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

PROBETOTALS g_Totals;

// The open probes, innermost last; each keeps the time its nested probes took.
struct OPEN {
    PROBE probe;
    double wall, cpu;
    double nestedWall, nestedCpu;
};
// Up to 32 nested probes are recorded. Deeper ones still move g_Depth, so constructors and
// destructors stay paired, but their time is not recorded and stays in the innermost recorded
// probe's exclusive time.
OPEN g_Stack[32];
int g_Depth = 0;

class SCOPE {
public:
    explicit SCOPE(PROBE probe) {
        if (g_Depth < 32) g_Stack[g_Depth] = {probe, WallMs(), ThreadCpuMs(), 0, 0};
        ++g_Depth;
    }
    ~SCOPE() {
        --g_Depth;
        if (g_Depth >= 32) return;
        const OPEN& open = g_Stack[g_Depth];
        // Exclusive time: a 50 ms scene load holding 20 ms of member extraction charges 30 ms to
        // the scene probe and 20 ms to the archive probe. The scene load's full 50 ms then joins
        // its own parent's nested time.
        double wall = WallMs() - open.wall, cpu = ThreadCpuMs() - open.cpu;
        g_Totals.wallMs[open.probe] += wall - open.nestedWall;
        g_Totals.threadCpuMs[open.probe] += cpu - open.nestedCpu;
        ++g_Totals.calls[open.probe];
        if (g_Depth > 0) {
            g_Stack[g_Depth - 1].nestedWall += wall;
            g_Stack[g_Depth - 1].nestedCpu += cpu;
        }
    }
};
}  // namespace

double WallMs() { return Clock(CLOCK_MONOTONIC); }
double ThreadCpuMs() { return Clock(CLOCK_THREAD_CPUTIME_ID); }
double ProcessCpuMs() { return Clock(CLOCK_PROCESS_CPUTIME_ID); }

// Returns a copy, so later probes do not change a snapshot already taken.
PROBETOTALS ProbeTotals() { return g_Totals; }
// Assigning a value-initialised PROBETOTALS zeroes all three arrays.
void ResetProbes() { g_Totals = PROBETOTALS(); }

extern "C" {
// ---- loaders (C++ names as the linker sees them) ------------------------------------
bool __real__Z13ExtractMemberPKcS0_S0_PPhPi(const char*, const char*, const char*, uint8_t**,
                                            int32_t*);
// The mangled names are those the linker's --wrap option matches, and __real_ resolves to the
// unwrapped function. The scope lives until the return, so the probe closes after __real_
// finishes.
bool __wrap__Z13ExtractMemberPKcS0_S0_PPhPi(const char* member, const char* archive,
                                            const char* password, uint8_t** data,
                                            int32_t* count) {
    SCOPE scope(PROBE_ARCHIVE);
    return __real__Z13ExtractMemberPKcS0_S0_PPhPi(member, archive, password, data, count);
}

IMAGE* __real__ZN5IMAGE7LoadJPGEP10FILEBUFFERPKc(FILEBUFFER*, const char*);
IMAGE* __wrap__ZN5IMAGE7LoadJPGEP10FILEBUFFERPKc(FILEBUFFER* file, const char* name) {
    SCOPE scope(PROBE_PICTURE);
    return __real__ZN5IMAGE7LoadJPGEP10FILEBUFFERPKc(file, name);
}

IMAGE* __real__ZN5IMAGE7LoadTGAEP10FILEBUFFERPKc(FILEBUFFER*, const char*);
IMAGE* __wrap__ZN5IMAGE7LoadTGAEP10FILEBUFFERPKc(FILEBUFFER* file, const char* name) {
    SCOPE scope(PROBE_PICTURE);
    return __real__ZN5IMAGE7LoadTGAEP10FILEBUFFERPKc(file, name);
}

SCENE3DS* __real__Z7Load3DSPKcS0_(const char*, const char*);
SCENE3DS* __wrap__Z7Load3DSPKcS0_(const char* file, const char* archive) {
    SCOPE scope(PROBE_SCENE);
    return __real__Z7Load3DSPKcS0_(file, archive);
}

void __real__Z12PrepareSceneP8SCENE3DSi(SCENE3DS*, int32_t);
void __wrap__Z12PrepareSceneP8SCENE3DSi(SCENE3DS* scene, int32_t kind) {
    SCOPE scope(PROBE_SCENE);
    __real__Z12PrepareSceneP8SCENE3DSi(scene, kind);
}

// ---- the GL's work ---------------------------------------------------------------------
void __real_glTexImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                         const void*);
// Uploads have their own probe, so texture time never counts as drawing.
void __wrap_glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei width,
                         GLsizei height, GLint border, GLenum format, GLenum type,
                         const void* pixels) {
    SCOPE scope(PROBE_UPLOAD);
    __real_glTexImage2D(target, level, internal, width, height, border, format, type, pixels);
}

void __real_glDrawArrays(GLenum, GLint, GLsizei);
void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    SCOPE scope(PROBE_GL);
    __real_glDrawArrays(mode, first, count);
}

void __real_glEnd();
void __wrap_glEnd() {
    SCOPE scope(PROBE_GL);
    __real_glEnd();
}

void __real_glClear(GLbitfield);
void __wrap_glClear(GLbitfield mask) {
    SCOPE scope(PROBE_GL);
    __real_glClear(mask);
}

void __real_glFinish();
void __wrap_glFinish() {
    SCOPE scope(PROBE_GL);
    __real_glFinish();
}

void __real_SDL_GL_SwapWindow(SDL_Window*);
void __wrap_SDL_GL_SwapWindow(SDL_Window* window) {
    SCOPE scope(PROBE_GL);
    __real_SDL_GL_SwapWindow(window);
}
}  // extern "C"
