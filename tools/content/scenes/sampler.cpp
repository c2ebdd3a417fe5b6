// The vocabulary sampler, laid out along a street running north: the camera
// starts at its south end and circles the middle.
#include "tools/content/scenes/sampler.h"

#include "tools/content/geometry/implicit.h"
#include "tools/content/geometry/mapping.h"
#include "tools/content/geometry/paint.h"
#include "tools/content/geometry/primitives.h"
#include "tools/content/geometry/sweep.h"
#include "tools/content/geometry/terrain.h"
#include "tools/content/stage/scene_builder.h"
#include "tools/content/textures/patterns.h"

namespace {
void PaintTextures(CONTENTSET* set) {
    FACADESTYLE facade;
    AddJpegTexture(set, "SMFACL.JPG", Facade(facade));
    facade.light = 0.55f;
    facade.lightTint = Hex(0x9098C0);
    AddJpegTexture(set, "SMFACS.JPG", Facade(facade));
    METALSTYLE roof;
    roof.base = Hex(0x55504C);
    roof.panelsAcross = 4, roof.panelsUp = 4;
    AddJpegTexture(set, "SMROOF.JPG", Metal(roof));
    AddJpegTexture(set, "SMMETAL.JPG", Metal(METALSTYLE()));
    AddJpegTexture(set, "SMSKIN.JPG", Skin(SKINSTYLE()));
    AddJpegTexture(set, "SMSCALE.JPG", Scales(SCALESTYLE()));
    AddJpegTexture(set, "SMBRICK.JPG", Bricks(BRICKSTYLE()));
    AddJpegTexture(set, "SMWATER.JPG", Water(WATERSTYLE()));
    AddJpegTexture(set, "SMLAND.JPG", Terrain(TERRAINSTYLE()));
    TERRAINSTYLE rock;
    rock.low = Hex(0x5A5450), rock.middle = Hex(0x7A7068), rock.high = Hex(0x9A9088);
    rock.rock = 0.9f;
    AddTgaTexture(set, "SMROCK.TGA", Terrain(rock));
}

void AddMaterials(SCENEBUILDER* scene) {
    const char* names[][2] = {{"WALL_LIT", "SMFACL.JPG"}, {"WALL_SHADE", "SMFACS.JPG"},
                              {"ROOF", "SMROOF.JPG"},     {"METAL", "SMMETAL.JPG"},
                              {"SKIN", "SMSKIN.JPG"},     {"SCALES", "SMSCALE.JPG"},
                              {"BRICK", "SMBRICK.JPG"},   {"WATER", "SMWATER.JPG"},
                              {"LAND", "SMLAND.JPG"},     {"ROCK", "SMROCK.TGA"}};
    for (auto& m : names) scene->AddMaterial(m[0], m[1]);
}

MESH Street() {
    MESH m;
    // Ground with gentle hills that rise to mountains at the back.
    HEIGHTFUNCTION hills = Fade(RidgeHeight(9, 150, 60, 5), {0, 250}, {60, 30}, 120);
    size_t first = m.triangles.size();
    AddGrid(&m, {-300, -100, 0}, 600, 500, 60, 50, SURFACE("LAND", 40, 40),
            [&](float x, float y) { return y > 120 ? hills(x, y) : 0.0f; });
    PaintByHeight(&m, first, {{-100, "LAND"}, {25, "ROCK"}}, "ROCK", 0.75f);
    // A block lit from the south-west: lit walls, shaded walls, a roof.
    first = m.triangles.size();
    AddBox(&m, {-60, 20, 0}, {-20, 60, 64}, SURFACE("WALL_LIT", 32, 32), SURFACE("ROOF", 20, 20),
           BOX_OPEN_BOTTOM);
    PaintByFacing(&m, first, FACING{"ROOF", "ROOF", "WALL_LIT", "WALL_SHADE", {-1, -1, 0}});
    // Round things.
    AddCylinder(&m, {10, 10, 0}, 6, 6, 30, 16, SURFACE("METAL", 0, 15));
    AddCone(&m, {30, 10, 0}, 8, 20, 16, SURFACE("METAL"));
    AddSphere(&m, {10, 40, 12}, 12, 24, 12, SURFACE("SKIN"));
    AddTorus(&m, {40, 40, 8}, 10, 3, 32, 12, SURFACE("SCALES"));
    // A vase turned on a lathe, a low wall extruded along a bend.
    Lathe(&m, {{0, 0}, {5, 0}, {7, 4}, {4, 12}, {5, 16}, {0, 16}}, 24, SURFACE("BRICK", 12, 8),
          Translation({60, 10, 0}));
    Extrude(&m, {{-1, 0}, {1, 0}, {1, 3}, {-1, 3}}, true, {{-80, -20, 0}, {-40, -20, 0}, {-20, 0, 0}, {-20, 15, 0}},
            false, SURFACE("BRICK", 6, 6), {0, 0, 1}, true);
    // A pond: a flat water grid.
    AddGrid(&m, {20, 70, 0.3f}, 40, 30, 4, 3, SURFACE("WATER", 20, 20));
    return m;
}

// A blob of metaballs, spherically mapped.
MESH Blob() {
    MESH m;
    Polygonise(&m, Metaballs({{{0, 0, 8}, 5}, {{5, 0, 11}, 3.5f}, {{-3, 3, 6}, 3}}),
               {-10, -8, -2}, {12, 8, 18}, 0.8f, SURFACE("SKIN"));
    MapSpherical(&m, 0, {0, 0, 8});
    return m;
}

void AddMovers(SCENEBUILDER* scene) {
    // A sphere spinning three full turns over the scene, on its own pivot.
    MESH globe;
    AddSphere(&globe, {0, 0, 0}, 5, 16, 8, SURFACE("SCALES"));
    int spinner = scene->AddObject("GLOBE", globe);
    scene->Node(spinner).position = Still({-40, 90, 20});
    scene->Node(spinner).rotation = Spin(0, 299, {0, 0, 1}, 3);
    // A dummy driving round a loop, carrying a box turned about its pivot.
    int car = scene->AddDummy("CARRIER");
    scene->Node(car).position = PathTrack({{-50, -40, 0}, {50, -40, 0}, {50, -10, 0}, {-50, -10, 0}},
                                          0, 300, false, false, true);
    scene->Node(car).rotation = HeadingsAlong(scene->Node(car).position);
    MESH crate;
    AddBox(&crate, {-4, -2, 0}, {4, 2, 4}, SURFACE("METAL"));
    OBJECTPLACE onCar;
    onCar.parent = car;
    onCar.pivot = {4, 0, 0};
    int box = scene->AddObject("CRATE", crate, onCar);
    scene->Node(box).position = Still({4, 0, 0});
    // The blob, saved as a modelling package saves objects: world vertices and
    // a local frame; its node puts it where the frame says.
    OBJECTPLACE saved;
    saved.writeLocalFrame = true;
    saved.frame = Then(Rotation({0, 0, 1}, Radians(30)), Translation({-10, 80, 0}));
    int blob = scene->AddObject("BLOB", Blob(), saved);
    scene->Node(blob).position = Still({-10, 80, 0});
    scene->Node(blob).rotation = RotationTrack({{0, AxisAngle({0, 0, 1}, Radians(30))}});
}
}  // namespace

void BuildSampler(CONTENTSET* set) {
    PaintTextures(set);
    SCENEBUILDER scene("sampler.3ds");
    AddMaterials(&scene);
    scene.AddStatic("STREET", Street());
    AddMovers(&scene);
    CAMERATRACKS look = CameraMove({{{0, -150, 40}, {0, 30, 15}},
                                    {{120, -60, 60}, {0, 30, 15}},
                                    {{100, 120, 80}, {0, 40, 10}}},
                                   0, 299, 60);
    scene.AddCamera("Camera01", look);
    scene.AddCamera("Camera02", CameraMove({{{0, -60, 10}, {0, 40, 10}}}, 0, 0, 60));
    scene.AddOmniLight("Sun", {-500, -500, 800}, {1, 0.9f, 0.8f});
    scene.SetFrames(300);
    scene.AddTo(set);
}
