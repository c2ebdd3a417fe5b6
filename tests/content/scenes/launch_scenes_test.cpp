// The base's and the rockets' scenes as their effects use them: the camera
// and frames each effect plays, every face textured with a texture the engine
// decodes; the base's camera cutting only between its shots, never reaching
// past its sky, ending at rest on the rocket; its radar, trucks and swing arms
// moving as the story says; the chase keeping the rockets in view without
// flying into them, its sky travelling along; and frames rendered with each
// effect's look showing no hole in the sky.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/sysmain.h"
#include "image/image.h"
#include "render/draw_scene.h"
#include "render/render_list.h"
#include "render/update_scene.h"
#include "scene/scene.h"
#include "tests/image/image_fixtures.h"
#include "tests/scene/scene_fixture.h"
#include "tools/content/scenes/looks.h"
#include "tools/content/scenes/mbase.h"
#include "tools/content/scenes/mbase_set.h"
#include "tools/content/scenes/rokets.h"
#include "tools/content/still/still.h"
#include "tools/content/textures/canvas.h"

namespace {
const float kPi = 3.14159265f;

// What the effects play: the base from frame 0 for 35.7 s at 0.2 frames a
// millisecond; the rockets from frame 830 for 8.4 s at 0.077.
const float kBaseShown = 35.7f * 200;
const float kRocketsFirst = 830, kRocketsLast = 830 + 8.4f * 77;
const int kBaseCuts[4] = {1587, 3173, 4760, 6347};

const CONTENTSET& Content() {
    static CONTENTSET* set = [] {
        CONTENTSET* made = new CONTENTSET;
        BuildMbase(made);
        BuildRokets(made);
        return made;
    }();
    return *set;
}

SCENE3DS* Scene(const char* name) {
    static std::map<std::string, SCENE3DS*> loaded;
    SCENE3DS*& scene = loaded[name];
    if (!scene) {
        UseNullEngine();
        scene = LoadBytes(*Content().Find(name));
        PrepareScene(scene, DEVICE_NULL);
    }
    return scene;
}

void Evaluate(SCENE3DS* scene, float frame) {
    RENDERLIST list;
    UpdateScene(scene, frame, &list);
}

VECTOR Minus(const VECTOR& a, const VECTOR& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const VECTOR& a, const VECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(const VECTOR& a) { return std::sqrt(Dot(a, a)); }
float Distance(const VECTOR& a, const VECTOR& b) { return Length(Minus(a, b)); }

// Degrees between the camera's line of sight and the direction to a point.
float AngleOffView(const CAMERA& camera, const VECTOR& point) {
    VECTOR look = Minus(camera.target, camera.position), to = Minus(point, camera.position);
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, Dot(look, to) / (Length(look) * Length(to))))) * 180 / kPi;
}

