// The two city scenes as their effects use them: the cameras and frames they
// ask for, every face textured with a texture the engine decodes, the flight
// without jumps, the street view steady and the strikes in its view, the
// targeting view narrow enough for the effect's 100 degrees more, the city and
// sky sized to the fog, and the night city's camera and target arranged for
// its inverted fog; then frames drawn with each effect's look.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/sysmain.h"
#include "image/image.h"
#include "render/render_list.h"
#include "render/update_scene.h"
#include "scene/scene.h"
#include "tests/image/image_fixtures.h"
#include "tests/scene/scene_fixture.h"
#include "tools/content/scenes/city.h"
#include "tools/content/scenes/city2.h"
#include "tools/content/scenes/city_plan.h"
#include "tools/content/scenes/looks.h"
#include "tools/content/textures/canvas.h"

namespace {
const CONTENTSET& Cities() {
    static CONTENTSET* set = [] {
        CONTENTSET* made = new CONTENTSET;
        BuildCity(made);
        BuildCity2(made);
        return made;
    }();
    return *set;
}

// The scene as an effect loads it (textures aside: the null device).
SCENE3DS* Scene(const char* name) {
    static std::map<std::string, SCENE3DS*> loaded;
    SCENE3DS*& scene = loaded[name];
    if (!scene) {
        UseNullEngine();
        scene = LoadBytes(*Cities().Find(name));
        PrepareScene(scene, DEVICE_NULL);
    }
    return scene;
}

void Evaluate(SCENE3DS* scene, float frame) {
    RENDERLIST list;
    UpdateScene(scene, frame, &list);
}

float Distance(const VECTOR& a, const VECTOR& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

TEST(CityScenes, HaveTheCamerasAndFramesTheirEffectsUse) {
    const struct {
        const char* scene;
        std::vector<const char*> cameras;
        int32_t frames;
    } cases[] = {
        {"city.3ds", {"Camera01", "Camera02", "Camera03"}, 1600},  // 31.7 s at 0.05
        {"city2.3ds", {"Camera01"}, 925},                          // 28 s at 0.033
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        SCENE3DS* scene = Scene(c.scene);
        for (const char* camera : c.cameras) EXPECT_NE(FindCamera(scene, camera), nullptr) << camera;
        EXPECT_EQ(std::string(scene->cameras[0].name), "Camera01");  // the effects' first camera
        EXPECT_GE(scene->frameCount, c.frames);
    }
}

TEST(CityScenes, EveryFaceHasATextureTheEngineDecodes) {
    for (const char* name : {"city.3ds", "city2.3ds"}) {
        SCOPED_TRACE(name);
        SCENE3DS* scene = Scene(name);
        for (uint32_t f = 0; f < scene->faceCount; ++f)
            ASSERT_TRUE(scene->faces[f].material->textureMap) << "an untextured face draws white";
        for (uint32_t m = 1; m < scene->materialCount; ++m) {
            const char* map = scene->materials[m].textureMap;
            SCOPED_TRACE(map);
            EXPECT_TRUE(IsTextureName(map));
            const std::vector<uint8_t>* member = Cities().Find(map);
            ASSERT_NE(member, nullptr);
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

// Camera positions frame by frame.
std::vector<VECTOR> Positions(SCENE3DS* scene, const char* camera, int from, int to) {
    std::vector<VECTOR> path;
    for (int f = from; f <= to; ++f) {
        Evaluate(scene, (float)f);
        path.push_back(FindCamera(scene, camera)->position);
    }
    return path;
}

TEST(CityScenes, TheFlightMovesWithoutJumps) {
    std::vector<VECTOR> path = Positions(Scene("city.3ds"), "Camera01", 0, 1600);
    float total = 0, fastest = 0;
    for (size_t f = 1; f < path.size(); ++f) {
        float step = Distance(path[f], path[f - 1]);
        total += step;
        fastest = std::max(fastest, step);
    }
    EXPECT_LT(fastest, 3 * total / (float)(path.size() - 1));
    EXPECT_LT(fastest, 10.0f) << "metres a frame: 500 m/s";
    for (const VECTOR& p : path) EXPECT_GT(p.y, 20) << "the flight stays above the streets";
}

TEST(CityScenes, TheStreetViewHoldsStillAndSeesEveryStrike) {
    SCENE3DS* scene = Scene("city.3ds");
    std::vector<VECTOR> path = Positions(scene, "Camera02", 1190, 1525);
    EXPECT_LT(Distance(path.front(), path.back()), 30) << "the effect shakes it; it should not wander";
    EXPECT_LT(path.front().y, 12) << "a low view, at street level";
    const float drawnHalfFov = (FindCamera(scene, "Camera02")->fov + 40) / 2;
    for (int strike = 1; strike <= 4; ++strike) {
        SCOPED_TRACE(strike);
        OBJECT* fire = FindObject(scene, ("FIRE" + std::to_string(strike)).c_str());
        ASSERT_NE(fire, nullptr);
        float frame = 1092 + 100.0f * (float)strike;
        // The fire spins as it burns: its size is the length of its matrix's first column.
        auto size = [&] { return std::hypot(fire->matrix.m[0], fire->matrix.m[1], fire->matrix.m[2]); };
        Evaluate(scene, frame - 1.5f);
        EXPECT_LT(size(), 0.01f) << "the fire is there before the strike";
        Evaluate(scene, frame + 12);
        EXPECT_GT(size(), 0.5f);
        const CAMERA* camera = FindCamera(scene, "Camera02");
        VECTOR look = {camera->target.x - camera->position.x, camera->target.y - camera->position.y,
                       camera->target.z - camera->position.z};
        VECTOR toFire = {fire->matrix.m[12] - camera->position.x, fire->matrix.m[13] - camera->position.y,
                         fire->matrix.m[14] - camera->position.z};
        float cosine = (look.x * toFire.x + look.y * toFire.y + look.z * toFire.z) /
                       (Distance(look, {0, 0, 0}) * Distance(toFire, {0, 0, 0}));
        EXPECT_LT(std::acos(cosine) * 180 / 3.14159265f, drawnHalfFov * 0.8f) << "the strike is off screen";
        EXPECT_GT(Distance(toFire, {0, 0, 0}), 120) << "the shake would carry the camera into it";
    }
}

TEST(CityScenes, TheTargetingViewLeavesRoomForTheEffectsWideAngle) {
    SCENE3DS* scene = Scene("city.3ds");
    for (int f = 0; f <= 160; f += 10) {
        Evaluate(scene, (float)f);
        const CAMERA* camera = FindCamera(scene, "Camera03");
        EXPECT_LE(camera->fov, 60);
        EXPECT_GT(camera->position.y - camera->target.y, 300) << "a high view down";
    }
}

// Where the flight looks, the city reaches far into the fog, and the sky
// lies beyond the fog's end, so its colour is the fog's.
TEST(CityScenes, TheCityIsSizedToTheFog) {
    SCENE3DS* scene = Scene("city.3ds");
    OBJECT* sky = FindObject(scene, "SKY");
    ASSERT_NE(sky, nullptr);
    float skyRadius = sky->boxMaximum.x;
    for (int f = 0; f <= 1600; f += 40) {
        Evaluate(scene, (float)f);
        const CAMERA* camera = FindCamera(scene, "Camera01");
        float fromCentre = std::hypot(camera->position.x, camera->position.z);
        EXPECT_GT(skyRadius - fromCentre, 3500) << "frame " << f;
        // The city's edge along the way the camera looks, in plan.
        float dx = camera->target.x - camera->position.x, dz = camera->target.z - camera->position.z;
        float length = std::hypot(dx, dz);
        dx /= length, dz /= length;
        float exit = 1e9f;
        if (dx != 0) exit = std::min(exit, ((dx > 0 ? city::kEdge : -city::kEdge) - camera->position.x) / dx);
        if (dz != 0) exit = std::min(exit, ((dz > 0 ? city::kEdge : -city::kEdge) - camera->position.z) / dz);
        EXPECT_GT(exit, 2000) << "frame " << f << ": the city's edge shows through thin fog";
    }
}

// The night's fog starts at the camera's target (north + 1,100) and ends
// behind the camera: the target must lie beyond that start, and the start not
// so near that nothing is dark.
TEST(CityScenes, TheNightCameraKeepsItsTargetLitAndTheForegroundDark) {
    SCENE3DS* scene = Scene("city2.3ds");
    for (int f = 0; f <= 925; f += 25) {
        Evaluate(scene, (float)f);
        const CAMERA& camera = scene->cameras[0];
        float start = camera.target.z + 1100, distance = Distance(camera.position, camera.target);
        EXPECT_LE(start, distance) << "frame " << f << ": the target is in the dark";
        EXPECT_GT(start, 0.6f * distance) << "frame " << f << ": little stays dark";
    }
}

// ---- frames as the effects draw them ----

struct SAMPLE {
    float r = 0, g = 0, b = 0;
};
SAMPLE Average(const RASTER& picture, int x0, int y0, int x1, int y1) {
    SAMPLE s;
    float n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = picture.At(x, y);
            s.r += p[0], s.g += p[1], s.b += p[2], n += 1;
        }
    s.r /= n, s.g /= n, s.b /= n;
    return s;
}

int CountWindows(const RASTER& picture) {
    int lit = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.At(x, y);
            lit += p[0] > 110 && p[0] > p[2] + 40;
        }
    return lit;
}

TEST(CityScenes, FramesAsTheEffectsDrawThem) {
    std::vector<STILLSHOT> shots;
    auto add = [&](const char* scene, const char* camera, float frame) {
        STILLSHOT shot;
        shot.scene = scene, shot.camera = camera, shot.frame = frame;
        shot.look = EffectLook(scene, camera);
        shots.push_back(shot);
    };
    add("city.3ds", "Camera01", 0);
    add("city.3ds", "Camera02", 1300);
    add("city.3ds", "Camera03", 80);
    add("city2.3ds", "Camera01", 450);
    std::vector<RASTER> pictures;
    std::string error;
    ASSERT_TRUE(RenderStills(Cities(), shots, &pictures, &error)) << error;

    SAMPLE sky = Average(pictures[0], 0, 0, 640, 40);  // the haze: the fog's colour
    EXPECT_NEAR(sky.r, 0.7 * 255, 4);
    EXPECT_NEAR(sky.b, 0.8 * 255, 4);
    SAMPLE city = Average(pictures[0], 0, 300, 640, 480);
    EXPECT_GT(city.r, city.b) << "dusk: warm walls below the violet haze";

    SAMPLE street = Average(pictures[1], 0, 240, 640, 480);  // tinted red by the effect
    EXPECT_GT(street.r, 1.3 * street.g);

    SAMPLE map = Average(pictures[2], 0, 0, 640, 480);
    EXPECT_GT(map.r, map.g);  // red, and no sky in a view straight down

    SAMPLE night = Average(pictures[3], 0, 0, 640, 60);
    EXPECT_LT(night.r + night.g + night.b, 60) << "a night sky";
    EXPECT_GT(CountWindows(pictures[3]), 1500) << "the lit windows of the skyline";
}
}  // namespace
