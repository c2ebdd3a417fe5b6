// Frame animations: LoadAnim on a CVI file, then every frame decoded the way
// DrawAnim decodes it (the upload and the quad need GL and read nothing of the
// file), frames past the last one and negative ones included.
#include <cstdint>
#include <memory>

#include "engine/sysmain.h"
#include "fuzz/fuzz_support.h"
#include "image/cvianim.h"

namespace {
// Draws decode one frame each; a few are enough to reach every frame kind.
constexpr uint32_t kMostFramesDrawn = 8;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MEMORYFILE file;
    StartFuzzEngine();
    file.Put(data, size);
    UntilFatal([&] {
        std::unique_ptr<CVIANIM> anim(g_Engine->LoadAnim(file.Path(), nullptr));
        uint32_t frames = (uint32_t)anim->m_LastFrame + 1;
        DecodeAnimFrame(anim.get(), -1.5f);
        for (uint32_t i = 0; i < frames && i < kMostFramesDrawn; ++i)
            DecodeAnimFrame(anim.get(), (float)i + 0.5f);
        DecodeAnimFrame(anim.get(), (float)frames);
    });
    return 0;
}
