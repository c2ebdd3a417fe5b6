// The man's and the head's scenes and their story pictures, read back the way
// the demo reads them: each scene loads with its first camera, the frames its
// effect plays and every texture it names; the figure's parts follow their
// joints from standing to lying on the roof; the head's morphing objects and
// their targets agree in vertex count and really change shape; the pictures
// decode at full-window size, the additive one black where it shows nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "image/image.h"
#include "engine/sysmain.h"
#include "render/render_list.h"
#include "render/update_scene.h"
#include "scene/scene.h"
#include "tests/image/image_fixtures.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/fatal_catcher.h"
#include "tools/content/content_set.h"
#include "tools/content/scenes/head.h"
#include "tools/content/scenes/man.h"
#include "tools/content/scenes/story_pictures.h"

namespace {
struct SCENEDELETER {
    void operator()(SCENE3DS* scene) const { FreeScene(scene); }
};
using SCENEPTR = std::unique_ptr<SCENE3DS, SCENEDELETER>;

const CONTENTSET& Content() {
    static CONTENTSET* set = [] {
        CONTENTSET* made = new CONTENTSET;
        BuildMan(made);
        BuildHead(made);
        BuildStoryPictures(made);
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

// The middle of an object as drawn, in modelling axes (x east, y north, z up).
struct POINT3 {
    float x, y, z;
};
POINT3 DrawnCentre(const OBJECT& object) {
    double sum[3] = {0, 0, 0};
    const float* m = object.matrix.m;
    for (uint32_t i = 0; i < object.vertexCount; ++i) {
        const VECTOR& p = object.vertices[i].position;
        sum[0] += m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        sum[1] += m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        sum[2] += m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    }
    double n = object.vertexCount > 0 ? object.vertexCount : 1;
    return {(float)(sum[0] / n), (float)(sum[2] / n), (float)(sum[1] / n)};
}

TEST(ManAndHeadScenes, LoadWithTheirCamerasFramesAndTextures) {
    // The man's effect plays frames 0 to 156 at 0.033 a millisecond, then
    // 0.016 until 112.1 s: about 250; the head's 145 to 168.9 s at 0.033.
    const struct {
        const char* name;
        int framesPlayed;
        int cameras;
    } cases[] = {{"man.3ds", 251, 2}, {"head.3ds", 789, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SCENEPTR scene = Load(c.name);
        ASSERT_TRUE(scene);
        ASSERT_GE(scene->cameraCount, (uint32_t)c.cameras);
        EXPECT_STREQ(scene->cameras[0].name, "Camera01");
        EXPECT_GE(scene->frameCount, c.framesPlayed);
        for (uint32_t m = 1; m < scene->materialCount; ++m) {
            const MATERIAL& material = scene->materials[m];
            ASSERT_NE(material.textureMap, nullptr) << material.name;
            EXPECT_TRUE(Content().Has(material.textureMap)) << material.textureMap;
        }
        for (uint32_t f = 0; f < scene->faceCount; f += 97) EXPECT_NE(scene->faces[f].material, nullptr);
    }
}

TEST(ManAndHeadScenes, TheManStandsThenLiesOnTheRoof) {
    SCENEPTR scene = Load("man.3ds");
    ASSERT_TRUE(scene);
    OBJECT* head = FindObject(scene.get(), "MAN_HEAD");
    OBJECT* foot = FindObject(scene.get(), "MAN_FOOT_L");
    OBJECT* hand = FindObject(scene.get(), "MAN_HAND_R");
    ASSERT_TRUE(head && foot && hand);
    const struct {
        float frame;
        float headLow, headHigh;  // the head's height over the roof
        float footHigh;
    } cases[] = {
        {0, 30, 37, 3},                          // standing at the parapet
        {(float)kManBlastFrame + 24, 8, 40, 30}, // thrown, off his feet
        {(float)kManFrames - 1, 0.5f, 6, 14},    // lying on his back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        Evaluate(scene.get(), c.frame);
        POINT3 h = DrawnCentre(*head), f = DrawnCentre(*foot), w = DrawnCentre(*hand);
        EXPECT_GT(h.z, c.headLow);
        EXPECT_LT(h.z, c.headHigh);
        EXPECT_LT(f.z, c.footHigh);
        EXPECT_GT(f.z, -0.5f) << "the foot stays above the roof";
        EXPECT_LT(std::fabs(w.x), 40) << "the hand stays with the body";
    }
    // Thrown backwards: away from the parapet, towards the south.
    Evaluate(scene.get(), 0);
    float standing = DrawnCentre(*head).y;
    Evaluate(scene.get(), (float)kManFrames - 1);
    EXPECT_LT(DrawnCentre(*head).y, standing - 25);
}

TEST(ManAndHeadScenes, MorphTargetsMatchAndTheFaceMoves) {
    CatchFatalErrors();
    SCENEPTR scene = Load("head.3ds");
    ASSERT_TRUE(scene);
    const struct {
        const char* object;
        const char* targets[4];
    } cases[] = {
        {"HEAD", {"MOUTH_REST", "MOUTH_AH", "MOUTH_OO", "MOUTH_EE"}},
        {"LID_L", {"LIDOPEN_L", "LIDHALF_L", "LIDSHUT_L", nullptr}},
        {"LID_R", {"LIDOPEN_R", "LIDHALF_R", "LIDSHUT_R", nullptr}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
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
    // Every frame the effect plays evaluates without a morph error.
    EXPECT_NO_THROW({
        for (float frame = 0; frame < (float)kHeadFrames; frame += 3.7f) Evaluate(scene.get(), frame);
    });
    // Shut at the start, open once awake; the mouth opens while it speaks.
    OBJECT* lid = FindObject(scene.get(), "LID_L");
    Evaluate(scene.get(), 0);
    float shutEdge = lid->vertices[lid->vertexCount - 1].position.y;  // scene y: up
    Evaluate(scene.get(), 120);
    float openEdge = lid->vertices[lid->vertexCount - 1].position.y;
    EXPECT_GT(openEdge - shutEdge, 0.8f) << "the lid's edge rises as the eye opens";
    OBJECT* face = FindObject(scene.get(), "HEAD");
    OBJECT* rest = FindObject(scene.get(), "MOUTH_REST");
    float widest = 0;
    for (float frame = 90; frame < 310; frame += 1) {
        Evaluate(scene.get(), frame);
        for (uint32_t i = 0; i < face->vertexCount; i += 5)
            widest = std::fmax(widest, std::fabs(face->vertices[i].position.y - rest->vertices[i].basePosition.y));
    }
    EXPECT_GT(widest, 0.8f) << "the jaw drops while it speaks";
}

TEST(ManAndHeadScenes, StoryPicturesDecodeAtFullWindowSize) {
    const char* names[] = {"man_wat.jpg", "head_2.jpg", "man_kil.jpg", "head_re.jpg", "head_os.jpg"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t>* member = Content().Find(name);
        ASSERT_TRUE(member);
        std::vector<uint8_t> bytes = *member;
        FILEBUFFER view = ViewOf(bytes);
        ASSERT_EQ(g_ImageLoader.DetectFormat(&view), IMAGE_FORMAT_JPEG);
        std::unique_ptr<IMAGE> image(IMAGE::LoadJPG(&view, name));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->m_Width, 640);
        EXPECT_EQ(image->m_Height, 480);
        // Not a blank frame: something lit in the middle third.
        int brightest = 0;
        for (int y = 160; y < 320; y += 4)
            for (int x = 213; x < 426; x += 4) {
                PIXEL p = PixelOf(*image, x, y);
                brightest = std::max(brightest, (299 * p.r + 587 * p.g + 114 * p.b) / 1000);
            }
        EXPECT_GT(brightest, 90);
        if (strcmp(name, "man_kil.jpg") == 0) {
            // Drawn additively over the scene: its corners add nothing.
            for (int corner = 0; corner < 4; ++corner) {
                PIXEL p = PixelOf(*image, corner & 1 ? 630 : 8, corner & 2 ? 470 : 8);
                EXPECT_LT(std::max({p.r, p.g, p.b}), 12) << "corner " << corner;
            }
        }
    }
}
}  // namespace
