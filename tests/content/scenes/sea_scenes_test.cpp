// The ships', the underwater and the dawn scenes and their two pictures, read
// back the way the demo reads them: each scene loads with the cameras and the
// frames its effect plays and every texture it names; every morphing object
// agrees with its targets and every frame evaluates; nothing is built with a
// broken vertex; the sea is one object of one texture past the drawing's
// batch size and its waves move; the ships sail away from the camera; under
// water, where the light at the eye lights an object only if its one normal
// faces it, every object does; frames drawn with the effects' looks leave no hole to the black
// clear colour; a second build gives the same bytes; the pictures decode at
// full-window size, the skull black round its edges (it is added over the fish).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/sysmain.h"
#include "image/image.h"
#include "render/render_list.h"
#include "render/update_scene.h"
#include "scene/scene.h"
#include "tests/image/image_fixtures.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/fatal_catcher.h"
#include "tools/content/content_set.h"
#include "tools/content/scenes/final.h"
#include "tools/content/scenes/korabli.h"
#include "tools/content/scenes/looks.h"
#include "tools/content/scenes/ribka.h"
#include "tools/content/scenes/sea_pictures.h"
#include "tools/content/still/still.h"

namespace {
struct SCENEDELETER {
    void operator()(SCENE3DS* scene) const { FreeScene(scene); }
};
using SCENEPTR = std::unique_ptr<SCENE3DS, SCENEDELETER>;

const CONTENTSET& Content() {
    static CONTENTSET* set = [] {
        CONTENTSET* made = new CONTENTSET;
        BuildKorabli(made);
        BuildRibka(made);
        BuildFinal(made);
        BuildSeaPictures(made);
        return made;
    }();
    return *set;
}

SCENEPTR Load(const char* name) {
    UseNullEngine();
    const std::vector<uint8_t>* bytes = Content().Find(name);
    if (!bytes) return nullptr;
    SCENE3DS* scene = LoadBytes(*bytes);
    PrepareScene(scene, DEVICE_NULL);
    return SCENEPTR(scene);
}

void Evaluate(SCENE3DS* scene, float frame) {
    RENDERLIST list;
    UpdateScene(scene, frame, &list);
}

// The frames each effect plays: seconds on screen times frames a millisecond.
const struct SCENECASE {
    const char* name;
    int framesPlayed;
    const char* cameras[2];
} kScenes[] = {
    {"korabli.3ds", 1960, {"Camera01", "Camera02"}},  // 169 to 218 s at 0.04
    {"ribka.3ds", 240, {"Camera01", nullptr}},        // 220 to 232 s at 0.02
    {"final.3ds", 476, {"Camera01", nullptr}},        // 232.1 to 244 s at 0.04
};

TEST(SeaScenes, LoadWithTheirCamerasFramesAndTextures) {
    for (const SCENECASE& c : kScenes) {
        SCOPED_TRACE(c.name);
        SCENEPTR scene = Load(c.name);
        ASSERT_TRUE(scene);
        ASSERT_GE(scene->cameraCount, 1u);
        EXPECT_STREQ(scene->cameras[0].name, c.cameras[0]);
        for (const char* camera : c.cameras) {
            if (!camera) continue;
            EXPECT_TRUE(FindCamera(scene.get(), camera)) << camera;
        }
        EXPECT_GE(scene->frameCount, c.framesPlayed);
        for (uint32_t m = 1; m < scene->materialCount; ++m) {
            const MATERIAL& material = scene->materials[m];
            ASSERT_NE(material.textureMap, nullptr) << material.name;
            EXPECT_TRUE(Content().Has(material.textureMap)) << material.textureMap;
        }
        for (uint32_t f = 0; f < scene->faceCount; ++f) ASSERT_NE(scene->faces[f].material, nullptr);
    }
}

TEST(SeaScenes, EveryVertexIsANumber) {
    // A hull once came out with its starboard deck edge at NaN (a sine of
    // pi a hair below zero raised to a power), and those faces vanished.
    for (const SCENECASE& c : kScenes) {
        SCOPED_TRACE(c.name);
        SCENEPTR scene = Load(c.name);
        ASSERT_TRUE(scene);
        for (uint32_t v = 0; v < scene->vertexCount; ++v) {
            const VECTOR& p = scene->vertices[v].position;
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "vertex " << v;
        }
        for (uint32_t f = 0; f < scene->faceCount; ++f)
            for (const auto& uv : scene->faces[f].mapping)
                ASSERT_TRUE(std::isfinite(uv[0]) && std::isfinite(uv[1])) << "face " << f;
    }
}

TEST(SeaScenes, MorphsMatchTheirTargetsAndEveryPlayedFrameEvaluates) {
    CatchFatalErrors();
    const struct {
        const char* scene;
        const char* object;
        const char* targets[4];
    } cases[] = {
        {"korabli.3ds", "SEA", {"SEAW2", "SEAW3", "SEAW4", nullptr}},
        {"korabli.3ds", "FLAG1", {"FLAGW1", "FLAGW2", "FLAGW3", "FLAGW4"}},
        {"korabli.3ds", "GULL1", {"GULLUP", "GULLDN", nullptr, nullptr}},
        {"ribka.3ds", "FISH01", {"FISHL", "FISHR", nullptr, nullptr}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.object);
        SCENEPTR scene = Load(c.scene);
        ASSERT_TRUE(scene);
        OBJECT* object = FindObject(scene.get(), c.object);
        ASSERT_TRUE(object);
        EXPECT_NE(object->morphTrack, nullptr);
        for (const char* target : c.targets) {
            if (!target) continue;
            OBJECT* shape = FindObject(scene.get(), target);
            ASSERT_TRUE(shape) << target;
            EXPECT_EQ(shape->vertexCount, object->vertexCount) << target;
        }
    }
    for (const SCENECASE& c : kScenes) {
        SCOPED_TRACE(c.name);
        SCENEPTR scene = Load(c.name);
        EXPECT_NO_THROW({
            for (float frame = 0; frame < (float)c.framesPlayed; frame += 7.3f) Evaluate(scene.get(), frame);
        });
    }
}

TEST(SeaScenes, TheSeaIsOneObjectOfOneTexturePastABatchAndItsWavesRun) {
    SCENEPTR scene = Load("korabli.3ds");
    ASSERT_TRUE(scene);
    OBJECT* sea = FindObject(scene.get(), "SEA");
    ASSERT_TRUE(sea);
    EXPECT_GT(sea->faceCount, 15000u) << "the drawing splits objects into batches of 15,000";
    for (uint32_t f = 1; f < sea->faceCount; ++f)
        ASSERT_EQ(sea->faces[f].material, sea->faces[0].material);
    // A point near the camera rises and falls through the wave cycle, and the
    // cycle closes: frame 0 and one cycle later are the same shape.
    const uint32_t probe = sea->vertexCount / 8;
    float lowest = 1e9f, highest = -1e9f;
    for (float frame = 0; frame <= 200; frame += 10) {
        Evaluate(scene.get(), frame);
        float height = sea->vertices[probe].position.y;  // scene y: up
        lowest = std::fmin(lowest, height), highest = std::fmax(highest, height);
    }
    EXPECT_GT(highest - lowest, 0.5f);
    Evaluate(scene.get(), 0);
    float start = sea->vertices[probe].position.y;
    Evaluate(scene.get(), 200);
    EXPECT_NEAR(sea->vertices[probe].position.y, start, 1e-3f);
}

TEST(SeaScenes, TheShipsSailAwayFromTheCamera) {
    SCENEPTR scene = Load("korabli.3ds");
    ASSERT_TRUE(scene);
    CAMERA* camera = FindCamera(scene.get(), "Camera01");
    ASSERT_TRUE(camera);
    auto distance = [&](const char* ship) {
        OBJECT* hull = FindObject(scene.get(), ship);
        const float* m = hull->matrix.m;
        return std::hypot(m[12] - camera->position.x, m[14] - camera->position.z);
    };
    for (const char* ship : {"HULL1", "HULL2", "HULL3"}) {
        SCOPED_TRACE(ship);
        ASSERT_TRUE(FindObject(scene.get(), ship));
        Evaluate(scene.get(), 0);
        float near = distance(ship);
        Evaluate(scene.get(), 1950);
        float far = distance(ship);
        EXPECT_LT(near, 500);
        EXPECT_GT(far, near + 300);
        EXPECT_GT(FindObject(scene.get(), ship)->matrix.m[14], camera->position.z) << "ahead, not behind";
    }
}

TEST(SeaScenes, UnderWaterEveryDrawnObjectFacesTheLight) {
    // With lighting on and no normals sent, OpenGL lights a whole object by
    // the one current normal (0, 0, 1) turned by the object's matrix, and
    // light 1 sits at the eye: an object whose normal looks away from the
    // camera gets only the violet ambient.
    SCENEPTR scene = Load("ribka.3ds");
    ASSERT_TRUE(scene);
    CAMERA* camera = &scene->cameras[0];
    for (float frame : {0.0f, 120.0f, 239.0f}) {
        Evaluate(scene.get(), frame);
        for (uint32_t o = 0; o < scene->objectCount; ++o) {
            const OBJECT& object = scene->objects[o];
            const float* m = object.matrix.m;
            if (m[13] < -1000) continue;  // a morph target, out of sight
            SCOPED_TRACE(object.name);
            float normal[3] = {m[8], m[9], m[10]};
            float toEye[3] = {camera->position.x - m[12], camera->position.y - m[13], camera->position.z - m[14]};
            float dot = 0, normalLength = 0, eyeLength = 0;
            for (int i = 0; i < 3; ++i) {
                dot += normal[i] * toEye[i];
                normalLength += normal[i] * normal[i], eyeLength += toEye[i] * toEye[i];
            }
            EXPECT_GT(dot / std::sqrt(normalLength * eyeLength), 0.5f) << "frame " << frame;
        }
    }
}

TEST(SeaScenes, DrawnWithTheirLooksTheyLeaveNoHoleToTheBlack) {
    // The ships' and the dawn's frames are cleared to black: the sky and the
    // sea must cover every pixel.
    const struct {
        const char* scene;
        float frame;
    } cases[] = {{"korabli.3ds", 0}, {"korabli.3ds", 1000}, {"korabli.3ds", 1950},
                 {"final.3ds", 0}, {"final.3ds", 475}};
    std::vector<STILLSHOT> shots;
    for (const auto& c : cases) {
        STILLSHOT shot;
        shot.scene = c.scene, shot.frame = c.frame;
        shot.look = EffectLook(c.scene, "");
        shots.push_back(shot);
    }
    std::vector<RASTER> pictures;
    std::string error;
    ASSERT_TRUE(RenderStills(Content(), shots, &pictures, &error)) << error;
    for (size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].scene) + " frame " + std::to_string((int)cases[i].frame));
        int black = 0;
        for (int y = 0; y < pictures[i].height; ++y)
            for (int x = 0; x < pictures[i].width; ++x) {
                const uint8_t* p = pictures[i].At(x, y);
                black += p[0] + p[1] + p[2] < 6;
            }
        EXPECT_LT(black, 20);
    }
}

