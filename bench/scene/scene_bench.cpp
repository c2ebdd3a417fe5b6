// How long scenes take: Load3DS plus PrepareScene of the largest real files (a
// 33,000-vertex skeleton, a 402-node scene, a 31,000-face mesh), and UpdateScene
// of whole scenes at one frame, which every effect pays on every frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/fixtures.h"
#include "engine/sysmain.h"
#include "render/render_list.h"
#include "render/update_scene.h"
#include "scene/scene.h"

namespace {

// A null device is enough here, since nothing is drawn; once g_Engine exists later calls do
// nothing.
void Engine() {
    if (!g_Engine) CreateDevice(DEVICE_NULL);
}

void BM_LoadAndPrepare(benchmark::State& state, FIXTURE fixture) {
    Engine();
    std::string path = FixturePath(fixture);
    if (!Present(path)) {
        state.SkipWithError("fixture missing");
        return;
    }
    // Each iteration reads the file anew, so the timing includes the file read as well as parsing
    // and preparation.
    for (auto _ : state) {
        SCENE3DS* scene = Load3DS(path.c_str(), nullptr);
        PrepareScene(scene, DEVICE_NULL);
        benchmark::DoNotOptimize(scene);
        // Freeing is kept out of the time, so only Load3DS and PrepareScene are measured.
        state.PauseTiming();
        FreeScene(scene);
        state.ResumeTiming();
    }
    state.SetLabel(fixture.label);
}

void BM_UpdateScene(benchmark::State& state, FIXTURE fixture) {
    Engine();
    std::string path = FixturePath(fixture);
    if (!Present(path)) {
        state.SkipWithError("fixture missing");
        return;
    }
    SCENE3DS* scene = Load3DS(path.c_str(), nullptr);
    PrepareScene(scene, DEVICE_NULL);
    RENDERLIST list;
    // A point inside the animation rather than its start: a scene of 100 frames is updated at
    // frame 37.0, one of one frame or none at 0.5.
    const float frame = scene->frameCount > 1 ? scene->frameCount * 0.37f : 0.5f;
    for (auto _ : state) {
        // The list is rewound before each update, as for a fresh frame.
        list.Rewind();
        UpdateScene(scene, frame, &list);
        benchmark::DoNotOptimize(scene->objects);
    }
    // The label gives the node and vertex counts as loaded, so results show the size measured.
    state.SetLabel(std::string(fixture.label) + ", " + std::to_string(scene->nodeCount) +
                   " nodes, " + std::to_string(scene->vertexCount) + " vertices");
    FreeScene(scene);
}

BENCHMARK_CAPTURE(BM_LoadAndPrepare, skeleton, kSkeleton)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadAndPrepare, nodes402, kMeshes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadAndPrepare, faces31k, kFaces)->Unit(benchmark::kMillisecond);
// Updates are reported in microseconds, the loads above in milliseconds.
BENCHMARK_CAPTURE(BM_UpdateScene, skeleton, kSkeleton)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UpdateScene, nodes402, kMeshes)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UpdateScene, robot, kRobot)->Unit(benchmark::kMicrosecond);

}  // namespace
