// The whole demo on the test content: SetupDemo's schedule, then the timeline
// walked from start to end through the moments a viewer would notice, in time
// order, since the GL state each effect leaves carries into the next.
#include <GL/gl.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "demo/effects.h"
#include "demo/setup.h"
#include "image/sprite.h"
#include "platform/platform.h"
#include "tests/demo/demo_player.h"

namespace {
using namespace content;

// Each test starts from DemoTest's SetUp: the full content with music, an empty timeline and
// InitGL's GL state.
class DemoRun : public DemoTest {};

// SetupDemo must present exactly one frame, the loading picture. The expected intervals below are
// separated by 0.1 s gaps (33.7 to 33.8, for example), which the moment walk uses for its cleared
// frames. They are compared exactly, so the schedule must store the same float values as these
// literals.
TEST_F(DemoRun, SetupPresentsTheLoadingPictureAndSchedulesElevenEntries) {
    unsigned long swaps = platform::SwapCount();
    SetupDemo();
    EXPECT_EQ(platform::SwapCount(), swaps + 1) << "the loading picture is presented once";
    ASSERT_NE(g_LoadingPicture, nullptr);
    EXPECT_EQ(g_LoadingPicture->m_Width, kLoading.width);

    struct ENTRY {
        float start, end;
    } expected[] = {{0, 33.7f},     {33.8f, 72.4f},  {72.5f, 80.9f},  {81, 93},
                    {93.1f, 112.1f}, {112.2f, 144.9f}, {145, 168.9f},  {169, 218},
                    {218.1f, 232},  {232.1f, 244},   {244.1f, 2000}};
    ASSERT_EQ(g_Engine->m_EntryCount, 11);
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(g_Engine->m_Effects[i], nullptr);
        EXPECT_EQ(g_Engine->m_Starts[i], expected[i].start);
        EXPECT_EQ(g_Engine->m_Ends[i], expected[i].end);
    }
    // The city effect is one object in two intervals; every other entry has its own.
    EXPECT_EQ(g_Engine->m_Effects[0], g_Engine->m_Effects[3]);
    // Entry 3 is not cast on its own, since it is the same object as entry 0.
    EXPECT_NE(dynamic_cast<CITYEFFECT*>(g_Engine->m_Effects[0]), nullptr);
    EXPECT_NE(dynamic_cast<MBASEEFFECT*>(g_Engine->m_Effects[1]), nullptr);
    EXPECT_NE(dynamic_cast<ROKETSEFFECT*>(g_Engine->m_Effects[2]), nullptr);
    EXPECT_NE(dynamic_cast<MANEFFECT*>(g_Engine->m_Effects[4]), nullptr);
    EXPECT_NE(dynamic_cast<CITY2EFFECT*>(g_Engine->m_Effects[5]), nullptr);
    EXPECT_NE(dynamic_cast<HEADEFFECT*>(g_Engine->m_Effects[6]), nullptr);
    EXPECT_NE(dynamic_cast<KORABLIEFFECT*>(g_Engine->m_Effects[7]), nullptr);
    EXPECT_NE(dynamic_cast<RIBKAEFFECT*>(g_Engine->m_Effects[8]), nullptr);
    EXPECT_NE(dynamic_cast<FINALEFFECT*>(g_Engine->m_Effects[9]), nullptr);
    EXPECT_NE(dynamic_cast<CREDITSEFFECT*>(g_Engine->m_Effects[10]), nullptr);
}