// An object's origin, and where its local point goes, in scene axes.
VECTOR Origin(const OBJECT& object) { return {object.matrix.m[12], object.matrix.m[13], object.matrix.m[14]}; }
VECTOR Place(const OBJECT& object, const VECTOR& p) {
    const float* m = object.matrix.m;
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Modelling axes (x east, y north, z up) as the engine holds them.
VECTOR SceneAxes(float x, float y, float z) { return {x, z, y}; }

TEST(LaunchScenes, LoadWithTheCameraFramesAndTexturesTheirEffectsUse) {
    const struct {
        const char* name;
        float lastShown;
    } cases[] = {{"mbase.3ds", kBaseShown}, {"rokets.3ds", kRocketsLast}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SCENE3DS* scene = Scene(c.name);
        ASSERT_GE(scene->cameraCount, 1u);
        EXPECT_STREQ(scene->cameras[0].name, "Camera01");
        EXPECT_GT((float)scene->frameCount, c.lastShown) << "the effect would wrap into frame 0";
        for (uint32_t f = 0; f < scene->faceCount; ++f)
            ASSERT_TRUE(scene->faces[f].material->textureMap) << "an untextured face draws white";
        for (uint32_t m = 1; m < scene->materialCount; ++m) {
            const char* map = scene->materials[m].textureMap;
            SCOPED_TRACE(map);
            EXPECT_TRUE(IsTextureName(map));
            const std::vector<uint8_t>* member = Content().Find(map);
            ASSERT_NE(member, nullptr) << "not in the set";
            std::vector<uint8_t> bytes = *member;
            FILEBUFFER view = ViewOf(bytes);
            int32_t format = g_ImageLoader.DetectFormat(&view);
            std::unique_ptr<IMAGE> image(format == IMAGE_FORMAT_JPEG ? IMAGE::LoadJPG(&view, map)
                                                                    : IMAGE::LoadTGA(&view, map));
            ASSERT_NE(image, nullptr);
            EXPECT_TRUE(IsTextureSize(image->m_Width, image->m_Height));
        }
    }
}

// ---- the base ----

std::vector<VECTOR> BaseCameraPath() {
    SCENE3DS* scene = Scene("mbase.3ds");
    std::vector<VECTOR> path;
    for (int f = 0; f <= (int)kBaseShown; ++f) {
        Evaluate(scene, (float)f);
        path.push_back(scene->cameras[0].position);
    }
    return path;
}

TEST(LaunchScenes, TheBaseCameraJumpsOnlyAtItsCuts) {
    std::vector<VECTOR> path = BaseCameraPath();
    for (size_t f = 1; f < path.size(); ++f) {
        float step = Distance(path[f], path[f - 1]);
        bool cut = std::find(std::begin(kBaseCuts), std::end(kBaseCuts), (int)f) != std::end(kBaseCuts);
        if (cut)
            EXPECT_GT(step, 20) << "frame " << f << ": a cut to another place";
        else
            ASSERT_LT(step, 0.6f) << "frame " << f << ": 120 m/s is a jump at 200 frames a second";
    }
    for (const VECTOR& p : path) EXPECT_GT(p.y, 1.5f) << "the camera stays above the ground";
}

TEST(LaunchScenes, TheBaseCameraNeverSeesPastItsSky) {
    // The dome is drawn only within the engine's far distance: every point of
    // it has to stay nearer than that to wherever the camera goes.
    std::vector<VECTOR> path = BaseCameraPath();
    VECTOR centre = SceneAxes(mbase::kSkyCentre.x, mbase::kSkyCentre.y, mbase::kSkyCentre.z);
    for (const VECTOR& p : path) ASSERT_LT(Distance(p, centre) + mbase::kSkyRadius, DRAW_FAR_DISTANCE);
}

TEST(LaunchScenes, TheBaseEndsAtRestLookingAtTheRocket) {
    // The launch animation takes over at 69.5 s with the rocket on its pad.
    std::vector<VECTOR> path = BaseCameraPath();
    for (size_t f = path.size() - 40; f < path.size(); ++f) EXPECT_LT(Distance(path[f], path[f - 1]), 0.05f);
    SCENE3DS* scene = Scene("mbase.3ds");
    Evaluate(scene, kBaseShown);
    EXPECT_LT(AngleOffView(scene->cameras[0], SceneAxes(0, 0, 20)), 6) << "the rocket's middle";
    EXPECT_LT(Distance(scene->cameras[0].position, SceneAxes(0, 0, 20)), 150) << "close enough to fill the frame";
}

// Turns of an object about the vertical from frame 0 to last, counted in
// small steps.
float TurnsAbout(SCENE3DS* scene, OBJECT* object, int last) {
    float turned = 0, previous = 0;
    for (int f = 0; f <= last; f += 5) {
        Evaluate(scene, (float)f);
        float heading = std::atan2(object->matrix.m[2], object->matrix.m[0]);
        if (f > 0) turned += std::remainder(heading - previous, 2 * kPi);
        previous = heading;
    }
    return std::fabs(turned) / (2 * kPi);
}

TEST(LaunchScenes, TheBaseRadarTrucksAndArmsMove) {
    SCENE3DS* scene = Scene("mbase.3ds");
    const int last = kMbaseFrames - 1;
    OBJECT* radar = FindObject(scene, "RADARHEAD");
    ASSERT_NE(radar, nullptr);
    EXPECT_NEAR(TurnsAbout(scene, radar, last), 9, 0.05f) << "nine turns in one key";
    for (const char* name : {"TRUCK1", "TRUCK2", "TRUCK3"}) {
        SCOPED_TRACE(name);
        OBJECT* truck = FindObject(scene, name);
        ASSERT_NE(truck, nullptr);
        Evaluate(scene, 0);
        VECTOR start = Origin(*truck), previous = start;
        float travelled = 0;
        for (int f = 1; f <= last; ++f) {
            Evaluate(scene, (float)f);
            float step = Distance(Origin(*truck), previous);
            ASSERT_LT(step, 0.15f) << "frame " << f;
            travelled += step;
            previous = Origin(*truck);
        }
        EXPECT_LT(Distance(previous, start), 0.5f) << "the loop ends where it began";
        EXPECT_GT(travelled, 400) << "once round the loop road";
    }
    // Each arm holds against the rocket until the fourth shot, then has swung
    // flat against the tower before the last.
    for (const char* name : {"ARM1", "ARM2", "ARM3"}) {
        SCOPED_TRACE(name);
        OBJECT* arm = FindObject(scene, name);
        ASSERT_NE(arm, nullptr);
        // A point 3 m out along the arm from its hinge, the pivot (the engine
        // holds an object's vertices about its pivot; north is scene z).
        const VECTOR reach = {0, 0, -3};
        Evaluate(scene, 0);
        VECTOR held = Place(*arm, reach);
        Evaluate(scene, (float)kBaseCuts[2]);
        EXPECT_LT(Distance(Place(*arm, reach), held), 0.01f);
        Evaluate(scene, (float)kBaseCuts[3]);
        VECTOR away = Place(*arm, reach);
        EXPECT_GT(Distance(away, held), 3.5f);
        EXPECT_LT(std::fabs(away.z - (held.z + 3)), 0.5f) << "flat against the tower's face";
    }
}

// ---- the rockets ----

TEST(LaunchScenes, TheChaseKeepsTheRocketsInViewAndClearOfTheCamera) {
    SCENE3DS* scene = Scene("rokets.3ds");
    OBJECT* rockets[3] = {FindObject(scene, "ROCKET1"), FindObject(scene, "ROCKET2"), FindObject(scene, "ROCKET3")};
    for (OBJECT* r : rockets) ASSERT_NE(r, nullptr);
    for (float f = kRocketsFirst; f <= kRocketsLast; f += 2) {
        SCOPED_TRACE(f);
        Evaluate(scene, f);
        const CAMERA& camera = scene->cameras[0];
        // Half the picture's height, in degrees: its narrower side.
        float halfHeight = std::atan(std::tan(camera.fov * kPi / 360) * 0.75f) * 180 / kPi;
        int inView = 0;
        for (OBJECT* rocket : rockets) {
            // Tail, middle and nose along the rocket's axis (its local z).
            for (float along : {0.0f, 18.0f, 35.0f})
                ASSERT_GT(Distance(Place(*rocket, {0, along, 0}), camera.position), 25) << rocket->name;
            inView += AngleOffView(camera, Place(*rocket, {0, 18, 0})) < halfHeight;
        }
        EXPECT_GE(inView, 2);
    }
}

TEST(LaunchScenes, TheRocketsSkyTravelsWithTheCamera) {
    SCENE3DS* scene = Scene("rokets.3ds");
    OBJECT* sky = FindObject(scene, "SKY");
    ASSERT_NE(sky, nullptr);
    for (float f = 0; f < (float)scene->frameCount; f += 7) {
        Evaluate(scene, f);
        ASSERT_LT(Distance(Origin(*sky), scene->cameras[0].position), 1.0f) << "frame " << f;
    }
}

// ---- frames as the effects draw them ----

TEST(LaunchScenes, FramesShowNoHoleInTheSky) {
    // The frame is cleared to black and no fog hides anything: sky, land and
    // cloud have to cover every pixel. Where the view takes in the high sky,
    // its top is the dusk's blue (the dome the right way up).
    const struct {
        const char* scene;
        float frame;
        bool highSky;
    } cases[] = {{"mbase.3ds", 0, true},         {"mbase.3ds", 3300, true},  {"mbase.3ds", kBaseShown, true},
                 {"rokets.3ds", kRocketsFirst, true}, {"rokets.3ds", 1160, false}, {"rokets.3ds", kRocketsLast, false}};
    std::vector<STILLSHOT> shots;
    for (const auto& c : cases) shots.push_back({c.scene, "", c.frame, EffectLook(c.scene, "")});
    std::vector<RASTER> pictures;
    std::string error;
    ASSERT_TRUE(RenderStills(Content(), shots, &pictures, &error)) << error;
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].scene) + " frame " + std::to_string((int)cases[i].frame));
        const RASTER& picture = pictures[i];
        int black = 0;
        long top[3] = {0, 0, 0};
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const uint8_t* p = picture.At(x, y);
                black += p[0] + p[1] + p[2] < 8;
                if (y < 20)
                    for (int c = 0; c < 3; ++c) top[c] += p[c];
            }
        EXPECT_EQ(black, 0) << "the clear colour shows through";
        if (cases[i].highSky) {
            EXPECT_GT(top[2], top[0]) << "the sky overhead is the dusk's blue";
        }
    }
}
}  // namespace
