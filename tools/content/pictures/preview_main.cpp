// quillon-pictures-preview OUTDIR: writes PNGs of the generated pictures as the
// demo composes them — the title, the reticle states over a stand-in of the
// red-tinted view, the credit page built plate by plate — for looking at them.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdio>
#include <string>

#include "tools/content/pictures/noise.h"
#include "tools/content/pictures/pictures.h"
#include "tools/content/raster.h"

using namespace paint;

namespace {
bool WritePng(const std::string& path, const CANVAS& canvas) {
    RASTER raster = RasterFromCanvas(canvas);
    bool ok = stbi_write_png(path.c_str(), raster.width, raster.height, 3, raster.pixels.data(),
                             raster.width * 3) != 0;
    printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    return ok;
}

void Place(CANVAS* frame, const CANVAS& picture, int left, int top, BLEND mode) {
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (frame->Inside(left + x, top + y)) {
                RGB& pixel = frame->At(left + x, top + y);
                pixel = mode == BLEND::ADD ? pixel + picture.At(x, y) : picture.At(x, y);
            }
}

// A city seen from above, roughly: blocks of roofs and streets, tinted as the
// targeting view tints it (0.5, 0.3, 0.3).
CANVAS StandInCityFromAbove() {
    CANVAS city(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            bool street = (x % 64) < 8 || (y % 56) < 7;
            float roof = 0.35f + 0.25f * Fbm2(x / 40.0f, y / 40.0f, 5);
            float v = street ? 0.12f : roof;
            city.At(x, y) = RGB{0.75f * v, 0.7f * v, 0.8f * v} * RGB{0.5f, 0.3f, 0.3f};
        }
    return city;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fputs("usage: quillon-pictures-preview OUTDIR\n", stderr);
        return 2;
    }
    std::string out = argv[1];
    WritePng(out + "/title.png", PaintTitle());
    for (int state = 1; state <= 2; ++state) {
        CANVAS frame = StandInCityFromAbove();
        Place(&frame, PaintTarget(state), TARGET_X, TARGET_Y, BLEND::ADD);
        WritePng(out + "/target" + std::to_string(state) + "_over_city.png", frame);
    }
    CANVAS page(640, 480);
    for (const CREDITPLATE& plate : kCreditPlates) {
        Place(&page, PaintCreditPlate(plate), plate.x, plate.y, BLEND::OVER);
        WritePng(out + "/credits_after_" + plate.name + ".png", page);
    }
    return 0;
}
