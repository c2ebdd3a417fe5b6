// Music speed (see CMakeLists.txt): each step of WriteMusic on its own, and
// the whole of it once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tools/content/music/mixer.h"
#include "tools/content/music/mp3_encoder.h"
#include "tools/content/music/music.h"
#include "tools/content/music/song.h"

namespace {
// ComposeSong is timed alone, once per iteration; DoNotOptimize on the notes' data keeps the
// composed score from being thrown away unused.
void BM_ComposeSong(benchmark::State& state) {
    for (auto _ : state) {
        SCORE score = ComposeSong();
        benchmark::DoNotOptimize(score.Notes().data());
    }
}
BENCHMARK(BM_ComposeSong)->Unit(benchmark::kMillisecond);

// The busiest stretch: the base's full band.
void BM_RenderTenSeconds(benchmark::State& state) {
    // The score is composed once, outside the timed loop, so each iteration measures only
    // RenderScore over the span from 55 to 65, ten seconds long.
    SCORE score = ComposeSong();
    for (auto _ : state) {
        std::vector<float> samples = RenderScore(score, 55.0, 65.0);
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(BM_RenderTenSeconds)->Unit(benchmark::kMillisecond);

void BM_EncodeTenSeconds(benchmark::State& state) {
    // Composing and rendering happen before timing starts, so the loop measures EncodeMp3 alone on
    // the same samples.
    std::vector<float> samples = RenderScore(ComposeSong(), 55.0, 65.0);
    for (auto _ : state) {
        std::vector<unsigned char> mp3;
        std::string error;
        EncodeMp3(samples, &mp3, &error);
        benchmark::DoNotOptimize(mp3.data());
    }
}
BENCHMARK(BM_EncodeTenSeconds)->Unit(benchmark::kMillisecond);

void BM_WriteMusic(benchmark::State& state) {
    // The process id in the name keeps two bench runs at once from writing the same file.
    std::string path = "/tmp/quillon-music-bench-" + std::to_string(getpid()) + ".mp3";
    for (auto _ : state) {
        std::string error;
        // A failed write marks the run with WriteMusic's own error text.
        if (!WriteMusic(path, &error)) state.SkipWithError(error.c_str());
    }
    std::remove(path.c_str());
}
// One iteration only, in seconds: the whole music step is too slow to repeat.
BENCHMARK(BM_WriteMusic)->Unit(benchmark::kSecond)->Iterations(1);
}  // namespace