TEST_F(DemoRun, SetupLeavesTheLastConstructorsLightAndTheCitysFogAndSpot) {
    SetupDemo();
    // Light 1 as the city constructor enabled it, with the common colours.
    EXPECT_TRUE(GlEnabled(GL_LIGHT1));
    // Light 1 is on but lighting is off, so it adds nothing until an effect enables GL_LIGHTING
    // (first seen at 220.05 s in the walk).
    EXPECT_FALSE(GlEnabled(GL_LIGHTING));
    GLfloat ambient[4], diffuse[4], position[4], direction[3];
    glGetLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
    glGetLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
    glGetLightfv(GL_LIGHT1, GL_POSITION, position);
    glGetLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, direction);
    EXPECT_FLOAT_EQ(ambient[0], 1.5f);
    EXPECT_FLOAT_EQ(ambient[1], 0.8f);
    EXPECT_FLOAT_EQ(diffuse[0], 0.7f);
    EXPECT_FLOAT_EQ(diffuse[3], 0.5f);
    // Taken through the identity the loading picture's drawing left.
    EXPECT_FLOAT_EQ(position[2], 0.0f);
    EXPECT_FLOAT_EQ(position[3], 1.0f);
    EXPECT_FLOAT_EQ(direction[1], 1.0f);
    EXPECT_FLOAT_EQ(direction[2], -1.0f);
    EXPECT_FLOAT_EQ(GlFloat(GL_FOG_END), 3100.0f);
    EXPECT_TRUE(GlEnabled(GL_CULL_FACE));
    EXPECT_FALSE(GlEnabled(GL_FOG)) << "fog is switched on by the first frame";
}

// What the frame shows at a moment, checked after the pass at that moment.
struct MOMENT {
    // Timeline time of the pass; the moments must ascend, because Frame only moves the virtual
    // clock forward.
    float time;
    // Text for the trace of a failing check.
    const char* shows;
    std::function<void()> check;
};

// The pixel inside every picture drawn at the window's corner, and one that only
// a scene covers.
const int kCornerX = 10, kCornerY = 10, kMiddleX = 320, kMiddleY = 240;

// Valid only while the clear colour is black; the gaps in the fish's teal are checked with
// explicit pixels instead.
void Blank() {
    EXPECT_PIXEL(kCornerX, kCornerY, kBlack);
    EXPECT_PIXEL(kMiddleX, kMiddleY, kBlack);
}
// The middle stays black because a corner picture does not reach (320, 240) and no scene is drawn
// under it.
void CornerPicture(SHADE colour) {
    EXPECT_PIXEL(kCornerX, kCornerY, colour);
    EXPECT_PIXEL(kMiddleX, kMiddleY, kBlack);
}
// Only the middle is checked, since a picture may cover the corner of a scene.
void Scene(SHADE colour) { EXPECT_PIXEL(kMiddleX, kMiddleY, colour); }

// Each channel of the clear colour in 0 to 255, rounded half up.
SHADE ClearColour() {
    return {(int)(GlFloat(GL_COLOR_CLEAR_VALUE, 0) * 255 + 0.5f),
            (int)(GlFloat(GL_COLOR_CLEAR_VALUE, 1) * 255 + 0.5f),
            (int)(GlFloat(GL_COLOR_CLEAR_VALUE, 2) * 255 + 0.5f)};
}

// Linear fog towards black with the fog start and end in force.
float City2Fog() {
    float start = GlFloat(GL_FOG_START), end = GlFloat(GL_FOG_END);
    // The linear fog factor for a depth of 10, clamped to [0, 1]; the expected colour is the plate
    // times this factor. With start 1100 and end -300: (-300 - 10) / (-300 - 1100) ≈ 0.221.
    float f = (end - 10.0f) / (end - start);
    return f < 0 ? 0 : f > 1 ? 1 : f;
}

// 0.3 × 255 = 76.5 rounds to 77, and 0.5 × 255 = 127.5 rounds to 128, as ClearColour rounds.
const SHADE kTeal = {77, 128, 128};  // the clear colour (0.3, 0.5, 0.5)