TEST(SeaScenes, ComeOutTheSameTwice) {
    // Fixed seeds and our own noise: a second build gives the same bytes.
    CONTENTSET again;
    BuildKorabli(&again);
    BuildRibka(&again);
    BuildFinal(&again);
    for (const CONTENTMEMBER& member : again.Members()) {
        SCOPED_TRACE(member.name);
        const std::vector<uint8_t>* first = Content().Find(member.name);
        ASSERT_TRUE(first);
        EXPECT_TRUE(*first == member.bytes);
    }
}

TEST(SeaScenes, PicturesDecodeAtFullWindowSize) {
    const struct {
        const char* name;
        bool blackRim;  // drawn additively: black where the scene should show
    } cases[] = {{"fisher.jpg", false}, {"skull.jpg", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t>* member = Content().Find(c.name);
        ASSERT_TRUE(member);
        std::vector<uint8_t> bytes = *member;
        FILEBUFFER view = ViewOf(bytes);
        ASSERT_EQ(g_ImageLoader.DetectFormat(&view), IMAGE_FORMAT_JPEG);
        std::unique_ptr<IMAGE> image(IMAGE::LoadJPG(&view, c.name));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->m_Width, 640);
        EXPECT_EQ(image->m_Height, 480);
        auto luma = [&](int x, int y) {
            PIXEL p = PixelOf(*image, x, y);
            return (299 * p.r + 587 * p.g + 114 * p.b) / 1000;
        };
        int brightest = 0;
        for (int y = 80; y < 320; y += 4)
            for (int x = 213; x < 426; x += 4) brightest = std::max(brightest, luma(x, y));
        EXPECT_GT(brightest, 90) << "something lit in the middle";
        if (c.blackRim) {
            int rim = 0;
            for (int x = 0; x < 640; x += 8) rim = std::max({rim, luma(x, 2), luma(x, 477)});
            for (int y = 0; y < 480; y += 8) rim = std::max({rim, luma(2, y), luma(637, y)});
            EXPECT_LT(rim, 12) << "the edges add nothing over the fish";
        }
    }
}
}  // namespace
