// How long one frame of a scene takes: UpdateScene and DrawScene, then glFinish
// so that the GL's own work (Mesa llvmpipe, offscreen) is inside the time, at
// 640 x 480 through the scene's first camera (the viewer's overview camera for
// a scene without one). Target: 10 ms per frame for each of the heaviest files:
// a 33,000-vertex skeleton, a 31,460-face mesh of one texture (three draws per
// frame) and a scene of 187 meshes. The _1x1 runs draw into a one-pixel
// viewport: what is left is the engine's work and the GL's vertex processing.
#include <benchmark/benchmark.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/fixtures.h"
#include "engine/glmain.h"
#include "render/draw_scene.h"
#include "render/render_list.h"
#include "render/update_scene.h"
#include "scene/scene.h"
#include "tools/view/view.h"

namespace {

void Engine() {
    if (g_Engine) return;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("QUILLON_AUTO_OK", "1", 0);
    CreateDevice(DEVICE_OPENGL);
    g_Engine->InitWindow("Quillon bench", 640, 480, 32, false);
    g_Engine->CreatContext();
    g_Engine->InitGL();
}

// pixels: the viewport, 640 x 480 as in the demo, or 1 x 1 to leave out the
// GL's filling of pixels and keep only the engine's work and the GL's vertices.
void BM_DrawFrame(benchmark::State& state, FIXTURE fixture, int pixels) {
    Engine();
    glViewport(0, 0, pixels == 1 ? 1 : 640, pixels == 1 ? 1 : 480);
    std::string path = FixturePath(fixture);
    if (!Present(path)) {
        state.SkipWithError("fixture missing");
        return;
    }
    SCENE3DS* scene = Load3DS(path.c_str(), nullptr);
    PrepareScene(scene, DEVICE_NULL);
    CAMERA overview = OverviewCamera(scene, 0);
    CAMERA* camera = scene->cameraCount ? &scene->cameras[0] : &overview;
    RENDERLIST list;
    float frame = 0;
    const float frames = scene->frameCount > 1 ? (float)scene->frameCount : 1.0f;
    for (auto _ : state) {
        g_Engine->Clear();
        list.Rewind();
        UpdateScene(scene, frame, &list);
        DrawScene(camera, &list, scene);
        glFinish();
        frame = std::fmod(frame + 1.0f, frames);
    }
    state.SetLabel(std::string(fixture.label) + ", camera " + camera->name);
    glViewport(0, 0, 640, 480);
    FreeScene(scene);
}

BENCHMARK_CAPTURE(BM_DrawFrame, skeleton, kSkeleton, 640)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawFrame, faces31k, kFaces, 640)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawFrame, meshes187, kMeshes, 640)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawFrame, skeleton_1x1, kSkeleton, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawFrame, faces31k_1x1, kFaces, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawFrame, meshes187_1x1, kMeshes, 1)->Unit(benchmark::kMillisecond);

}  // namespace
