// Start-up: the entry point's steps, then the content set-up with its time
// split by probe, then the frame loop's first pass. And the yardstick: one pass
// over the archive that decodes every member once and decodes and uploads every
// picture once.
#include <GL/gl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/demo/bench_demo.h"
#include "bench/demo/probes.h"
#include "data/archive_reader.h"
#include "data/filebuffer.h"
#include "demo/setup.h"
#include "engine/glmain.h"
#include "engine/settings.h"
#include "image/image.h"

// Measures start-up and the baseline it is judged against, each printing one line for the parent.
// RunStartup times the span before main, OpenEngine, SetupDemo with its probe split, and the first
// timeline pass. RunBaseline opens the engine, walks every archive member once through
// ARCHIVEREADER, and decodes and uploads each picture; everything outside the visits is timed as
// archive work.
double MsSinceProcessStart() {
    // Field 22 of /proc/self/stat: start time in clock ticks after boot.
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in field 2 sits in parentheses and may contain blanks or ')'. Parsing
    // therefore starts two characters past the last ')', at field 3.
    size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Reads fields 3 to 22 in turn, leaving field 22 in field.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    // Converts clock ticks to milliseconds: 12345 ticks at 100 per second give 123450 ms after
    // boot, the same base as CLOCK_BOOTTIME below.
    double started = std::stod(field) * 1000.0 / (double)sysconf(_SC_CLK_TCK);
    timespec now;
    clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6 - started;
}

void OpenEngine() {
    CreateDevice(DEVICE_OPENGL);
    g_Engine->InitWindow("Quillon engine", 640, 480, 16, false);
    g_Engine->CreatContext();
    g_Engine->InitGL();
    g_Engine->Clear();
}

int RunStartup() {
    double premain = MsSinceProcessStart();
    double start = WallMs();
    OpenEngine();
    double engineDone = WallMs();
    // Reset after OpenEngine so the probe totals cover the set-up alone.
    ResetProbes();
    SetupDemo();
    double setupDone = WallMs();
    PROBETOTALS probes = ProbeTotals();
    // The frame loop's first pass, at timeline time 0.
    g_Engine->StartTimer();
    g_Engine->Clear();
    g_Engine->RunTimeline(0);
    g_Engine->Swap(g_Engine->m_Window);
    // Waits for the GL to finish the frame before reading the clock, so queued work is counted.
    glFinish();
    double firstFrame = WallMs();
    // The total adds the pre-main time to everything measured since main started.
    printf("startup premain=%.3f engine=%.3f setup=%.3f archive=%.3f picture=%.3f upload=%.3f "
           "scene=%.3f firstframe=%.3f total=%.3f\n",
           premain, engineDone - start, setupDone - engineDone, probes.wallMs[PROBE_ARCHIVE],
           probes.wallMs[PROBE_PICTURE], probes.wallMs[PROBE_UPLOAD], probes.wallMs[PROBE_SCENE],
           firstFrame - setupDone, premain + firstFrame - start);
    return 0;
}

namespace {
GLenum FormatOf(int32_t bytesPerPixel) { return bytesPerPixel == 4 ? GL_RGBA : GL_RGB; }

void Upload(const IMAGE& picture) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows of 3-byte pixels need not start on 4-byte boundaries, so the unpacking alignment is set
    // to 1.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, picture.m_BytesPerPixel, picture.m_Width, picture.m_Height, 0,
                 FormatOf(picture.m_BytesPerPixel), GL_UNSIGNED_BYTE, picture.m_Pixels);
}

// Decodes and uploads a member that is a picture; other members only count.
void DecodePicture(const MEMBERHEADER& header, const uint8_t* data, int32_t count) {
    // Points at the member's bytes without copying them.
    FILEBUFFER view;
    view.data = const_cast<uint8_t*>(data);
    view.size = count;
    std::unique_ptr<IMAGE> picture;
    switch (g_ImageLoader.DetectFormat(&view)) {
        case IMAGE_FORMAT_JPEG:
            picture.reset(IMAGE::LoadJPG(&view, header.name));
            break;
        case IMAGE_FORMAT_TGA:
            picture.reset(IMAGE::LoadTGA(&view, header.name));
            break;
        default:
            // Members of other formats are counted by the caller but neither decoded nor uploaded.
            return;
    }
    Upload(*picture);
}
}  // namespace

int RunBaseline() {
    OpenEngine();
    ARCHIVEREADER reader;
    reader.SetScrambleConstant(ScrambleConstant());
    int members = 0;
    ResetProbes();
    double start = WallMs();
    double inVisits = 0;
    WALKEND end = reader.ExtractEach(
        "vexdata.ork", ArchivePassword(),
        [&](const MEMBERHEADER& header, const uint8_t* data, int32_t count, MEMBERRESULT result) {
            // Failed or empty members are neither counted nor timed.
            if (!data || result != MEMBERRESULT::OK) return;
            double visit = WallMs();
            ++members;
            DecodePicture(header, data, count);
            inVisits += WallMs() - visit;
        });
    glFinish();
    // The total minus the time spent inside the visits is the archive walk itself.
    double total = WallMs() - start;
    if (end == WALKEND::NOT_AN_ARCHIVE) {
        fprintf(stderr, "bench_demo: no archive vexdata.ork here\n");
        return 1;
    }
    PROBETOTALS probes = ProbeTotals();
    printf("baseline total=%.3f archive=%.3f picture=%.3f upload=%.3f members=%d\n", total,
           total - inVisits, probes.wallMs[PROBE_PICTURE], probes.wallMs[PROBE_UPLOAD], members);
    return 0;
}
