// CREDITSEFFECT: four credit pictures placed one after another, each staying
// once shown, until 2000 s. These frames do not call FrameDelay: they are not
// throttled.
#include <GL/gl.h>

#include "demo/effect_common.h"
#include "demo/effects.h"
#include "image/sprite.h"

namespace {
// In drawing order: file, the moment it appears (exclusive), its top-left corner.
struct CREDIT {
    const char* file;
    float from;
    int32_t x, y;
};
const CREDIT kCredits[4] = {
    {"ky.jpg", 244.1f, 90, 280},
    {"orvel.jpg", 244.3f, 250, 340},
    {"ev.jpg", 244.5f, 230, 400},
    {"qx.jpg", 244.9f, 0, 170},
};
}  // namespace

CREDITSEFFECT::CREDITSEFFECT() {
    for (int i = 0; i < 4; ++i) m_Pictures[i] = LoadDemoPicture(kCredits[i].file);
    // The last constructor of the program: its light values are the ones in
    // force when the demo starts.
    CommonLightSetUp();
}

void CREDITSEFFECT::Render(float time, float) {
    if (!m_SetUp) {
        glDisable(GL_FOG);
        glDisable(GL_LIGHTING);
        m_SetUp = true;
    }
    for (int i = 0; i < 4; ++i)
        if (time > kCredits[i].from)
            DrawPicture(m_Pictures[i], kCredits[i].x, kCredits[i].y, SPRITE_PLAIN);
}
