// What the vocabulary writes, as the engine reads and plays it: rotations turn
// the right-handed way in modelling axes after the reader's axis swap, pivots
// and local frames put objects where they were modelled, camera moves pass
// through their keys without jumps (except at cuts), morph targets are out of
// sight, and the scene builder refuses scenes with untextured faces.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/sysmain.h"
#include "render/render_list.h"
#include "render/update_scene.h"
#include "scene/scene.h"
#include "tests/scene/scene_fixture.h"
#include "tools/content/geometry/primitives.h"
#include "tools/content/stage/scene_builder.h"

namespace {
// Lets a SCENEPTR free its scene with FreeScene when it goes out of scope, including when an
// ASSERT returns early.
struct SCENEDELETER {
    void operator()(SCENE3DS* scene) const { FreeScene(scene); }
};
using SCENEPTR = std::unique_ptr<SCENE3DS, SCENEDELETER>;

// Switches to the null engine before loading, then prepares the scene for DEVICE_NULL. The caller
// owns the result.
SCENEPTR Load(const SCENEBUILDER& builder) {
    UseNullEngine();
    SCENE3DS* scene = LoadBytes(builder.Bytes());
    PrepareScene(scene, DEVICE_NULL);
    return SCENEPTR(scene);
}

// The render list is discarded. The tests only read what UpdateScene leaves in the scene: object
// matrices and camera positions for that frame.
void Evaluate(SCENE3DS* scene, float frame) {
    RENDERLIST list;
    UpdateScene(scene, frame, &list);
}

// A scene vector back in modelling axes.
VEC3 Modelling(const VECTOR& v) { return {v.x, v.z, v.y}; }

// Where an object's vertex is drawn, in modelling axes.
VEC3 Drawn(const OBJECT& object, uint32_t vertex) {
    // Applies the object's matrix to the vertex's base position, with column-major layout and
    // translation in m[12..14]. It then swaps y and z back into modelling axes.
    const VECTOR& p = object.vertices[vertex].basePosition;
    const float* m = object.matrix.m;
    VECTOR w = {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    return Modelling(w);
}

// The tolerance applies to each coordinate separately, not to the distance.
void ExpectNear(VEC3 a, VEC3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// One triangle whose corners are the three unit axes: the object's axes as drawn.
MESH Axes() {
    // Vertices 0, 1 and 2 sit on the unit x, y and z axes. With no position track the object stays
    // at the origin, so Drawn of vertex 0 or 1 is where the object's x or y axis points.
    MESH m;
    m.AddTriangle(m.AddVertex({1, 0, 0}), m.AddVertex({0, 1, 0}), m.AddVertex({0, 0, 1}), "M");
    return m;
}

// Every test scene carries material M with a texture. The builder refuses faces whose material is
// missing or untextured.
SCENEBUILDER WithMaterial() {
    SCENEBUILDER scene("test.3ds");
    scene.AddMaterial("M", "M.JPG");
    return scene;
}

// Three turns over 100 frames is three quarters of a turn at frame 25, which sends x to (0, -1,
// 0). Frame 50 is a turn and a half, which sends x to -x. A quarter turn about up takes x to y and
// y to -x: counter-clockwise seen from above.
TEST(EngineReading, RotationsTurnRightHandedInModellingAxes) {
    struct {
        const char* name;
        ROTATIONTRACK track;
        float frame;
        VEC3 x, y;  // where the object's x and y axes end up
    } cases[] = {
        {"a quarter turn about up", Spin(0, 100, {0, 0, 1}, 0.25f), 100, {0, 1, 0}, {-1, 0, 0}},
        {"three turns, three quarters of the first", Spin(0, 100, {0, 0, 1}, 3), 25, {0, -1, 0}, {1, 0, 0}},
        {"three turns, half way", Spin(0, 100, {0, 0, 1}, 3), 50, {-1, 0, 0}, {0, -1, 0}},
        {"clockwise", Spin(0, 100, {0, 0, 1}, -0.25f), 100, {0, -1, 0}, {1, 0, 0}},
        {"about east", Spin(0, 100, {1, 0, 0}, 0.25f), 100, {1, 0, 0}, {0, 0, 1}},
        {"heading then pitch", RotationTrack({{0, Orientation(Radians(90))}, {100, Orientation(Radians(90), Radians(90))}}),
         100, {0, 0, 1}, {-1, 0, 0}},
        {"a key after frame 0 still plays in step", RotationTrack({{40, Orientation(Radians(90))}}), 20,
         {0, 1, 0}, {-1, 0, 0}},
    };
    // Each case builds and loads its own scene, so no rotation carries over between cases.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SCENEBUILDER builder = WithMaterial();
        int node = builder.AddObject("AXES", Axes());
        builder.Node(node).rotation = c.track;
        SCENEPTR scene = Load(builder);
        Evaluate(scene.get(), c.frame);
        ExpectNear(Drawn(scene->objects[0], 0), c.x, 1e-4f);
        ExpectNear(Drawn(scene->objects[0], 1), c.y, 1e-4f);
    }
}

// The path runs north 100 and then west 100 over frames 0 to 200. Subtracting the object's
// translation from vertex 0 leaves the direction its x axis faces.
TEST(EngineReading, HeadingsFaceAlongThePath) {
    SCENEBUILDER builder = WithMaterial();
    int node = builder.AddObject("CAR", Axes());
    builder.Node(node).position = PathTrack({{0, 0, 0}, {0, 100, 0}, {-100, 100, 0}}, 0, 200, false, false);
    builder.Node(node).rotation = HeadingsAlong(builder.Node(node).position);
    SCENEPTR scene = Load(builder);
    Evaluate(scene.get(), 0);
    VEC3 origin = Modelling({scene->objects[0].matrix.m[12], scene->objects[0].matrix.m[13], scene->objects[0].matrix.m[14]});
    ExpectNear(Drawn(scene->objects[0], 0) - origin, {0, 1, 0}, 1e-4f);  // off north at first
    Evaluate(scene.get(), 200);
    origin = Modelling({scene->objects[0].matrix.m[12], scene->objects[0].matrix.m[13], scene->objects[0].matrix.m[14]});
    ExpectNear(Drawn(scene->objects[0], 0) - origin, {-1, 0, 0}, 1e-4f);  // west at the end
}

// An object saved with its frame and a pivot is drawn where it was modelled
// when its node carries that frame, and turns about its pivot.
TEST(EngineReading, LocalFramesAndPivotsPutObjectsWhereTheyWereModelled) {
    // The box spans (-2, -1, 0) to (6, 1, 3) and turns about (4, 0, 0). The frame turns 30 degrees
    // about up and then moves by (100, 50, 10).
    MESH box;
    AddBox(&box, {-2, -1, 0}, {6, 1, 3}, "M");
    const VEC3 pivot{4, 0, 0};
    const float heading = Radians(30);
    AFFINE frame = Then(Rotation({0, 0, 1}, heading), Translation({100, 50, 10}));
    // In both cases the node's position is the pivot carried through the frame, and its rotation
    // starts at the frame's heading. At frame 0 every sampled vertex must therefore land at its
    // modelled position carried through the frame.
    for (bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "with a local frame" : "in its own coordinates");
        SCENEBUILDER builder = WithMaterial();
        OBJECTPLACE place;
        place.pivot = pivot;
        place.writeLocalFrame = saved;
        place.frame = frame;
        int node = builder.AddObject("BOX", box, place);
        builder.Node(node).position = Still(frame.Point(pivot));
        builder.Node(node).rotation = RotationTrack({{0, AxisAngle({0, 0, 1}, heading)},
                                                     {100, AxisAngle({0, 0, 1}, heading + Radians(90))}});
        SCENEPTR scene = Load(builder);
        Evaluate(scene.get(), 0);
        const OBJECT& object = scene->objects[0];
        // Every fifth vertex is sampled.
        for (uint32_t v = 0; v < object.vertexCount; v += 5) ExpectNear(Drawn(object, v), frame.Point(box.vertices[v].position), 1e-3f);
        // A quarter turn later every vertex keeps its distance from the pivot.
        Evaluate(scene.get(), 100);
        // By frame 100 the rotation has added 90 degrees about up. The object reference still
        // points into the same scene, so it sees the new matrix.
        for (uint32_t v = 0; v < object.vertexCount; v += 5)
            EXPECT_NEAR(Length(Drawn(object, v) - frame.Point(pivot)), Length(box.vertices[v].position - pivot), 1e-3f);
    }
}

// Camera positions at every frame of a move, in modelling axes.
std::vector<VEC3> CameraPath(SCENE3DS* scene, int frames) {
    // Holds frames + 1 positions, so path[f] is the camera at frame f, inclusive of both ends.
    std::vector<VEC3> path;
    for (int f = 0; f <= frames; ++f) {
        Evaluate(scene, (float)f);
        path.push_back(Modelling(scene->cameras[0].position));
    }
    return path;
}

// Key 2 holds still and key 4 cuts. At each key's frame, taken from the position track, the camera
// must be at that key's eye.
TEST(EngineReading, CameraMovesPassTheirKeysAndJumpOnlyAtCuts) {
    CAMERAKEY hold{{400, 300, 60}, {400, 800, 20}};
    hold.hold = true;
    CAMERAKEY cut{{-500, -500, 200}, {0, 0, 0}};
    cut.cut = true;
    std::vector<CAMERAKEY> keys = {{{0, 0, 50}, {0, 500, 0}}, {{200, 100, 80}, {300, 600, 0}}, hold,
                                   {{600, 600, 40}, {700, 900, 0}}, cut, {{-400, -300, 150}, {0, 0, 0}}};
    CAMERATRACKS tracks = CameraMove(keys, 0, 600);
    SCENEBUILDER builder = WithMaterial();
    builder.AddCamera("Camera01", tracks);
    SCENEPTR scene = Load(builder);
    std::vector<VEC3> path = CameraPath(scene.get(), 600);
    for (size_t k = 0; k < keys.size(); ++k)
        ExpectNear(path[tracks.position.keys[k].frame], keys[k].eye, 1e-2f);
    // steps[f] is the move from frame f to f + 1. The mean leaves out the cut's jump and divides
    // over the remaining steps. Any other step above three times that mean counts as a jump.
    float total = 0;
    std::vector<float> steps;
    for (size_t f = 1; f < path.size(); ++f) {
        steps.push_back(Length(path[f] - path[f - 1]));
        total += steps.back();
    }
    size_t cutFrame = tracks.position.keys[4].frame;
    float jump = Length(keys[4].eye - keys[3].eye), mean = (total - jump) / (float)(steps.size() - 1);
    for (size_t f = 0; f < steps.size(); ++f) {
        // The step that arrives at the cut's frame is steps[cutFrame - 1]. It must equal the
        // straight distance between the eyes of keys 3 and 4.
        if (f + 1 == cutFrame) {
            EXPECT_NEAR(steps[f], jump, 1e-2f) << "the cut";
            continue;
        }
        EXPECT_LT(steps[f], 3 * mean) << "a jump at frame " << f;
    }
    // The steps into and out of the hold's frame must together stay under a tenth of the mean: the
    // camera comes to rest there.
    size_t holdFrame = tracks.position.keys[2].frame;
    EXPECT_LT(steps[holdFrame - 1] + steps[holdFrame], 0.1f * mean) << "moving through the hold";
}

// The morph target is the only object, so it is objects[0]. At frame 0 its first vertex must be
// drawn far below the ground. The frame count set on the builder must read back unchanged.
TEST(EngineReading, MorphTargetsAreOutOfSightAndFramesAsSet) {
    SCENEBUILDER builder = WithMaterial();
    builder.AddMorphTarget("SHAPE2", Axes());
    builder.SetFrames(300);
    SCENEPTR scene = Load(builder);
    Evaluate(scene.get(), 0);
    EXPECT_LT(Drawn(scene->objects[0], 0).z, -50000);
    EXPECT_EQ(scene->frameCount, 300);
}

TEST(EngineReading, StaticMeshesAreDrawnWhereModelledWithTheirMaterials) {
    SCENEBUILDER builder("test.3ds");
    builder.AddMaterial("WALL", "WALL.JPG");
    builder.AddMaterial("ROOF", "ROOF.TGA");
    MESH house;
    AddBox(&house, {0, 0, 0}, {10, 20, 30}, SURFACE("WALL"), SURFACE("ROOF"), BOX_OPEN_BOTTOM);
    builder.AddStatic("HOUSE", house);
    SCENEPTR scene = Load(builder);
    Evaluate(scene.get(), 0);
    const OBJECT& object = scene->objects[0];
    // An open-bottomed box has five sides of two triangles each, which gives 10 faces.
    ASSERT_EQ(object.faceCount, 10u);
    for (uint32_t f = 0; f < object.faceCount; ++f) {
        const FACE& face = object.faces[f];
        // Base positions are in scene axes, where y is modelling height. A face with all three
        // corners at y == 30 lies on the roof.
        bool roof = face.corner[0]->basePosition.y == 30 && face.corner[1]->basePosition.y == 30 &&
                    face.corner[2]->basePosition.y == 30;
        EXPECT_STREQ(face.material->textureMap, roof ? "ROOF.TGA" : "WALL.JPG");
    }
    // A static mesh is drawn exactly where it was modelled, so the tolerance is zero.
    ExpectNear(Drawn(object, 2), house.vertices[2].position, 0);
}

TEST(EngineReadingDeathTest, TheBuilderRefusesFacesWithoutATexture) {
    MESH box;
    AddBox(&box, {0, 0, 0}, {1, 1, 1}, "GLASS");
    // Each block must end the process with a message matching the pattern. The first three cover,
    // in turn: a material the scene lacks, an empty texture name, and a texture missing from the
    // set. The first two are checked when Bytes runs, the third when AddTo runs.
    EXPECT_DEATH(
        {
            SCENEBUILDER scene("bad.3ds");
            scene.AddStatic("BOX", box);
            scene.Bytes();
        },
        "uses material GLASS, which the scene does not have");
    EXPECT_DEATH(
        {
            SCENEBUILDER scene("bad.3ds");
            scene.AddMaterial("GLASS", "");
            scene.AddStatic("BOX", box);
            scene.Bytes();
        },
        "material GLASS has no texture");
    EXPECT_DEATH(
        {
            SCENEBUILDER scene("bad.3ds");
            scene.AddMaterial("GLASS", "GLASS.JPG");
            scene.AddStatic("BOX", box);
            CONTENTSET set;
            scene.AddTo(&set);
        },
        "texture GLASS.JPG of material GLASS is not in the set");
    // Two objects with the same name are refused when Bytes runs.
    EXPECT_DEATH(
        {
            SCENEBUILDER scene("bad.3ds");
            scene.AddMaterial("GLASS", "GLASS.JPG");
            scene.AddStatic("BOX", box);
            scene.AddStatic("BOX", box);
            scene.Bytes();
        },
        "two things named BOX");
}
}  // namespace
