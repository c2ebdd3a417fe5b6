// DrawScene as GL sees it: every glDrawArrays call is recorded with the texture
// it met, the polygon mode, the arrays and the vertex data, so that batches,
// their order and their splitting, the draw settings, culling and the state left
// behind can be checked call by call.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

#include "engine/camera.h"
#include "engine/glmain.h"
#include "render/draw_scene.h"
#include "render/render_list.h"
#include "render/update_scene.h"
#include "tests/render/draw_test_support.h"
#include "tests/support/headless_engine.h"

namespace {

// ---- batches -----------------------------------------------------------------------

// Consecutive faces of one material; "" leaves them to the default material.
struct RUN {
    const char* material;
    uint32_t faces;
};

// One mesh whose face i has corners i, i + 1 and i + 2 of a row of vertices at
// x = 0, 1, 2, ..., so that every drawn corner tells which face it came from.
W3DSSCENE Strip(const std::vector<RUN>& runs) {
    W3DSSCENE d;
    d.materials = {W3DSMATERIAL("Five", "five.tga"), W3DSMATERIAL("Shared", "five.tga"),
                   W3DSMATERIAL("None")};
    W3DSMESH mesh;
    mesh.name = "Strip";
    uint32_t face = 0;
    for (const RUN& run : runs) {
        W3DSGROUP* group = nullptr;
        for (W3DSGROUP& g : mesh.groups)
            if (g.material == run.material) group = &g;
        if (!group && *run.material) {
            mesh.groups.push_back({run.material, {}});
            group = &mesh.groups.back();
        }
        for (uint32_t i = 0; i < run.faces; ++i, ++face) {
            mesh.faces.push_back({(uint16_t)face, (uint16_t)(face + 1), (uint16_t)(face + 2)});
            if (group) group->faces.push_back((uint16_t)face);
        }
    }
    for (uint32_t v = 0; v < face + 2; ++v) {
        mesh.vertices.push_back({(float)v, 0, 0});
        mesh.mapping.push_back({v * 0.25f, 0.5f});
    }
    d.meshes = {mesh};
    return d;
}

// Faces [first, end) of one draw, in this order.
struct RANGE {
    uint32_t first, end;
};
struct EXPECTEDDRAW {
    bool fiveBound;  // else texture 0
    std::vector<RANGE> faces;
};
struct BatchCase {
    const char* what;
    std::vector<RUN> runs;
    std::vector<EXPECTEDDRAW> draws;
};

void ExpectDrawOfFaces(const DRAWCALL& call, const OBJECT& object, const std::vector<RANGE>& ranges) {
    std::vector<float> positions, mapping;
    for (const RANGE& range : ranges) {
        for (uint32_t i = range.first; i < range.end; ++i) {
            const FACE& face = object.faces[i];
            for (int c = 0; c < 3; ++c) {
                const VECTOR& p = face.corner[c]->position;
                positions.insert(positions.end(), {p.x, p.y, p.z});
                mapping.insert(mapping.end(), {face.mapping[c][0], face.mapping[c][1]});
            }
        }
    }
    EXPECT_EQ(call.mode, (GLenum)GL_TRIANGLES);
    EXPECT_EQ(call.first, 0);
    ASSERT_EQ(call.count, (GLsizei)(positions.size() / 3));
    EXPECT_TRUE(call.positions == positions) << "corner positions out of face order";
    EXPECT_TRUE(call.mapping == mapping) << "mapping pairs out of corner order";
}

TEST(DrawSceneBatches, FacesAreGroupedByTextureInFaceOrder) {
    const uint32_t kBatch = DRAW_BATCH_TRIANGLES;
    const BatchCase cases[] = {
        {"textures 5, -1, 5", {{"Five", 1}, {"None", 1}, {"Five", 1}},
         {{true, {{0, 1}, {2, 3}}}, {false, {{1, 2}}}}},
        // Grouped by texture, not material: the default material's 0 and the
        // -1 of "None" are two batches although both bind texture 0.
        {"two materials of one texture, the default material and none",
         {{"Five", 1}, {"Shared", 1}, {"", 1}, {"None", 1}, {"Shared", 1}},
         {{true, {{0, 2}, {4, 5}}}, {false, {{2, 3}}}, {false, {{3, 4}}}}},
        {"more faces of one texture than a batch holds", {{"Five", 2 * kBatch + 1}},
         {{true, {{0, kBatch}}}, {true, {{kBatch, 2 * kBatch}}}, {true, {{2 * kBatch, 2 * kBatch + 1}}}}},
        {"a split batch keeps its order around another texture",
         {{"Five", kBatch / 2}, {"None", 1}, {"Five", kBatch / 2 + 1}},
         {{true, {{0, kBatch / 2}, {kBatch / 2 + 1, kBatch + 1}}},
          {true, {{kBatch + 1, kBatch + 2}}},
          {false, {{kBatch / 2, kBatch / 2 + 1}}}}},
    };
    ResetFrame();
    const GLuint five = SolidTexture({255, 0, 0});
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCENE3DS* scene = LoadForDrawing(Strip(c.runs));
        scene->materials[1].texture = scene->materials[2].texture = (int32_t)five;
        ASSERT_EQ(scene->materials[3].texture, -1);
        RENDERLIST list;
        UpdateScene(scene, 0, &list);
        DRAWRECORDER recorder;
        DrawScene(nullptr, &list, scene);
        ASSERT_EQ(recorder.Calls().size(), c.draws.size());
        for (size_t i = 0; i < c.draws.size(); ++i) {
            SCOPED_TRACE("draw " + std::to_string(i));
            const DRAWCALL& call = recorder.Calls()[i];
            EXPECT_EQ(call.texture, c.draws[i].fiveBound ? (GLint)five : 0);
            ExpectDrawOfFaces(call, scene->objects[0], c.draws[i].faces);
        }
        // The last batch's texture stays bound.
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, recorder.Calls().back().texture);
        FreeScene(scene);
    }
}

