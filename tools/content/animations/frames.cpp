// Frame resampling and CVI encoding of the animations.
#include "tools/content/animations/frames.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>


RASTER FrameFromScreen(const paint::CANVAS& screen) {
    // Screen canvas pixels per window pixel.
    float scaleX = screen.Width() / 640.0f, scaleY = screen.Height() / 480.0f;
    paint::CANVAS frame(ANIM_FRAME_WIDTH, ANIM_FRAME_HEIGHT);
    for (int v = 0; v < ANIM_FRAME_HEIGHT; ++v)
        for (int u = 0; u < ANIM_FRAME_WIDTH; ++u) {
            // The frame pixel covers a 2.7 x 1.95 window box: average three
            // samples across it, which is where it is widest.
            float cx = (u + 0.5f) * kAnimPixelAcross * scaleX;
            float cy = std::min((v + 0.5f) * kAnimPixelDown, 479.5f) * scaleY;
            float step = kAnimPixelAcross * scaleX / 3.0f;
            paint::RGB sum = screen.Sample(cx - step, cy) + screen.Sample(cx, cy) + screen.Sample(cx + step, cy);
            frame.At(u, v) = sum * (1.0f / 3.0f);
        }
    return paint::RasterFromCanvas(frame);
}

std::vector<uint8_t> EncodeAnimation(const std::vector<RASTER>& frames, const CVIRATE& rate,
                                     const char* name) {
    std::vector<std::vector<uint8_t>> jpegs;
    for (const RASTER& frame : frames) jpegs.push_back(EncodeJpeg(frame, kAnimJpegQuality));
    std::vector<uint8_t> file;
    std::string problem;
    if (!BuildCviFile(jpegs, rate, &file, &problem)) {
        fprintf(stderr, "quillon-content: %s: %s\n", name, problem.c_str());
        abort();
    }
    return file;
}
