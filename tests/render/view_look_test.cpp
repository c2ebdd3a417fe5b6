// quillon-view's two looks, read back from its shots: the shaded look lights
// untextured models with a headlight and their materials' colours and places
// objects as modelled; the engine look is the demo's flat picture, stretch and
// all. Also: a shot on standard output, wire frame, and stand-in pictures for
// missing textures.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/render/view_run.h"
#include "tests/scene/material_colours_fixture.h"
#include "tools/view/view.h"

namespace {

// A sphere of the radius about the origin (file axes), in rings and segments.
W3DSMESH Sphere(const std::string& name, float radius, const std::string& material) {
    const int rings = 24, segments = 32;
    const float pi = 3.14159265f;
    W3DSMESH sphere;
    sphere.name = name;
    for (int r = 0; r <= rings; ++r) {
        float polar = pi * r / rings;
        for (int s = 0; s < segments; ++s) {
            float around = 2 * pi * s / segments;
            sphere.vertices.push_back({radius * std::sin(polar) * std::cos(around),
                                       radius * std::sin(polar) * std::sin(around), radius * std::cos(polar)});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint16_t a = (uint16_t)(r * segments + s), b = (uint16_t)(r * segments + (s + 1) % segments);
            uint16_t c = (uint16_t)(a + segments), d = (uint16_t)(b + segments);
            sphere.faces.push_back({a, c, b});
            sphere.faces.push_back({b, c, d});
        }
    if (!material.empty()) {
        W3DSGROUP group{material, {}};
        for (size_t i = 0; i < sphere.faces.size(); ++i) group.faces.push_back((uint16_t)i);
        sphere.groups = {group};
    }
    return sphere;
}

int Brightness(const PIXEL& p) { return p.r + p.g + p.b; }

// A sphere of radius 40 seen from 100 away: about 140 pixels across its middle.
std::string SphereScene(const std::string& folder, const std::string& material,
                        const std::vector<uint8_t>& colours = {}) {
    W3DSSCENE d;
    if (!material.empty()) d.materials = {{material}};
    d.meshes = {Sphere("Ball", 40, material)};
    d.cameras = {FrontCamera("Front")};
    std::vector<uint8_t> bytes = Write3DS(d);
    if (!colours.empty()) bytes = AddToMaterialBlocks(bytes, {colours});
    std::string path = folder + "/sphere.3ds";
    WriteBytes(path, bytes);
    return Quoted(path);
}

TEST(ViewLook, AnUntexturedLitSphereShowsAGradientAndTheEngineLookIsFlat) {
    std::string folder = Folder("sphere");
    std::string scene = SphereScene(folder, "");
    RUN shaded = RunView(scene + " --shot " + Quoted(folder + "/shaded.png"));
    RUN engine = RunView(scene + " --engine-look --shot " + Quoted(folder + "/engine.png"));
    ASSERT_EQ(shaded.exitCode, 0) << shaded.err;
    ASSERT_EQ(engine.exitCode, 0) << engine.err;
    SHOT lit = ReadShot(folder + "/shaded.png"), flat = ReadShot(folder + "/engine.png");
    ASSERT_EQ(lit.width, 640);
    ASSERT_EQ(flat.width, 640);
    // From the middle outward the surface turns from the headlight: darker
    // step by step, never lighter, and in many shades.
    std::set<int> shades;
    int previous = Brightness(lit.At(320, 240));
    for (int x = 320; x <= 320 + 120; x += 4) {
        int brightness = Brightness(lit.At(x, 240));
        EXPECT_LE(brightness, previous + 6) << "at x " << x;
        shades.insert(brightness);
        previous = brightness;
    }
    EXPECT_GT(Brightness(lit.At(320, 240)) - Brightness(lit.At(320 + 125, 240)), 150);
    EXPECT_GE(shades.size(), 10u);
    EXPECT_TRUE(lit.Shown(320, 240));
    EXPECT_FALSE(lit.Shown(320 + 160, 240)) << "the background beyond the sphere";
    // The demo's picture: one flat white disc on black.
    for (int x = 320 - 120; x <= 320 + 120; x += 8) {
        PIXEL p = flat.At(x, 240);
        EXPECT_EQ(Brightness(p), 3 * 255) << "at x " << x;
    }
    EXPECT_FALSE(flat.Lit(320 + 160, 240));
}

TEST(ViewLook, MaterialColoursShowInTheShadedLookOnly) {
    std::string folder = Folder("red");
    std::string scene = SphereScene(folder, "Red", DiffuseBytes(200, 40, 20));
    RUN shaded = RunView(scene + " --shaded --shot " + Quoted(folder + "/shaded.png"));
    RUN engine = RunView(scene + " --engine-look --shot " + Quoted(folder + "/engine.png"));
    ASSERT_EQ(shaded.exitCode, 0) << shaded.err;
    ASSERT_EQ(engine.exitCode, 0) << engine.err;
    // Facing the headlight the diffuse colour shows as the file gives it.
    EXPECT_TRUE(Near(ReadShot(folder + "/shaded.png").At(320, 240), {200, 40, 20, 255}, 40));
    EXPECT_TRUE(Near(ReadShot(folder + "/engine.png").At(320, 240), {255, 255, 255, 255}, 0));
}

TEST(ViewLook, WireFrameLeavesTheFacesOpen) {
    std::string folder = Folder("wire");
    std::string scene = SphereScene(folder, "");
    for (const char* look : {"--shaded", "--engine-look"}) {
        SCOPED_TRACE(look);
        RUN filled = RunView(scene + " " + look + " --shot " + Quoted(folder + "/filled.png"));
        RUN wire = RunView(scene + " " + look + " --wire --shot " + Quoted(folder + "/wire.png"));
        ASSERT_EQ(filled.exitCode, 0) << filled.err;
        ASSERT_EQ(wire.exitCode, 0) << wire.err;
        double solid = ReadShot(folder + "/filled.png").ShownShare(), open = ReadShot(folder + "/wire.png").ShownShare();
        EXPECT_GT(open, 0.01);
        EXPECT_LT(open, solid * 0.8);
    }
}

// ---- the engine's scale --------------------------------------------------------------

// A 20 x 20 plate lying flat, turned upright toward the camera and scaled by 3
// along the file's z (the scene's y). Scaled along its own axes, as a modelling
// package does, its thickness grows and it stays square; scaled along the
// parent's axes after the rotation, as the engine does, it is 60 tall.
TEST(ViewLook, TheEngineLookStretchesWhatTheShadedLookPlacesAsModelled) {
    std::string folder = Folder("stretch");
    W3DSSCENE d;
    W3DSMESH plate;
    plate.name = "Plate";
    plate.vertices = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}};
    plate.faces = {{0, 1, 2}, {0, 2, 3}};
    d.meshes = {plate};
    W3DSNODE node;
    node.name = "Plate";
    node.rotation.keys = {W3DSROTKEY(0, 1.5707964f, 1, 0, 0)};
    node.scale.keys = {W3DSVECTORKEY(0, 1, 1, 3)};
    d.nodes = {node};
    d.cameras = {FrontCamera("Front")};
    std::string scene = Quoted(SaveScene(d, folder + "/plate.3ds"));
    RUN shaded = RunView(scene + " --shot " + Quoted(folder + "/shaded.png"));
    RUN engine = RunView(scene + " --engine-look --shot " + Quoted(folder + "/engine.png"));
    ASSERT_EQ(shaded.exitCode, 0) << shaded.err;
    ASSERT_EQ(engine.exitCode, 0) << engine.err;
    SHOT square = ReadShot(folder + "/shaded.png"), stretched = ReadShot(folder + "/engine.png");
    struct Point {
        float x, y;
        bool inSquare, inStretched;
    };
    const Point points[] = {{0, 0, true, true},   {8, 8, true, true},   {0, 20, false, true},
                            {0, -25, false, true}, {15, 0, false, false}, {0, 35, false, false}};
    for (const Point& p : points) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        EXPECT_EQ(square.Shown(PixelX(p.x), PixelY(p.y)), p.inSquare);
        EXPECT_EQ(stretched.Lit(PixelX(p.x), PixelY(p.y)), p.inStretched);
    }
    // The shaded look says which objects the demo draws another way.
    EXPECT_NE(shaded.err.find("note: the demo draws \"Plate\" stretched another way"), std::string::npos)
        << shaded.err;
    EXPECT_EQ(engine.err, "");
}