std::vector<MOMENT> Moments() {
    // Times fall inside intervals, in the 0.1 s gaps, or on exact boundaries where an effect runs
    // but draws neither a picture nor a scene.
    return {
        {0.0f, "nothing: the first pass calls no effect", Blank},
        {1.0f, "the loading picture at colour 0.5",
         [] { CornerPicture(Scaled(kLoading.colour, 0.5f)); }},
        {2.0f, "nothing at exactly 2 s", Blank},
        {10.0f, "the city through Camera01", [] { Scene(kCamera01Plate); }},
        {26.0f, "a shake burst: Camera02, tinted",
         [] { Scene(Scaled(kCamera02Plate, 0.5f, 0.3f, 0.3f)); }},
        {26.5f, "Camera01 again, untinted", [] { Scene(kCamera01Plate); }},
        {33.75f, "a gap: the cleared frame", Blank},
        {40.0f, "the base scene", [] { Scene(kBasePlate); }},
        {69.5f, "the launch animation already at 69.5 s",
         [] { CornerPicture(kLaunchFrames[0]); }},
        {72.6f, "the rockets from frame 830", [] { Scene(kRocketPlate); }},
        {80.95f, "a gap", Blank},
        {81.05f, "the city again through Camera03 with target 2, without the one-time set-up",
         [] {
             Scene(Scaled(kCamera03Plate, 0.5f, 0.3f, 0.3f));
             // Target 2 is added on top of the tinted plate: (125, 75, 75) + (0, 0, 200) gives
             // (125, 75, 255) after the clamp.
             EXPECT_PIXEL(200, 120, Sum(Scaled(kCamera03Plate, 0.5f, 0.3f, 0.3f), kTarget2.colour));
             // The frame delay must be 30 or 31 ms.
             EXPECT_GE(g_Engine->m_LastFrameDelay, 30);
             EXPECT_LE(g_Engine->m_LastFrameDelay, 31);
             // The city's second interval skips its one-time set-up, so cull face stays off as the
             // rockets left it.
             EXPECT_FALSE(GlEnabled(GL_CULL_FACE)) << "the rockets' set-up stays";
         }},
        {88.0f, "nothing at exactly 88 s", Blank},
        {89.0f, "the explosion, unfogged",
         [] {
             CornerPicture(kExplosionFrames[0]);
             EXPECT_FALSE(GlEnabled(GL_FOG));
         }},
        {93.05f, "a gap", Blank},
        {95.0f, "man_wat.jpg", [] { CornerPicture(kManWatcher.colour); }},
        {96.5f, "nothing at exactly 96.5 s", Blank},
        {98.0f, "head_2.jpg", [] { CornerPicture(kHead2.colour); }},
        {100.0f, "nothing at exactly 100 s", Blank},
        {101.0f, "man_kil.jpg, whole", [] { CornerPicture(kManKiller.colour); }},
        {102.0f, "the man scene and man_kil.jpg, both at 0.5",
         [] {
             // The plate at half plus the picture at half: (125, 125, 125) + (0, 0, 100) gives
             // (125, 125, 225) in the corner.
             Scene(Scaled(kWhitePlate, 0.5f));
             EXPECT_PIXEL(kCornerX, kCornerY,
                          Sum(Scaled(kWhitePlate, 0.5f), Scaled(kManKiller.colour, 0.5f)));
         }},
        {113.0f, "head_re.jpg", [] { CornerPicture(kHeadRe.colour); }},
        {114.0f, "nothing at exactly 114 s", Blank},
        {120.0f, "the second city in its fog",
         [] {
             float f = City2Fog();
             // A factor above 0.1 keeps the expected colour far enough from black for the check to
             // tell the fogged scene from a cleared frame.
             EXPECT_GT(f, 0.1f);
             // White scaled by 0.7, 0.7 and 1 before fog: (175f, 175f, 250f).
             Scene(Scaled(kWhitePlate, 0.7f * f, 0.7f * f, 1.0f * f));
         }},
        {142.0f, "nothing at exactly 142 s", Blank},
        {143.0f, "head_os.jpg, fog off",
         [] {
             CornerPicture(kHeadOs.colour);
             EXPECT_FALSE(GlEnabled(GL_FOG));
         }},
        {150.0f, "the head scene", [] { Scene(kWhitePlate); }},
        {168.0f, "the head scene at colour 1 at exactly 168 s", [] { Scene(kWhitePlate); }},
        {168.5f, "the head scene at colour 0.5", [] { Scene(Scaled(kWhitePlate, 0.5f)); }},
        {168.95f, "a gap", Blank},
        {169.25f, "the ships at colour 0.25", [] { Scene(Scaled(kWhitePlate, 0.25f)); }},
        {170.0f, "the ships at colour 1 at exactly 170 s", [] { Scene(kWhitePlate); }},
        {218.05f, "a gap, cleared black",
         [] {
             Blank();
             // The gap shows the clear colour, and it is confirmed to still be black.
             EXPECT_TRUE(Near(ClearColour(), kBlack));
         }},
        {218.2f, "the fisher; the new clear colour is set for the next frame",
         [] {
             // The frame was cleared black before the fisher effect set teal, so the middle is
             // still black in this pass.
             CornerPicture(kFisher.colour);
             EXPECT_TRUE(Near(ClearColour(), kTeal, 1));
             EXPECT_FLOAT_EQ(GlFloat(GL_COLOR_CLEAR_VALUE, 3), 1.0f);
         }},
        {218.3f, "the fisher on the new clear colour",
         [] {
             EXPECT_PIXEL(kCornerX, kCornerY, kFisher.colour);
             // The next pass clears with teal, so the uncovered middle shows it.
             Scene(kTeal);
         }},
        {220.0f, "the fisher still at exactly 220 s",
         [] {
             EXPECT_PIXEL(kCornerX, kCornerY, kFisher.colour);
             // At exactly 220 s the fish scene has not yet turned lighting on.
             EXPECT_FALSE(GlEnabled(GL_LIGHTING));
         }},
        {220.05f, "the lit, fogged fish scene under the skull",
         [] {
             EXPECT_TRUE(GlEnabled(GL_LIGHTING));
             EXPECT_TRUE(GlEnabled(GL_FOG));
             // The black plate covers the clear colour; the skull, lit by the
             // ambient of light 1 and the model, adds (0.34, 0.2, 0.34) of itself.
             Scene(kRibkaPlate);
             // The skull's 200 per channel becomes (68, 40, 68).
             EXPECT_PIXEL(kCornerX, kCornerY, Scaled(kSkull.colour, 0.34f, 0.2f, 0.34f));
         }},
        {232.05f, "a gap in the fish's clear colour", [] { EXPECT_PIXEL(kMiddleX, kMiddleY, kTeal); }},
        {232.2f, "the final scene, unlit; black clear colour from the next frame",
         [] {
             Scene(kWhitePlate);
             EXPECT_FALSE(GlEnabled(GL_LIGHTING));
             EXPECT_TRUE(GlEnabled(GL_FOG));
             // The final effect sets black as the clear colour with alpha 1, which takes effect on
             // the following clear.
             EXPECT_TRUE(Near(ClearColour(), kBlack));
             EXPECT_FLOAT_EQ(GlFloat(GL_COLOR_CLEAR_VALUE, 3), 1.0f);
         }},
        {244.05f, "a gap, black", Blank},
        {244.2f, "only the first credit",
         [] {
             // Only the first credit's pixel is coloured; the other three credit positions are
             // still black.
             EXPECT_PIXEL(95, 285, kCredits[0].colour);
             EXPECT_PIXEL(255, 345, kBlack);
             EXPECT_PIXEL(235, 405, kBlack);
             EXPECT_PIXEL(5, 175, kBlack);
         }},
        {244.91f, "all four credits",
         [] {
             // By 244.91 s each of the four credits shows at its own position.
             EXPECT_PIXEL(95, 285, kCredits[0].colour);
             EXPECT_PIXEL(255, 345, kCredits[1].colour);
             EXPECT_PIXEL(235, 405, kCredits[2].colour);
             EXPECT_PIXEL(5, 175, kCredits[3].colour);
         }},
        {1999.0f, "the credits still", [] { EXPECT_PIXEL(5, 175, kCredits[3].colour); }},
        {2000.5f, "after the end: empty frames", Blank},
    };
}

