// 3DS scenes as an effect loads them: Load3DS (editor and keyframer sections,
// every track), PrepareScene on the null device (no GL, no textures), then
// UpdateScene at a few frames inside, at and past the scene's segment.
#include <cmath>
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "render/render_list.h"
#include "render/update_scene.h"
#include "scene/scene.h"
#include "engine/sysmain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MEMORYFILE file;
    static RENDERLIST list;
    StartFuzzEngine();
    file.Put(data, size);
    UntilFatal([&] {
        std::unique_ptr<SCENE3DS, decltype(&FreeScene)> scene(Load3DS(file.Path(), nullptr), FreeScene);
        PrepareScene(scene.get(), DEVICE_NULL);
        float last = (float)scene->frameCount;
        const float frames[] = {0.0f, 1.5f, last * 0.5f, last, last + 7.25f, -3.0f};
        for (float frame : frames) {
            list.Rewind();
            UpdateScene(scene.get(), frame, &list);
        }
    });
    return 0;
}
