// quillon-pictures-preview OUTDIR [pictures] [explode] [launch]: writes PNGs of
// the generated pictures and animations as the demo composes them — the title,
// the reticle states over a stand-in of the red-tinted view, the credit page
// built plate by plate, and contact sheets of every tenth animation frame as
// the stretched frame appears in the window — for looking at them.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/content/animations/animations.h"
#include "tools/content/animations/frames.h"
#include "tools/content/pictures/looks.h"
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

// The frame as the window shows it, at half the window's size: sampled where
// the stretched frame lands, as the GL's linear filter would.
CANVAS AsShown(const RASTER& frame) {
    CANVAS texels = CanvasFromRaster(frame);
    CANVAS shown(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            shown.At(x, y) = texels.Sample((2 * x + 1) / kAnimPixelAcross, (2 * y + 1) / kAnimPixelDown);
    return shown;
}

void WriteContactSheet(const std::string& path, int count, CANVAS (*paintFrame)(int)) {
    const int columns = 4, every = 10;
    int shown = (count + every - 1) / every, rows = (shown + columns - 1) / columns;
    CANVAS sheet(columns * 322, rows * 242, RGB{0.2f, 0.2f, 0.25f});
    for (int i = 0, slot = 0; i < count; i += every, ++slot) {
        CANVAS shown = AsShown(FrameFromScreen(paintFrame(i)));
        Place(&sheet, shown, (slot % columns) * 322 + 1, (slot / columns) * 242 + 1, BLEND::OVER);
    }
    WritePng(path, sheet);
}

void WritePictures(const std::string& out);

// The ready-made looks on a picture of one's own (a still of a scene).
void WriteLooks(const std::string& out, const std::string& picture) {
    int width, height, channels;
    uint8_t* pixels = stbi_load(picture.c_str(), &width, &height, &channels, 3);
    if (!pixels) {
        fprintf(stderr, "cannot read %s\n", picture.c_str());
        return;
    }
    RASTER raster(width, height, 3);
    raster.pixels.assign(pixels, pixels + (size_t)width * height * 3);
    stbi_image_free(pixels);
    CANVAS film = CanvasFromRaster(raster), monitor = film;
    ApplyLook(&film, FilmLook(Hex(0x140A1E), Hex(0xFFE2B0), 1));
    ApplyLook(&monitor, MonitorLook(Hex(0x90FFC0), "CAM 03  21:47:09", 2));
    WritePng(out + "/look_film.png", film);
    WritePng(out + "/look_monitor.png", monitor);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fputs("usage: quillon-pictures-preview OUTDIR [pictures] [explode] [launch] [FRAME...] [STILL.png]\n", stderr);
        return 2;
    }
    std::string out = argv[1];
    std::vector<std::string> what(argv + 2, argv + argc);
    if (what.empty()) what = {"pictures", "explode", "launch"};
    std::string animation;
    for (const std::string& item : what) {
        if (item == "pictures") WritePictures(out);
        if (item.size() > 4 && item.substr(item.size() - 4) == ".png") WriteLooks(out, item);
        if (item == "explode") WriteContactSheet(out + "/explode_sheet.png", EXPLOSION_FRAMES, PaintExplosionFrame);
        if (item == "launch") WriteContactSheet(out + "/launch_sheet.png", LAUNCH_FRAMES, PaintLaunchFrame);
        if (item == "explode" || item == "launch") animation = item;
        if (!item.empty() && isdigit((unsigned char)item[0]) && !animation.empty()) {
            int index = atoi(item.c_str());
            CANVAS shown = AsShown(FrameFromScreen(animation == "explode" ? PaintExplosionFrame(index)
                                                                           : PaintLaunchFrame(index)));
            WritePng(out + "/" + animation + "_" + item + ".png", shown);
        }
    }
    return 0;
}

namespace {
void WritePictures(const std::string& out) {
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
}
}  // namespace