TEST_F(DemoRun, TheTimelineShowsEachMomentInTurn) {
    SetupDemo();
    for (const MOMENT& moment : Moments()) {
        // The trace names the moment, so a failing pixel check can be told from the others.
        SCOPED_TRACE(testing::Message() << "t = " << moment.time << ": " << moment.shows);
        Frame(moment.time);
        moment.check();
    }
}

// A scene without cameras has no first camera to read: such scenes are drawn
// without one (in the projection in force), the second city's fog start stays
// where it was, and every picture of the demo still appears as it should.
TEST_F(DemoRun, ScenesWithoutCamerasAreDrawnWithoutOne) {
    // Nothing is left out of the archive, there is no music, and the scenes have no cameras.
    UseContent({"", false, false});
    SetupDemo();
    // A case with x = -1 only runs the pass, for the state it leaves; its picture colour is not
    // used.
    struct CASE {
        float time;
        int x, y;
        SHADE picture;
    } cases[] = {{1.0f, 10, 10, Scaled(kLoading.colour, 0.5f)},
                 {10.0f, -1, -1, {}},
                 {26.0f, -1, -1, {}},
                 {40.0f, -1, -1, {}},
                 {81.05f, 200, 120, kTarget2.colour},
                 {89.0f, 10, 10, kExplosionFrames[0]},
                 {102.0f, -1, -1, {}},
                 {113.0f, 10, 10, kHeadRe.colour},
                 {120.0f, -1, -1, {}},
                 {143.0f, 10, 10, kHeadOs.colour},
                 {150.0f, -1, -1, {}},
                 {218.2f, 10, 10, kFisher.colour},
                 {232.2f, -1, -1, {}},
                 {244.91f, 5, 175, kCredits[3].colour}};
    float fogStart = 0;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.time);
        // The fog start is read before the 120 s pass and compared after it: without a camera, the
        // pass must leave it as it was.
        if (c.time == 120.0f) fogStart = GlFloat(GL_FOG_START);
        Frame(c.time);
        if (c.time == 120.0f) {
            EXPECT_EQ(GlFloat(GL_FOG_START), fogStart);
        }
        if (c.x >= 0) {
            EXPECT_PIXEL(c.x, c.y, c.picture);
        }
    }
}

