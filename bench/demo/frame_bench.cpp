// Per-frame time of every effect: the whole timeline is played as the frame
// loop plays it, a pass every 30 ms, on the virtual clock so that FrameDelay's
// waits take no time. Each pass is timed: wall time, the main thread's CPU time
// split into our code and the GL calls it makes (Mesa working in our thread),
// and the CPU time of Mesa's other threads (its rasterisers). An effect's
// heaviest moment is where the median CPU time (all threads) of five passes in
// a row is highest, a choice a busy machine does not sway as it sways wall
// time; the figures printed are the medians of those five passes. Peak resident memory
// is read at the end of the run.
#include <GL/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/demo/bench_demo.h"
#include "bench/demo/probes.h"
#include "demo/setup.h"
#include "engine/glmain.h"
#include "platform/clock.h"

namespace {
const char* const kEffectNames[] = {"city",  "base",  "rockets", "city (2)", "man",    "city2",
                                    "head",  "ships", "fish",    "final",    "credits"};
const int kEntries = 11;
const float kStep = 0.03f;
// The credits never change after 244.91 s: two seconds of them are enough.
const float kEnd = 247.0f;
const int kWindow = 5;

struct PASS {
    float time;
    double wall, ours, mesaMain, mesaThreads;
    double Cpu() const { return ours + mesaMain + mesaThreads; }
};

// The entry whose interval holds the time, or -1 in a gap.
int EntryAt(float time) {
    for (int i = 0; i < g_Engine->m_EntryCount && i < kEntries; ++i)
        if (g_Engine->m_Starts[i] < time && time < g_Engine->m_Ends[i]) return i;
    return -1;
}

PASS TimePass(float time) {
    ResetProbes();
    double wall = WallMs(), thread = ThreadCpuMs(), process = ProcessCpuMs();
    g_Engine->Clear();
    g_Engine->RunTimeline(time);
    g_Engine->Swap(g_Engine->m_Window);
    glFinish();
    PASS pass;
    pass.time = time;
    pass.wall = WallMs() - wall;
    double mainCpu = ThreadCpuMs() - thread;
    PROBETOTALS probes = ProbeTotals();
    pass.mesaMain = probes.threadCpuMs[PROBE_GL] + probes.threadCpuMs[PROBE_UPLOAD];
    pass.ours = mainCpu - pass.mesaMain;
    pass.mesaThreads = ProcessCpuMs() - process - mainCpu;
    return pass;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The medians of the window of passes whose CPU-time median is highest.
void ReportHeaviest(const char* name, const std::vector<PASS>& passes) {
    if (passes.empty()) return;
    size_t best = 0;
    double bestCpu = -1;
    for (size_t i = 0;; ++i) {
        size_t end = std::min(passes.size(), i + kWindow);
        std::vector<double> cpu;
        for (size_t j = i; j < end; ++j) cpu.push_back(passes[j].Cpu());
        double median = Median(cpu);
        if (median > bestCpu) bestCpu = median, best = i;
        if (end == passes.size()) break;
    }
    size_t end = std::min(passes.size(), best + kWindow);
    std::vector<double> walls, ours, main, threads;
    for (size_t j = best; j < end; ++j) {
        walls.push_back(passes[j].wall);
        ours.push_back(passes[j].ours);
        main.push_back(passes[j].mesaMain);
        threads.push_back(passes[j].mesaThreads);
    }
    printf("frame effect=\"%s\" at=%.2f wall=%.3f ours=%.3f mesamain=%.3f mesathreads=%.3f "
           "passes=%zu\n",
           name, passes[best + (end - best) / 2].time, Median(walls), Median(ours), Median(main),
           Median(threads), passes.size());
}

long PeakResidentKb() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
}  // namespace

int RunFrames() {
    OpenEngine();
    SetupDemo();
    long afterSetup = PeakResidentKb();
    // Timeline time 0 at the virtual clock's start; passes follow it.
    platform::UseVirtualClock(1'000'000'000ull);
    g_Engine->StartTimer();
    g_Engine->m_FrameDelayReference = GetTickCount();
    std::vector<PASS> passes[kEntries];
    for (int step = 0;; ++step) {
        float time = kStep * (float)step;
        if (time > kEnd) break;
        uint64_t due = 1'000'000'000ull + (uint64_t)((double)time * 1e6);
        if (platform::ClockMicroseconds() < due)
            platform::AdvanceClock(due - platform::ClockMicroseconds());
        int entry = EntryAt(time);
        PASS pass = TimePass(time);
        if (entry >= 0) passes[entry].push_back(pass);
    }
    for (int i = 0; i < kEntries; ++i) ReportHeaviest(kEffectNames[i], passes[i]);
    printf("memory setup_kb=%ld peak_kb=%ld\n", afterSetup, PeakResidentKb());
    return 0;
}