// ---- draw settings and the state left behind ----------------------------------------

struct WireCase {
    const char* what;
    bool wire;
    GLint before, during;
};

TEST(DrawSceneState, WireFlagDrawsLinesAndThePolygonModeIsRestored) {
    const WireCase cases[] = {
        {"wire flag set", true, GL_FILL, GL_LINE},
        {"wire flag clear under an effect's line mode", false, GL_LINE, GL_FILL},
    };
    SCENE3DS* scene = LoadForDrawing(Strip({{"", 2}}));
    for (const WireCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFrame();
        glPolygonMode(GL_FRONT_AND_BACK, c.before);
        scene->drawSettings.wire = c.wire;
        RENDERLIST list;
        UpdateScene(scene, 0, &list);
        DRAWRECORDER recorder;
        DrawScene(nullptr, &list, scene);
        ASSERT_EQ(recorder.Calls().size(), 1u);
        EXPECT_EQ(recorder.Calls()[0].polygonMode[0], c.during);
        EXPECT_EQ(recorder.Calls()[0].polygonMode[1], c.during);
        GLint after[2];
        glGetIntegerv(GL_POLYGON_MODE, after);
        EXPECT_EQ(after[0], c.before);
        EXPECT_EQ(after[1], c.before);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    FreeScene(scene);
}

TEST(DrawSceneState, BlendColourArraysAndMatrixModeAfterDrawing) {
    SCENE3DS* scene = LoadForDrawing(Strip({{"", 1}}));
    ResetFrame();
    glEnable(GL_BLEND);  // left on by an effect
    struct Step {
        bool blend;
        float colour[4];
    };
    for (const Step& step : {Step{false, {1, 0.5f, 0.25f, 1}}, Step{true, {0.2f, 0.4f, 0.6f, 0.8f}},
                             Step{false, {1, 1, 1, 0.5f}}}) {
        SCOPED_TRACE(step.blend ? "blend flag set" : "blend flag clear");
        scene->drawSettings.blend = step.blend;
        memcpy(scene->drawSettings.colour, step.colour, sizeof step.colour);
        glMatrixMode(GL_PROJECTION);
        RENDERLIST list;
        UpdateScene(scene, 0, &list);
        DRAWRECORDER recorder;
        DrawScene(nullptr, &list, scene);
        ASSERT_EQ(recorder.Calls().size(), 1u);
        EXPECT_TRUE(recorder.Calls()[0].vertexArray);
        EXPECT_TRUE(recorder.Calls()[0].textureArray);
        EXPECT_EQ((bool)glIsEnabled(GL_BLEND), step.blend);
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(colour[i], step.colour[i]) << "channel " << i;
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
    }
    glDisable(GL_BLEND);
    FreeScene(scene);
}

// ---- culling ---------------------------------------------------------------------

struct PLACED {
    const char* name;
    float x, z;  // scene axes; the file's x and y
    bool drawn;  // seen from the origin along +z, near 4, far 38000
};

// Each object is a triangle whose box reaches (2, 1, 0): squared radius 5,
// which the culling test takes as the radius.
const PLACED kPlaced[] = {
    {"Ahead", 0, 50, true},
    {"Behind", 0, -50, false},
    {"AtTheEye", 0, 0, true},            // 0 + 5 reaches the near distance 4
    {"BeforeNear", 0, -1.5f, false},     // -1.5 + 5 falls short of it
    {"BeyondFar", 0, 38010, false},      // 38010 - 5 lies past 38000
    {"ReachingFar", 0, 38003, true},     // 38003 - 5 does not
    {"Aside", 200, 50, false},
};

W3DSSCENE PlacedObjects(bool withCamera) {
    W3DSSCENE d;
    for (const PLACED& p : kPlaced) {
        W3DSMESH mesh;
        mesh.name = p.name;
        mesh.vertices = {{0, 0, 0}, {2, 0, 0}, {0, 0, 1}};
        mesh.faces = {{0, 1, 2}};
        d.meshes.push_back(mesh);
        W3DSNODE node;
        node.name = p.name;
        node.position.keys = {W3DSVECTORKEY(0, p.x, p.z, 0)};
        d.nodes.push_back(node);
    }
    if (withCamera) {
        W3DSCAMERA camera;
        camera.name = "Origin";
        camera.target[0] = 0, camera.target[1] = 1, camera.target[2] = 0;
        camera.lens = 90;
        d.cameras = {camera};
    }
    return d;
}

// The objects a recording drew, told apart by the translation of the
// modelview matrix each was drawn with.
std::set<std::pair<float, float>> DrawnPlaces(const DRAWRECORDER& recorder) {
    std::set<std::pair<float, float>> places;
    for (const DRAWCALL& call : recorder.Calls()) places.insert({call.modelview[12], call.modelview[14]});
    return places;
}

TEST(DrawSceneCulling, ObjectsOutsideTheViewVolumeAreSkippedByTheirSquaredRadius) {
    SCENE3DS* scene = LoadForDrawing(PlacedObjects(true));
    ResetFrame();
    RENDERLIST list;
    UpdateScene(scene, 0, &list);
    DRAWRECORDER recorder;
    DrawScene(&scene->cameras[0], &list, scene);
    std::set<std::pair<float, float>> expected;
    for (const PLACED& p : kPlaced)
        if (p.drawn) expected.insert({p.x, p.z});
    EXPECT_EQ(DrawnPlaces(recorder), expected);
    EXPECT_FLOAT_EQ(HeadlessEngine()->m_Camera->nearDistance, DRAW_NEAR_DISTANCE);
    FreeScene(scene);
}

TEST(DrawSceneCulling, WithoutACameraEveryObjectIsDrawnWithItsOwnMatrix) {
    SCENE3DS* scene = LoadForDrawing(PlacedObjects(false));
    ResetFrame();
    glMatrixMode(GL_PROJECTION);
    glOrtho(-1, 1, -2, 2, -3, 3);
    GLfloat projection[16], after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    RENDERLIST list;
    UpdateScene(scene, 0, &list);
    DRAWRECORDER recorder;
    DrawScene(nullptr, &list, scene);
    ASSERT_EQ(recorder.Calls().size(), scene->objectCount);
    for (uint32_t i = 0; i < scene->objectCount; ++i) {
        SCOPED_TRACE(scene->objects[i].name);
        for (int e = 0; e < 16; ++e)
            EXPECT_FLOAT_EQ(recorder.Calls()[i].modelview[e], scene->objects[i].matrix.m[e]);
    }
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    EXPECT_EQ(memcmp(projection, after, sizeof after), 0) << "the projection in effect is kept";
    FreeScene(scene);
}

TEST(DrawSceneCulling, AListWhoseFirstEntryIsEmptyDrawsNothing) {
    SCENE3DS* scene = LoadForDrawing(PlacedObjects(true));
    ResetFrame();
    RENDERLIST list;  // never filled: 100 empty entries
    DRAWRECORDER recorder;
    DrawScene(&scene->cameras[0], &list, scene);
    EXPECT_TRUE(recorder.Calls().empty());
    // The modelview matrix holds the view matrix SetCamera loaded.
    GLfloat modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    EXPECT_EQ(memcmp(modelview, HeadlessEngine()->m_Camera->view, sizeof modelview), 0);
    FreeScene(scene);
}

}  // namespace
