// The animations part of the generator.
#include "tools/content/animations/animations.h"
#include "tools/content/animations/frames.h"

namespace {
// Paints frames 0 to count-1 in order, resamples each onto the animation frame grid, and encodes
// them, aborting with the file name if the CVI cannot be built.
template <typename PAINTER>
std::vector<uint8_t> Animate(int count, PAINTER paintFrame, const CVIRATE& rate, const char* name) {
    std::vector<RASTER> frames;
    for (int i = 0; i < count; ++i) frames.push_back(FrameFromScreen(paintFrame(i)));
    return EncodeAnimation(frames, rate, name);
}
}  // namespace

std::vector<uint8_t> MakeExplosion() {
    // The 16/1 rate matches the 1/16 second each explosion frame is painted at.
    return Animate(EXPLOSION_FRAMES, PaintExplosionFrame, CVIRATE{16, 1}, "explode.cvi");
}

std::vector<uint8_t> MakeLaunch() {
    return Animate(LAUNCH_FRAMES, PaintLaunchFrame, CVIRATE{33, 1}, "launch.cvi");
}

void BuildAnimations(CONTENTSET* set) {
    set->Add("explode.cvi", MakeExplosion());
    set->Add("launch.cvi", MakeLaunch());
}
