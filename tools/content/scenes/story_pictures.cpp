// Story pictures: stills of man.3ds and head.3ds through the cameras kept for
// them, and one of the man struck, posed alone in the dark in a scene made
// only for the picture (it is rendered from a set of its own and never
// shipped). Each is finished with a look: warm or cold duotone, grain,
// vignette; the struck man stays black where nothing is lit, since his
// picture is drawn additively.
#include "tools/content/scenes/story_pictures.h"

#include <cstdio>
#include <cstdlib>

#include "tools/content/pictures/looks.h"
#include "tools/content/pictures/pictures.h"
#include "tools/content/scenes/looks.h"
#include "tools/content/scenes/man.h"
#include "tools/content/stage/scene_builder.h"
#include "tools/content/still/still.h"

namespace {

STILLSHOT Shot(const char* scene, const char* camera, float frame) {
    STILLSHOT shot;
    shot.scene = scene, shot.camera = camera, shot.frame = frame;
    shot.look = EffectLook(scene, camera);
    return shot;
}

std::vector<RASTER> Render(const CONTENTSET& set, const std::vector<STILLSHOT>& shots) {
    std::vector<RASTER> pictures;
    std::string error;
    if (!RenderStills(set, shots, &pictures, &error)) {
        fprintf(stderr, "quillon-content: story pictures: %s\n", error.c_str());
        abort();
    }
    return pictures;
}

// ---- the struck man ----

// The man alone in the dark, lit white-hot from the flash in front of him.
const float kStruckFrames[2] = {kManBlastFrame + 2.0f, kManBlastFrame + 14.0f};

CONTENTSET StruckScene() {
    CONTENTSET set;
    SCENEBUILDER scene("struck.3ds");
    man::FIGUREMATERIALS hot = man::PaintFigure(&set, &scene, "MK", true);
    man::AddFigure(&scene, hot, ManPerformance());
    // From the flash's side, low, the figure thrown back and away from it.
    scene.AddCamera("Camera01", CameraMove({{{-12, 34, 14}, {0, -9, 22}, 0, 52}}, 0, 0));
    scene.SetFrames(kManFrames);
    scene.AddTo(&set);
    return set;
}

// Two moments of the blow laid over each other: the later one bright, the
// first a ghost, both on black.
RASTER StruckPicture() {
    CONTENTSET set = StruckScene();
    std::vector<RASTER> frames =
        Render(set, {Shot("struck.3ds", "", kStruckFrames[0]), Shot("struck.3ds", "", kStruckFrames[1])});
    paint::CANVAS ghost = paint::CanvasFromRaster(frames[0]);
    paint::CANVAS blow = paint::CanvasFromRaster(frames[1]);
    for (size_t i = 0; i < blow.Pixels().size(); ++i) blow.Pixels()[i] += ghost.Pixels()[i] * 0.35f;
    paint::LOOK look;
    look.levelsBlack = 0.12f, look.levelsWhite = 0.95f, look.levelsGamma = 0.9f;
    look.duotone = true;
    look.duotoneShadow = {0, 0, 0};
    look.duotoneHighlight = paint::Hex(0xFFD8A0);
    look.duotoneContrast = 1.2f;
    look.bloomThreshold = 0.55f, look.bloomDeviation = 10, look.bloomStrength = 0.9f;
    look.vignette = 0.5f;
    look.seed = 121;
    paint::ApplyLook(&blow, look);
    return paint::RasterFromCanvas(blow);
}

// ---- the plain pictures ----

paint::LOOK Warm(uint32_t seed) {
    paint::LOOK look;
    look.levelsBlack = 0.02f, look.levelsGamma = 1.15f;
    look.duotone = true;
    look.duotoneShadow = paint::Hex(0x0A0406);
    look.duotoneHighlight = paint::Hex(0xFFC890);
    look.duotoneContrast = 1.25f;
    look.bloomThreshold = 0.7f, look.bloomStrength = 0.35f;
    look.vignette = 0.65f, look.vignetteStart = 0.35f;
    look.grain = 0.06f, look.grainSize = 1.5f;
    look.seed = seed;
    return look;
}

paint::LOOK Cold(uint32_t seed, float grain) {
    paint::LOOK look;
    look.levelsBlack = 0.03f, look.levelsGamma = 1.2f;
    look.duotone = true;
    look.duotoneShadow = paint::Hex(0x02050A);
    look.duotoneHighlight = paint::Hex(0xC8DCF0);
    look.duotoneContrast = 1.3f;
    look.vignette = 0.7f, look.vignetteStart = 0.3f;
    look.grain = grain, look.grainSize = 1.5f;
    look.seed = seed;
    return look;
}

void AddPicture(CONTENTSET* set, const char* name, const RASTER& picture) {
    set->Add(name, EncodeJpeg(picture, kPictureJpegQuality));
}
}  // namespace

void BuildStoryPictures(CONTENTSET* set) {
    std::vector<RASTER> stills = Render(*set, {Shot("man.3ds", "Camera02", 110),
                                               Shot("head.3ds", "Camera02", 130),
                                               Shot("head.3ds", "Camera03", 58),
                                               Shot("head.3ds", "Camera04", 786)});
    paint::ApplyLook(&stills[0], Warm(122));
    paint::ApplyLook(&stills[1], Cold(123, 0.05f));
    // Eyes opening: cold and grainy, as if seen through a fog.
    paint::LOOK waking = Cold(124, 0.09f);
    waking.blur = 1.2f;
    paint::ApplyLook(&stills[2], waking);
    // Eyes shut, turned away: the fire's colour again, dim.
    paint::LOOK away = Warm(125);
    away.duotoneHighlight = paint::Hex(0xE09870);
    away.levelsGamma = 0.9f;
    paint::ApplyLook(&stills[3], away);
    AddPicture(set, "man_wat.jpg", stills[0]);
    AddPicture(set, "head_2.jpg", stills[1]);
    AddPicture(set, "man_kil.jpg", StruckPicture());
    AddPicture(set, "head_re.jpg", stills[2]);
    AddPicture(set, "head_os.jpg", stills[3]);
}
