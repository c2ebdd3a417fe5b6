// Plays the real effects headless on the virtual clock. The fixture makes the
// headless engine, moves into the test content's folder, puts the GL state back
// to what InitGL leaves and empties the timeline; Frame(t) then runs one pass
// of the frame loop at timeline time t (clear, run the timeline) with the clock
// moved on to t, and the frame can be read back before it would be presented.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/glmain.h"
#include "tests/demo/demo_content.h"

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Moves into another content folder (SetUp uses the full content with music).
    void UseContent(const CONTENTOPTIONS& options);

    // The effect alone on the timeline, with its interval.
    void Schedule(EFFECT* effect, float start, float end);

    // One pass of the frame loop at timeline time t. The clock moves on to t
    // when it is behind (the waits of FrameDelay may have carried it past).
    void Frame(float time);

    // The virtual clock back at timeline time 0.
    void RestartClock();

    // Milliseconds of the virtual clock since the timeline's time 0.
    uint64_t ClockMs() const;

    std::string m_Previous;  // the working folder before the test
};

// The GL state InitGL leaves, and the window's viewport and matrices.
void ResetGlState();

// A colour within tolerance per channel (the headless frame has 16-bit colour).
::testing::AssertionResult Near(SHADE actual, SHADE expected, int tolerance = 10);
// Window pixel (x, y), y from the top, of the frame being drawn.
SHADE PixelAt(int x, int y);
// Expects the pixel near a colour (tolerance per channel).
#define EXPECT_PIXEL(x, y, expected, ...) EXPECT_TRUE(Near(PixelAt(x, y), expected, ##__VA_ARGS__)) \
    << "pixel (" << (x) << ", " << (y) << ")"

// A colour times a factor per channel, rounded, clamped to 255.
SHADE Scaled(SHADE colour, float r, float g, float b);
inline SHADE Scaled(SHADE colour, float f) { return Scaled(colour, f, f, f); }
// Channel sums, clamped.
SHADE Sum(SHADE a, SHADE b);
constexpr SHADE kBlack = {0, 0, 0};

// Reads a GL float state value (fog start, end; clear colour components).
float GlFloat(unsigned name, int index = 0);
bool GlEnabled(unsigned capability);

std::ostream& operator<<(std::ostream& out, const SHADE& colour);
