// The headless player of the demo tests.
#include "tests/demo/demo_player.h"

#include <GL/gl.h>
#include <unistd.h>

#include <cmath>
#include <ostream>

#include "demo/setup.h"
#include "platform/clock.h"
#include "tests/support/headless_engine.h"

namespace {
// Timeline time 0 on the virtual clock: far from 0, as a real tick count is.
const uint64_t kClockOrigin = 5'000'000'000ull;

// Returns the working folder, or an empty string when getcwd fails (for example a path longer than
// 4096 bytes); TearDown skips the chdir back when it is empty.
std::string CurrentFolder() {
    char path[4096];
    return getcwd(path, sizeof path) ? path : "";
}

// Puts every light 1 value back to OpenGL's default for lights other than 0: black colours, a
// direction along +z, a spot aimed down -z with exponent 0, and the light off. An effect that only
// enables it then adds nothing from an earlier test.
void ResetLight1() {
    const GLfloat black[] = {0, 0, 0, 1}, position[] = {0, 0, 1, 0}, direction[] = {0, 0, -1};
    glLightfv(GL_LIGHT1, GL_AMBIENT, black);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, black);
    glLightfv(GL_LIGHT1, GL_SPECULAR, black);
    glLightfv(GL_LIGHT1, GL_POSITION, position);
    glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, direction);
    glLightf(GL_LIGHT1, GL_SPOT_EXPONENT, 0);
    glDisable(GL_LIGHT1);
}

// OpenGL's default fog values, so a test that only enables fog gets these and not the values
// another test's effect left.
void ResetFog() {
    const GLfloat none[] = {0, 0, 0, 0};
    glFogi(GL_FOG_MODE, GL_EXP);
    glFogfv(GL_FOG_COLOR, none);
    glFogf(GL_FOG_DENSITY, 1);
    glFogf(GL_FOG_START, 0);
    glFogf(GL_FOG_END, 1);
    glDisable(GL_FOG);
}
}  // namespace

// InitGL's settings, without making its font again.
void ResetGlState() {
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_TEXTURE_2D);
    ResetFog();
    ResetLight1();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // White, so textured quads drawn without their own colour show their texels unchanged.
    glColor4f(1, 1, 1, 1);
    // Resize is last, after the lights and fog, and sets the window's viewport and matrices.
    g_Engine->Resize(640, 480);
}

// The engine must exist before the clock reference and the GL state are set. m_Previous is taken
// before UseContent changes the folder, so TearDown can go back to it. The loading picture is
// cleared so that tests can see whether SetupDemo made one.
void DemoTest::SetUp() {
    HeadlessEngine();
    m_Previous = CurrentFolder();
    UseContent({});
    RestartClock();
    ResetGlState();
    g_Engine->m_EntryCount = 0;
    g_LoadingPicture = nullptr;
}

// Emptying the timeline drops the pointers to effects that tests create on their own stack.
void DemoTest::TearDown() {
    platform::UseSystemClock();
    g_Engine->m_EntryCount = 0;
    if (!m_Previous.empty()) {
        ASSERT_EQ(chdir(m_Previous.c_str()), 0);
    }
}

void DemoTest::UseContent(const CONTENTOPTIONS& options) {
    // A failing ASSERT here returns only from UseContent, so the calling test goes on in the old
    // folder.
    ASSERT_EQ(chdir(DemoContentFolder(options).c_str()), 0);
}

void DemoTest::Schedule(EFFECT* effect, float start, float end) {
    // The count is zeroed first, so the effect is the only entry.
    g_Engine->m_EntryCount = 0;
    g_Engine->AddEffect(effect, start, end);
}

void DemoTest::Frame(float time) {
    // The time in whole microseconds after the origin; t = 1.0 gives 5,001,000,000. The clock only
    // moves forward: when FrameDelay's waits have already carried it past the due time, it stays
    // where it is. RunTimeline gets t itself, not the clock.
    uint64_t due = kClockOrigin + (uint64_t)std::llround((double)time * 1e6);
    uint64_t now = platform::ClockMicroseconds();
    if (now < due) platform::AdvanceClock(due - now);
    g_Engine->Clear();
    g_Engine->RunTimeline(time);
}

void DemoTest::RestartClock() {
    platform::UseVirtualClock(kClockOrigin);
    // The frame-delay reference is read on the new virtual clock, so the first frame's wait is
    // counted from timeline time 0.
    g_Engine->m_FrameDelayReference = GetTickCount();
}

// Truncated to whole milliseconds; a clock at 101.53 s after the origin gives 101530.
uint64_t DemoTest::ClockMs() const { return (platform::ClockMicroseconds() - kClockOrigin) / 1000; }

::testing::AssertionResult Near(SHADE actual, SHADE expected, int tolerance) {
    // Inclusive per channel: with tolerance 10, a channel of 90 or 110 passes against 100, and 89
    // fails.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected << " (within "
                                         << tolerance << ")";
}

SHADE PixelAt(int x, int y) {
    // The alpha channel is dropped.
    Rgba pixel = ReadPixel(x, y);
    return {pixel.r, pixel.g, pixel.b};
}

SHADE Scaled(SHADE colour, float r, float g, float b) {
    auto channel = [](int value, float factor) {
        // Rounded, then clamped: 200 × 0.5 gives 100, 250 × 1.1 gives 275 and so 255, and a
        // negative factor gives 0.
        long scaled = std::lround(value * factor);
        return (int)(scaled > 255 ? 255 : scaled < 0 ? 0 : scaled);
    };
    return {channel(colour.r, r), channel(colour.g, g), channel(colour.b, b)};
}

SHADE Sum(SHADE a, SHADE b) {
    // Only the top is clamped: (250, 75, 200) + (0, 0, 100) gives (250, 75, 255).
    auto clamp = [](int v) { return v > 255 ? 255 : v; };
    return {clamp(a.r + b.r), clamp(a.g + b.g), clamp(a.b + b.b)};
}

float GlFloat(unsigned name, int index) {
    // Sixteen floats are enough for a matrix query. Entries that the query does not write stay 0.
    GLfloat values[16] = {};
    glGetFloatv(name, values);
    return values[index];
}

bool GlEnabled(unsigned capability) { return glIsEnabled(capability) == GL_TRUE; }

std::ostream& operator<<(std::ostream& out, const SHADE& colour) {
    return out << "(" << colour.r << ", " << colour.g << ", " << colour.b << ")";
}
