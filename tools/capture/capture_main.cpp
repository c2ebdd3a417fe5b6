// demo_capture's entry: the options, the music and the video file, then the
// demo's own entry sequence (greeting box, window, context, content set-up,
// timer, frame loop) on an offscreen window, with the virtual clock and the
// capture hooked in at the presentation of every frame.
#include <sys/stat.h>
#include <unistd.h>

#include <GL/gl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/errors.h"
#include "engine/sysmain.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "tools/capture/capture.h"
#include "tools/capture/capture_session.h"
#include "tools/capture/music.h"
#include "tools/capture/progress.h"
#include "tools/capture/video_writer.h"

void SetupDemo();

const char CAPTURE_MUSIC_FILE[] = "QX.mp3";

namespace {
// The demo's drawing places pictures in this frame, whatever the window's size.
const int32_t kDesignWidth = 640;
const int32_t kDesignHeight = 480;
const int32_t kDemoColourDepth = 16;

std::string g_UnfinishedFile;  // removed when the engine ends the run

// A fatal error of the engine (missing content, say) ends the capture with its
// message and status 1, and leaves no unfinished video behind.
[[noreturn]] void ReportFatal(int32_t, const char* text) {
    fprintf(stderr, "demo_capture: %s\n", text);
    fflush(stderr);
    if (!g_UnfinishedFile.empty()) remove(g_UnfinishedFile.c_str());
    _exit(1);
}

// No window, no sound device, no dialogs: the run needs nobody and shows nothing.
void PrepareUnattendedRun() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("QUILLON_AUTO_OK", "1", 1);
    unsetenv("QUILLON_ESCAPE_AFTER_FRAMES");
    platform::DisableAudioOutput();
    platform::UseVirtualClock(0);
}

// The interval the video covers, in timeline frames; false when it holds none.
bool PlanFrames(const CAPTUREOPTIONS& options, const MUSICTRACK& music,
                const VIRTUALDISPLAY& display, CAPTUREPLAN* plan, std::string* problem) {
    double to = options.to >= 0 ? options.to
                : music.Present() ? music.Seconds() : CAPTURE_LENGTH_WITHOUT_MUSIC;
    plan->firstFrame = display.FirstFrameFrom(ToMicroseconds(options.from));
    plan->endFrame = display.FirstFrameFrom(ToMicroseconds(to));
    if (plan->endFrame > plan->firstFrame) return true;
    char text[200];
    if (options.to < 0)
        snprintf(text, sizeof text, "--from %g is past the end of the music (%.2f s)", options.from, to);
    else
        snprintf(text, sizeof text, "no frame at %d fps lies between --from %g and --to %g",
                 options.fps, options.from, options.to);
    *problem = text;
    return false;
}

void PlanOutputs(const CAPTUREOPTIONS& options, CAPTUREPLAN* plan) {
    plan->width = options.width;
    plan->height = options.height;
    plan->pngFolder = options.pngFolder;
    for (const SHOTREQUEST& shot : options.shots)
        plan->shots.push_back({ToMicroseconds(shot.seconds), shot.path});
}

double TimelineEnd(const CAPTUREOPTIONS& options, const CAPTUREPLAN& plan,
                   const VIRTUALDISPLAY& display) {
    double end = display.FrameTime(plan.endFrame) / 1e6;
    for (const SHOTREQUEST& shot : options.shots)
        if (shot.seconds > end) end = shot.seconds;
    return end;
}

bool MakeFolder(const std::string& folder, std::string* problem) {
    struct stat info;
    if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    if (mkdir(folder.c_str(), 0755) == 0) return true;
    *problem = "cannot make the folder '" + folder + "': " + strerror(errno);
    return false;
}

void OnPresent(void* user) {
    CAPTURESESSION* session = static_cast<CAPTURESESSION*>(user);
    SYSMAIN* engine = g_Engine;
    // The performance counter counts microseconds; the conversion keeps that honest.
    auto micro = [engine](int64_t counts) {
        return (uint64_t)(counts > 0 ? counts * 1000000 / engine->m_Frequency : 0);
    };
    session->Present(micro(engine->m_PreviousCounter), micro(engine->m_Counter));
    // Closing the window ends the frame loop as the user would.
    if (session->RunShouldEnd()) PostMessage(engine->m_Window, WM_CLOSE, 0, 0);
}

