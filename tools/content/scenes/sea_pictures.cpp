// The fisherman and the skull: a still and a render, each given its look.
#include "tools/content/scenes/sea_pictures.h"

#include <cstdio>
#include <cstdlib>

#include "tools/content/pictures/looks.h"
#include "tools/content/pictures/pictures.h"
#include "tools/content/scenes/looks.h"
#include "tools/content/scenes/skull.h"
#include "tools/content/still/still.h"

namespace {
// The frame of korabli.3ds through Camera02 (close on the fisherman).
const float kFisherFrame = 150;

// An old print: steel-blue shadows, warm paper highlights, heavy grain, the
// corners burnt in.
RASTER FisherPicture(const CONTENTSET& set) {
    STILLSHOT shot;
    shot.scene = "korabli.3ds", shot.camera = "Camera02", shot.frame = kFisherFrame;
    shot.look = EffectLook(shot.scene, shot.camera);
    std::vector<RASTER> stills;
    std::string error;
    if (!RenderStills(set, {shot}, &stills, &error)) {
        fprintf(stderr, "quillon-content: fisher picture: %s\n", error.c_str());
        abort();
    }
    paint::LOOK look;
    look.levelsBlack = 0.08f, look.levelsWhite = 0.92f, look.levelsGamma = 1.1f;
    look.duotone = true;
    look.duotoneShadow = paint::Hex(0x101A24);
    look.duotoneHighlight = paint::Hex(0xF0E2C4);
    look.duotoneContrast = 1.25f;
    look.bloomThreshold = 0.8f, look.bloomStrength = 0.25f;
    look.vignette = 0.75f, look.vignetteStart = 0.3f;
    look.grain = 0.08f, look.grainSize = 1.6f;
    look.seed = 1301;
    paint::ApplyLook(&stills[0], look);
    return stills[0];
}

// Soft and glowing, pale sea-green; black stays black, so the fish show
// through wherever the skull is dark.
RASTER SkullPicture() {
    paint::CANVAS skull = paint::CanvasFromRaster(RenderSkull());
    paint::LOOK look;
    look.blur = 1.2f;
    look.levelsBlack = 0.04f, look.levelsWhite = 0.85f, look.levelsGamma = 1.1f;
    look.duotone = true;
    look.duotoneShadow = paint::Hex(0x000000);
    look.duotoneHighlight = paint::Hex(0x5CA49C);
    look.duotoneContrast = 1.15f;
    look.bloomThreshold = 0.4f, look.bloomDeviation = 14, look.bloomStrength = 0.6f;
    look.vignette = 0.6f, look.vignetteStart = 0.5f;
    look.grain = 0.02f;
    look.seed = 1302;
    paint::ApplyLook(&skull, look);
    return paint::RasterFromCanvas(skull);
}
}  // namespace

void BuildSeaPictures(CONTENTSET* set) {
    set->Add("fisher.jpg", EncodeJpeg(FisherPicture(*set), kPictureJpegQuality));
    set->Add("skull.jpg", EncodeJpeg(SkullPicture(), kPictureJpegQuality));
}
