// Each track kind on its own, built from one track chunk and evaluated at frames
// before, on, between and after its keys. The first input byte picks the kind;
// the rest is the whole chunk (id, length, flags, key count, keys).
#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "anim/track.h"
#include "fuzz/fuzz_support.h"

namespace {
std::vector<float> FramesAround(const TRACK& track) {
    float first = track.m_FirstFrame, last = track.m_LastFrame;
    std::vector<float> frames = {-1.0f, 0.0f, 0.5f, 1.0f, 2.75f, first, last, last + 0.5f,
                                 (first + last) * 0.5f, last * 3.0f + 11.0f, 1e9f,
                                 std::numeric_limits<float>::quiet_NaN()};
    return frames;
}

template <class TRACKCLASS, class VALUE>
void Exercise(const uint8_t* chunk, uint32_t size) {
    std::unique_ptr<TRACKCLASS> track(new TRACKCLASS(chunk, size));
    for (float frame : FramesAround(*track)) {
        VALUE value{};
        track->Evaluate(frame, &value);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFuzzEngine();
    if (size < 1) return 0;
    // The chunk in a block of its own size, so that a read past it is seen.
    std::vector<uint8_t> chunk(data + 1, data + size);
    const uint8_t* bytes = chunk.empty() ? nullptr : chunk.data();
    uint32_t length = (uint32_t)chunk.size();
    UntilFatal([&] {
        switch (data[0] & 3) {
            case 0:
                Exercise<FLOATTRACK, float>(bytes, length);
                break;
            case 1:
                Exercise<POSTRACK, VECTOR>(bytes, length);
                break;
            case 2:
                Exercise<ROTTRACK, QUATERNION>(bytes, length);
                break;
            default: {
                std::unique_ptr<MORPHTRACK> track(new MORPHTRACK(bytes, length));
                for (float frame : FramesAround(*track)) {
                    MORPHVALUE value{};
                    track->Evaluate(frame, &value);
                    volatile size_t touched = 0;
                    if (value.first) touched += strlen(value.first);
                    if (value.second) touched += strlen(value.second);
                    (void)touched;
                }
                break;
            }
        }
    });
    return 0;
}
