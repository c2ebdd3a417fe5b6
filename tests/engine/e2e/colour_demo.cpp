// A demo whose timeline holds one effect that paints the frame a known colour,
// paced by FrameDelay as the real effects are. End-to-end tests run it in place
// of the demo content to see a window, its pixels and its way out.
#include <GL/gl.h>

#include "engine/sysmain.h"

namespace {
class ColourEffect : public EFFECT {
public:
    void Render(float, float) override {
        g_Engine->FrameDelay();
        // Takes effect from the next frame's Clear on.
        glClearColor(0.1f, 0.6f, 0.9f, 1.0f);
    }
};
}  // namespace

void SetupDemo() {
    static ColourEffect colour;
    g_Engine->AddEffect(&colour, 0.0f, 1.0e9f);
}