// A missing QX.mp3 is not noticed: no music, and the same pictures at the same
// times. The silent run goes first, so that no stream of the other still plays.
TEST_F(DemoRun, WithoutMusicTheDemoRunsSilentlyWithTheSameTiming) {
    // Without the encoder, QX.mp3 cannot be made, so the run with music cannot take place.
    if (!CanMakeMusic()) GTEST_SKIP() << "the lame encoder is not installed";
    const float moments[] = {1.0f, 10.0f, 26.0f, 40.0f, 69.5f, 81.05f};
    // Music of earlier tests in this process (one second of tone) ends first.
    for (int i = 0; i < 500 && platform::AudioIsPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Indexed by the music flag: seen[0] is the silent run, and seen[1] is the run with music.
    std::vector<SHADE> seen[2];
    for (bool music : {false, true}) {
        SCOPED_TRACE(music ? "with QX.mp3" : "without QX.mp3");
        UseContent({"", music});
        // Each run empties the timeline and restores the GL state as SetUp does; otherwise the
        // second SetupDemo would add its entries after the first run's entries.
        g_Engine->m_EntryCount = 0;
        ResetGlState();
        SetupDemo();
        // g_Music is non-zero exactly when QX.mp3 is there, and only then is audio playing.
        EXPECT_EQ(g_Music != 0, music);
        EXPECT_EQ(platform::AudioIsPlaying(), music);
        // The clock is restarted after SetupDemo, so both runs reach timeline time 0 at the same
        // clock value whatever the set-up did.
        RestartClock();
        for (float time : moments) {
            Frame(time);
            // The corner, the middle and target 2's pixel are sampled at each moment.
            seen[music].push_back(PixelAt(10, 10));
            seen[music].push_back(PixelAt(320, 240));
            seen[music].push_back(PixelAt(200, 120));
        }
    }
    ASSERT_EQ(seen[0].size(), seen[1].size());
    // Tolerance 0: the music must not change a single pixel.
    for (size_t i = 0; i < seen[0].size(); ++i) EXPECT_TRUE(Near(seen[1][i], seen[0][i], 0)) << i;
}

}  // namespace