// The demo's entry sequence, on an offscreen window of the capture's size.
void RunDemo(const CAPTUREOPTIONS& options, CAPTURESESSION* session) {
    CreateDevice(DEVICE_OPENGL);
    SetFatalErrorHook(ReportFatal);
    MessageBox(nullptr, "Zarnoth", "Party version!", MB_OK);
    g_Engine->InitWindow("Quillon engine", options.width, options.height, kDemoColourDepth, false);
    g_Engine->CreatContext();
    g_Engine->InitGL();
    // The viewport keeps the window's size; sprites and animations are placed
    // in the 640 x 480 frame they were designed for, and wire-frame lines keep
    // their thickness relative to the picture.
    g_Engine->m_Width = kDesignWidth;
    g_Engine->m_Height = kDesignHeight;
    glLineWidth((float)options.width / kDesignWidth);
    g_Engine->Clear();
    SetupDemo();
    platform::SetPresentHook(OnPresent, session);
    session->Begin();
    g_Engine->StartTimer();
    g_Engine->Run();
    platform::SetPresentHook(nullptr, nullptr);
}

// The run's timeline seconds: to the video's end, or to the last shot past it.
void PrintStats(const CAPTURETIMES& times, const CAPTUREPLAN& plan, const VIRTUALDISPLAY& display,
                double runSeconds) {
    double seconds = (double)(plan.endFrame - plan.firstFrame) / display.Fps();
    printf("video_seconds=%.3f\nrun_seconds=%.3f\nloading_seconds=%.3f\nwall_seconds=%.3f\n"
           "render_seconds=%.3f\nencode_seconds=%.3f\nwall_per_run_second=%.4f\n",
           seconds, runSeconds, times.loading, times.wall, times.render, times.encode,
           runSeconds > 0 ? times.wall / runSeconds : 0);
    fflush(stdout);
}

VIDEOSETTINGS VideoSettings(const CAPTUREOPTIONS& options, const CAPTUREPLAN& plan,
                            const MUSICTRACK& music) {
    VIDEOSETTINGS settings;
    settings.path = options.output;
    settings.width = options.width;
    settings.height = options.height;
    settings.fps = options.fps;
    settings.crf = options.crf;
    settings.firstFrame = plan.firstFrame;
    settings.endFrame = plan.endFrame;
    settings.music = &music;
    return settings;
}

int Fail(const std::string& problem) {
    fprintf(stderr, "demo_capture: %s\n", problem.c_str());
    return 1;
}
}  // namespace

int CaptureMain(int argc, char** argv) {
    CAPTUREOPTIONS options;
    std::string problem;
    switch (ParseCaptureArguments(argc, argv, &options, &problem)) {
        case CAPTURE_PARSE_HELP:
            fputs(CAPTURE_USAGE, stdout);
            return 0;
        case CAPTURE_PARSE_ERROR:
            fprintf(stderr, "demo_capture: %s\n%s", problem.c_str(), CAPTURE_USAGE);
            return 2;
        case CAPTURE_PARSE_OK:
            break;
    }
    PrepareUnattendedRun();
    MUSICTRACK music;
    if (!music.Load(CAPTURE_MUSIC_FILE, &problem))
        fprintf(stderr, "demo_capture: warning: %s: the video has no sound\n", problem.c_str());

    VIRTUALDISPLAY display(options.fps);
    CAPTUREPLAN plan;
    if (!PlanFrames(options, music, display, &plan, &problem)) {
        fprintf(stderr, "demo_capture: %s\n", problem.c_str());
        return 2;
    }
    PlanOutputs(options, &plan);
    if (!options.pngFolder.empty() && !MakeFolder(options.pngFolder, &problem)) return Fail(problem);

    VIDEOWRITER writer;
    if (!writer.Open(VideoSettings(options, plan, music), &problem)) return Fail(problem);
    g_UnfinishedFile = options.output + ".part";

    PROGRESS progress(options.quiet, plan.endFrame - plan.firstFrame, TimelineEnd(options, plan, display));
    CAPTURESESSION session(display, plan, &writer, &progress);
    RunDemo(options, &session);
    if (!session.End(&problem)) return Fail(problem);
    if (options.stats) PrintStats(session.Times(), plan, display, TimelineEnd(options, plan, display));
    return 0;
}