// ---- output --------------------------------------------------------------------------

TEST(ViewLook, AShotGoesToStandardOutputAsPng) {
    std::string folder = Folder("stdout");
    std::string scene = SphereScene(folder, "");
    RUN piped = RunView(scene + " --shot - --frame 0");
    RUN filed = RunView(scene + " --shot " + Quoted(folder + "/file.png"));
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    ASSERT_EQ(filed.exitCode, 0) << filed.err;
    EXPECT_EQ(piped.out.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    SHOT fromPipe = DecodeShot(piped.out);
    ASSERT_EQ(fromPipe.width, 640);
    ASSERT_EQ(fromPipe.height, 480);
    EXPECT_EQ(ChangedShare(fromPipe, ReadShot(folder + "/file.png")), 0.0);
    EXPECT_EQ(piped.err, "standard output: frame 0 through camera Front\n");
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"file.png", "sphere.3ds"}));
}

// ---- stand-in textures ----------------------------------------------------------------

void WritePicture(const std::string& path, int size, PIXEL colour) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < size * size; ++i) rgb.insert(rgb.end(), {(uint8_t)colour.r, (uint8_t)colour.g, (uint8_t)colour.b});
    std::vector<uint8_t> png = EncodePng(size, size, rgb);
    ASSERT_FALSE(png.empty());
    WriteBytes(path, png);
}

TEST(ViewLook, AMissingTextureIsShownFromAPictureOfTheSameNameWithAWarning) {
    std::string folder = Folder("standin");
    WritePicture(folder + "/tek2.png", 8, {0, 200, 0, 255});
    WriteBytes(folder + "/BROKEN.png", {0x89, 'P', 'N', 'G', 0, 0, 0, 0});
    W3DSSCENE d;
    d.materials = {W3DSMATERIAL("Tek", "TEK2.JPG"), W3DSMATERIAL("Broken", "broken.jpg")};
    d.meshes = {Quad("Tek", -90, 10, 40, "Tek"), Quad("Broken", 30, 10, 40, "Broken")};
    d.cameras = {FrontCamera("Front")};
    std::string scene = Quoted(SaveScene(d, folder + "/scene.3ds"));
    RUN run = RunView(scene + " --engine-look --shot " + Quoted(folder + "/shot.png"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    SHOT shot = ReadShot(folder + "/shot.png");
    EXPECT_TRUE(ShowsColour(shot, -90, 10, 40, {0, 200, 0, 255}));
    EXPECT_FALSE(ShowsColour(shot, -90, 10, 40, {255, 0, 255, 255}));
    EXPECT_TRUE(ShowsColour(shot, 30, 10, 40, {255, 0, 255, 255})) << "a checker";
    EXPECT_NE(run.err.find("quillon-view: texture \"TEK2.JPG\" is not beside the scene; showing " + folder +
                           "/tek2.png in its place (the demo reads only the file the material names)\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("texture \"broken.jpg\" (" + folder + "/BROKEN.png): "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("drawn as a checker"), std::string::npos) << run.err;
}

}  // namespace
