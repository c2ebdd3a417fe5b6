// The content generator's cost and yield: the time to make the whole set as
// quillon-content does (every part of the plan, the music on the other core,
// the archive packed), with each part's share; and the archive's size against
// gzip -9 of the same members, each member on its own and all of them as one
// stream. Targets: at most 60 s on a two-core machine; the archive at most
// the size of gzip -9's.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "tools/content/content_plan.h"
#include "tools/content/content_set.h"
#include "tools/content/music/music.h"

namespace {
// Holds the set from BM_WholeSet's last iteration, which BM_ArchiveAgainstGzip packs again; it
// stays null until BM_WholeSet has run.
CONTENTSET* g_Set = nullptr;

// mkdtemp fills in the XXXXXX of pattern in place, so the returned string names the created
// folder; an empty string means it could not be made.
std::string TemporaryFolder() {
    char pattern[] = "/tmp/quillon-content-bench-XXXXXX";
    return mkdtemp(pattern) ? pattern : "";
}

// Gives 0 when stat fails, so a missing archive shows as 0 bytes in the counters.
uint64_t FileSize(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? (uint64_t)info.st_size : 0;
}

// Seconds since a ClockMicroseconds reading: from 1,000,000 to 3,500,000 gives 2.5.
double Seconds(uint64_t from) { return (double)(platform::ClockMicroseconds() - from) / 1e6; }

void BM_WholeSet(benchmark::State& state) {
    std::string folder = TemporaryFolder();
    for (auto _ : state) {
        uint64_t start = platform::ClockMicroseconds();
        std::string musicError, packError;
        bool musicOk = true;
        double musicSeconds = 0;
        // The music is made on a second thread while the plan's parts are built here; musicOk,
        // musicError and musicSeconds are read only after the join.
        std::thread music([&] {
            uint64_t from = platform::ClockMicroseconds();
            musicOk = WriteMusic(folder + "/QX.mp3", &musicError);
            musicSeconds = Seconds(from);
        });
        // Drops the set from an earlier iteration, so the one left after the loop is the last
        // built.
        delete g_Set;
        g_Set = new CONTENTSET;
        // The plan ends at an entry with a null name; each part's time becomes the counter s_
        // followed by its name.
        for (const CONTENTPART* part = kContentPlan; part->name; ++part) {
            uint64_t from = platform::ClockMicroseconds();
            part->build(g_Set);
            state.counters[std::string("s_") + part->name] = Seconds(from);
        }
        uint64_t from = platform::ClockMicroseconds();
        bool packed = PackArchive(*g_Set, folder + "/vexdata.ork", PACKOPTIONS(), &packError);
        state.counters["s_archive"] = Seconds(from);
        // s_total is taken after the join, so it covers whichever thread finished last.
        music.join();
        state.counters["s_music_thread"] = musicSeconds;
        state.counters["s_total"] = Seconds(start);
        // The two messages are joined because either one may be empty.
        if (!packed || !musicOk) state.SkipWithError((packError + musicError).c_str());
    }
    state.counters["target_s"] = 60;
    // Measured after the loop, so this is the archive from the last iteration, removed just below.
    state.counters["archive_bytes"] = (double)FileSize(folder + "/vexdata.ork");
    state.counters["members"] = g_Set ? (double)g_Set->Members().size() : 0;
    unlink((folder + "/vexdata.ork").c_str());
    unlink((folder + "/QX.mp3").c_str());
    rmdir(folder.c_str());
}
BENCHMARK(BM_WholeSet)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// Counts the bytes gzip -9 makes of the command's output; it stays 0 if popen fails or wc prints
// no number.
uint64_t GzipSize(const std::string& command) {
    unsigned long long size = 0;
    FILE* pipe = popen((command + " | gzip -9 -c | wc -c").c_str(), "r");
    if (pipe && fscanf(pipe, "%llu", &size) != 1) size = 0;
    if (pipe) pclose(pipe);
    return size;
}

void BM_ArchiveAgainstGzip(benchmark::State& state) {
    // BM_WholeSet is registered first, so it runs first and leaves g_Set set.
    if (!g_Set) {
        state.SkipWithError("runs after BM_WholeSet");
        return;
    }
    std::string folder = TemporaryFolder(), members = folder + "/members", error;
    mkdir(members.c_str(), 0755);
    uint64_t archive = 0, apart = 0, together = 0;
    for (auto _ : state) {
        if (!PackArchive(*g_Set, folder + "/vexdata.ork", PACKOPTIONS(), &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        archive = FileSize(folder + "/vexdata.ork");
    }
    // The members are written out as separate files so gzip can pack each alone and then all of
    // them joined by a single cat.
    g_Set->WriteFiles(members, &error);
    std::string all = "cat";
    for (const CONTENTMEMBER& member : g_Set->Members()) {
        std::string path = "'" + members + "/" + member.name + "'";
        apart += GzipSize("cat " + path);
        all += " " + path;
    }
    together = GzipSize(all);
    state.counters["archive_bytes"] = (double)archive;
    state.counters["gzip9_each_bytes"] = (double)apart;
    state.counters["gzip9_all_bytes"] = (double)together;
    // Below 1 means the archive is smaller: 900,000 against 1,000,000 gives 0.9. A zero gzip size
    // gives 0 instead of a division.
    state.counters["vs_gzip9_each"] = apart ? (double)archive / (double)apart : 0;
    state.counters["vs_gzip9_all"] = together ? (double)archive / (double)together : 0;
    for (const CONTENTMEMBER& member : g_Set->Members()) unlink((members + "/" + member.name).c_str());
    rmdir(members.c_str());
    unlink((folder + "/vexdata.ork").c_str());
    rmdir(folder.c_str());
}
BENCHMARK(BM_ArchiveAgainstGzip)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
}  // namespace

BENCHMARK_MAIN();
