// Stills through the engine: the faces the vocabulary makes survive the
// culling the city effects switch on (and turned over they do not), east is
// on the right when looking north, the look's fog and tint reach the picture;
// a missing scene or camera is reported, not fatal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tools/content/geometry/primitives.h"
#include "tools/content/stage/scene_builder.h"
#include "tools/content/still/still.h"
#include "tools/content/textures/canvas.h"

namespace {
struct RGB8 {
    int r, g, b;
};

RGB8 At(const RASTER& picture, int x, int y) {
    const uint8_t* p = picture.At(x, y);
    return {p[0], p[1], p[2]};
}

void AddPlainTexture(CONTENTSET* set, const char* name, COLOUR colour) {
    AddTgaTexture(set, name, CANVAS(8, 8, colour));
}

// A set with red, green and blue textures and a scene made by build.
CONTENTSET SetWith(void (*build)(SCENEBUILDER*)) {
    CONTENTSET set;
    AddPlainTexture(&set, "RED.TGA", {1, 0, 0});
    AddPlainTexture(&set, "GREEN.TGA", {0, 1, 0});
    AddPlainTexture(&set, "BLUE.TGA", {0, 0, 1});
    SCENEBUILDER scene("test.3ds");
    scene.AddMaterial("RED", "RED.TGA");
    scene.AddMaterial("GREEN", "GREEN.TGA");
    scene.AddMaterial("BLUE", "BLUE.TGA");
    build(&scene);
    scene.AddTo(&set);
    return set;
}

RASTER Shoot(const CONTENTSET& set, STILLLOOK look, const std::string& camera = "") {
    STILLSHOT shot;
    shot.scene = "test.3ds";
    shot.camera = camera;
    shot.look = look;
    std::vector<RASTER> pictures;
    std::string error;
    EXPECT_TRUE(RenderStills(set, {shot}, &pictures, &error)) << error;
    return pictures.empty() ? RASTER(STILL_WIDTH, STILL_HEIGHT, 3) : pictures[0];
}

// Looking down on a green ground from above, a little south of straight down.
void GroundFromAbove(SCENEBUILDER* scene, bool turnedOver) {
    MESH ground;
    AddGrid(&ground, {-100, -100, 0}, 200, 200, 4, 4, "GREEN");
    if (turnedOver) FlipWinding(&ground);
    scene->AddStatic("GROUND", ground);
    scene->AddCamera("Camera01", CameraMove({{{0, -5, 100}, {0, 0, 0}}}, 0, 0));
}

TEST(Stills, VocabularyFacesSurviveCullingAndTurnedOverOnesDoNot) {
    STILLLOOK culled;
    culled.cullFaces = true;
    for (bool turnedOver : {false, true}) {
        SCOPED_TRACE(turnedOver ? "turned over" : "as made");
        CONTENTSET set = SetWith(turnedOver ? [](SCENEBUILDER* s) { GroundFromAbove(s, true); }
                                            : [](SCENEBUILDER* s) { GroundFromAbove(s, false); });
        RGB8 centre = At(Shoot(set, culled), 320, 240);
        EXPECT_EQ(centre.g, turnedOver ? 0 : 255);
        RGB8 plain = At(Shoot(set, STILLLOOK()), 320, 240);  // without culling, both sides show
        EXPECT_EQ(plain.g, 255);
    }
}

// Looking north along the ground: a red box to the east, a blue one to the west.
void EastAndWest(SCENEBUILDER* scene) {
    MESH boxes;
    AddBox(&boxes, {30, 95, -10}, {50, 105, 10}, "RED");
    AddBox(&boxes, {-50, 95, -10}, {-30, 105, 10}, "BLUE");
    AddBox(&boxes, {-10, 2000, -10}, {10, 2010, 10}, "GREEN");  // far off, in the fog
    scene->AddStatic("BOXES", boxes);
    scene->AddCamera("Camera01", CameraMove({{{0, 0, 0}, {0, 100, 0}}}, 0, 0, 60));
    scene->AddCamera("Camera02", CameraMove({{{0, 0, 0}, {0, -100, 0}}}, 0, 0, 60));
}

TEST(Stills, EastIsOnTheRightLookingNorth) {
    CONTENTSET set = SetWith(EastAndWest);
    STILLLOOK culled;
    culled.cullFaces = true;
    RASTER north = Shoot(set, culled);
    EXPECT_EQ(At(north, 320 + 230, 240).r, 255);
    EXPECT_EQ(At(north, 320 - 230, 240).b, 255);
    RASTER south = Shoot(set, culled, "Camera02");  // nothing behind
    EXPECT_EQ(At(south, 320 + 230, 240).r, 0);
}

TEST(Stills, TheLookTintsAndFogs) {
    CONTENTSET set = SetWith(EastAndWest);
    STILLLOOK look;
    look.colour[0] = 0.5f, look.colour[1] = 0.5f, look.colour[2] = 0.5f;
    look.fog = true;
    look.fogColour[0] = 0.2f, look.fogColour[1] = 0.4f, look.fogColour[2] = 0.6f;
    look.fogStart = 10, look.fogEnd = 1500;
    RASTER picture = Shoot(set, look);
    RGB8 red = At(picture, 320 + 230, 240);  // tinted to half and slightly fogged
    EXPECT_NEAR(red.r, 0.5 * 255 * 0.94 + 0.2 * 255 * 0.06, 6);
    RGB8 far = At(picture, 320, 240);  // beyond the fog's end
    EXPECT_NEAR(far.r, 51, 2);
    EXPECT_NEAR(far.g, 102, 2);
    EXPECT_NEAR(far.b, 153, 2);
}

TEST(Stills, UnderLightOneAnObjectIsLitWhereItsNormalFacesTheEye) {
    // The underwater effect's light: a spot at the eye, ambient (1.5, 0.8,
    // 1.5) and diffuse (0.7, 1, 1) on the default material. A static object
    // keeps the current normal (0, 0, 1), the file's north: seen from the
    // south it faces away (ambient only, dark violet), from the north it
    // faces the eye (nearly white).
    CONTENTSET set;
    AddPlainTexture(&set, "WHITE.TGA", {1, 1, 1});
    SCENEBUILDER scene("test.3ds");
    scene.AddMaterial("WHITE", "WHITE.TGA");
    MESH wall;
    AddBox(&wall, {-50, -1, -50}, {50, 1, 50}, SURFACE("WHITE"));
    scene.AddStatic("WALL", wall);
    scene.AddCamera("Camera01", CameraMove({{{0, -100, 0}, {0, 0, 0}}}, 0, 0));
    scene.AddCamera("Camera02", CameraMove({{{0, 100, 0}, {0, 0, 0}}}, 0, 0));
    scene.AddTo(&set);
    STILLLOOK look;
    look.lighting = true;
    RGB8 away = At(Shoot(set, look, "Camera01"), 320, 240);
    EXPECT_NEAR(away.r, 0.34 * 255, 6);
    EXPECT_NEAR(away.g, 0.2 * 255, 6);
    EXPECT_NEAR(away.b, 0.34 * 255, 6);
    // Lit per vertex: at the wall's corners the eye lies 35 degrees off the normal.
    RGB8 facing = At(Shoot(set, look, "Camera02"), 320, 240);
    const double lit = 100 / std::sqrt(100.0 * 100 + 50 * 50 + 50 * 50);
    EXPECT_NEAR(facing.r, (0.34 + 0.56 * lit) * 255, 6);
    EXPECT_NEAR(facing.g, (0.2 + 0.8 * lit) * 255, 6);
    EXPECT_NEAR(facing.b, std::min(1.0, 0.34 + 0.8 * lit) * 255, 6);
}

TEST(Stills, MissingScenesAndCamerasAreReported) {
    CONTENTSET set = SetWith(EastAndWest);
    std::vector<RASTER> pictures;
    std::string error;
    STILLSHOT shot;
    shot.scene = "other.3ds";
    EXPECT_FALSE(RenderStills(set, {shot}, &pictures, &error));
    EXPECT_NE(error.find("other.3ds"), std::string::npos) << error;
    shot.scene = "test.3ds";
    shot.camera = "Camera09";
    EXPECT_FALSE(RenderStills(set, {shot}, &pictures, &error));
    EXPECT_NE(error.find("Camera09"), std::string::npos) << error;
    EXPECT_TRUE(pictures.empty());
}

// The renderer forks; beside another thread the child could inherit a lock
// that thread held and wait on it for ever. It says so instead of forking.
TEST(Stills, RefusedWhileAnotherThreadRuns) {
    CONTENTSET set = SetWith(EastAndWest);
    STILLSHOT shot;
    shot.scene = "test.3ds";
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    std::thread other([&] {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return done; });
    });
    std::vector<RASTER> pictures;
    std::string error;
    bool rendered = RenderStills(set, {shot}, &pictures, &error);
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    changed.notify_all();
    other.join();
    EXPECT_FALSE(rendered);
    EXPECT_NE(error.find("no other thread"), std::string::npos) << error;
    EXPECT_TRUE(pictures.empty());
    // Alone again, it renders.
    EXPECT_TRUE(RenderStills(set, {shot}, &pictures, &error)) << error;
}

TEST(Stills, SeveralShotsInOneGo) {
    CONTENTSET set = SetWith(EastAndWest);
    STILLSHOT north, south;
    north.scene = south.scene = "test.3ds";
    south.camera = "Camera02";
    std::vector<RASTER> pictures;
    std::string error;
    ASSERT_TRUE(RenderStills(set, {north, south, north}, &pictures, &error)) << error;
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].pixels, pictures[2].pixels);
    EXPECT_NE(pictures[0].pixels, pictures[1].pixels);
}
}  // namespace
