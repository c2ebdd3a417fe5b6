// Effect looks, as the effects set them.
#include "tools/content/scenes/looks.h"

namespace {
void LinearFog(STILLLOOK* look, float r, float g, float b, float start, float end) {
    look->fog = true;
    look->fogColour[0] = r, look->fogColour[1] = g, look->fogColour[2] = b;
    look->fogStart = start, look->fogEnd = end;
}

void Colour(STILLLOOK* look, float r, float g, float b) {
    look->colour[0] = r, look->colour[1] = g, look->colour[2] = b;
}
}  // namespace

STILLLOOK EffectLook(const std::string& scene, const std::string& camera) {
    STILLLOOK look;
    if (scene == "sampler.3ds") {
        look.cullFaces = true;
        LinearFog(&look, 0.6f, 0.65f, 0.75f, 10, 900);
    } else if (scene == "city.3ds") {
        // The flight: dusk fog; the strikes through Camera02 tinted red and
        // widened by 40 degrees; the targeting view widened by 100.
        look.cullFaces = true;
        LinearFog(&look, 0.7f, 0.7f, 0.8f, 10, 3500);
        if (camera == "Camera02") {
            Colour(&look, 0.5f, 0.3f, 0.3f);
            look.fovAddition = 40;
        } else if (camera == "Camera03") {
            Colour(&look, 0.5f, 0.3f, 0.3f);
            look.fovAddition = 100;
        }
    } else if (scene == "mbase.3ds") {
        // No fog; faces culled as the city's effect left them; white.
        look.cullFaces = true;
    } else if (scene == "rokets.3ds") {
        // No fog, no culling: the rockets' effect switches both off.
    } else if (scene == "city2.3ds") {
        // Black fog turned inside out: its start follows the camera's target.
        look.cullFaces = true;
        LinearFog(&look, 0, 0, 0, 1100, -300);
        look.fogStartFollowsTarget = true;
        look.fogTargetOffset = 1100;
        Colour(&look, 0.7f, 0.7f, 1.0f);
    } else if (scene == "man.3ds") {
        // No fog, no culling: the rockets' effect left it off and this one
        // keeps it so (the fade-in of the first second is left out).
    } else if (scene == "head.3ds") {
        // No fog, faces culled (the fade-out of the last second is left out).
        look.cullFaces = true;
    } else if (scene == "korabli.3ds") {
        // No fog, faces culled (the fade-in of the first second is left out).
        look.cullFaces = true;
    } else if (scene == "ribka.3ds") {
        // Under water: teal fog and clear colour, light 1 on (it tints every
        // face alike), faces culled. The skull picture is added on top.
        look.cullFaces = true;
        look.lighting = true;
        LinearFog(&look, 0.3f, 0.5f, 0.5f, 10, 1700);
        look.clearColour[0] = 0.3f, look.clearColour[1] = 0.5f, look.clearColour[2] = 0.5f;
    } else if (scene == "final.3ds") {
        // Dawn: blue-grey fog, lighting off, faces culled, cleared to black.
        look.cullFaces = true;
        LinearFog(&look, 0.3f, 0.3f, 0.45f, 10, 2400);
    }
    return look;
}
