// quillon-view run as a user runs it: arguments and their refusals, headless
// shots read back from their PNG files, textures found beside the scene or
// replaced by a checker, the window's frame loop, and every real 3DS fixture.
// The geometry checks use the engine look, whose background is black.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/render/view_run.h"

namespace {

// ---- arguments and refusals ----------------------------------------------------------

struct RefusalCase {
    // says is text that the error output must contain somewhere.
    const char* what;
    std::string arguments;
    int exitCode;
    const char* says;
};

TEST(ViewTool, RefusesBadArgumentsAndUnreadableScenes) {
    std::string folder = Folder("refusals");
    W3DSSCENE d;
    d.meshes = {Quad("Quad", 0, 0, 10, "")};
    d.cameras = {FrontCamera("Front")};
    std::string scene = Quoted(SaveScene(d, folder + "/scene.3ds"));
    std::string garbage = folder + "/garbage.3ds";
    // Four bytes, which the viewer must refuse as too short for a 3DS file.
    WriteBytes(garbage, {'3', 'd', 's', '?'});
    std::string notScene = folder + "/notes.3ds";
    // A short line of text, long enough to read but not a 3DS file.
    WriteBytes(notScene, {'#', ' ', 'n', 'o', 't', 'e', 's', '\n'});
    // Shots, so that a scene wrongly taken for good ends the run all the same.
    std::string shot = " --shot " + Quoted(folder + "/x.png");
    // Exit code 2 is expected for misused options, and 1 for a scene that cannot be opened or read
    // or that lacks the named camera.
    const RefusalCase cases[] = {
        {"no scene file", "--wire", 2, "no scene file given"},
        {"an unknown option", scene + " --fast", 2, "unknown option --fast"},
        {"an option without its value", scene + " --frame", 2, "--frame needs a value"},
        {"a frame that is no number", scene + " --frame ten", 2, "--frame wants a number"},
        {"a negative speed", scene + " --speed -1", 2, "--speed wants"},
        {"a size of no pixels", scene + " --size 0x480", 2, "--size wants WxH"},
        {"a size without height", scene + " --size 640", 2, "--size wants WxH"},
        {"two scene files", scene + " " + scene, 2, "one scene file only"},
        {"several frames in a window", scene + " --frame 1 --frame 2", 2, "need --shot"},
        {"a missing scene", Quoted(folder + "/missing.3ds") + shot, 1, "cannot open"},
        {"a folder for a scene", Quoted(folder) + shot, 1, "Is a directory"},
        {"a file too short for a chunk", Quoted(garbage) + shot, 1, "is 4 bytes long, too short for a 3DS file"},
        {"a file that is no scene", Quoted(notScene) + shot, 1, "is not a 3DS file"},
        {"several frames to standard output", scene + " --shot - --frame 1 --frame 2", 2,
         "--shot - writes one picture"},
        {"an empty shot name", scene + " --shot ''", 2, "--shot needs a file name"},
        {"a camera the scene lacks", scene + " --camera Back" + shot, 1, "no camera named \"Back\""},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        RUN run = RunView(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // One line, without the usage.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.err.find("usage:"), std::string::npos) << run.err;
    }
    // With no arguments at all, the usage itself starts the error output and the exit code is 2.
    // --help and --version write to standard output and exit with 0.
    RUN bare = RunView("");
    EXPECT_EQ(bare.exitCode, 2);
    EXPECT_EQ(bare.err.find("usage: quillon-view"), 0u) << bare.err;
    RUN help = RunView("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("OUT-<frame>.png"), std::string::npos) << help.out;
    RUN version = RunView("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.find("quillon-view (Quillon) "), 0u) << version.out;
    // A refused run leaves no picture behind.
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"garbage.3ds", "notes.3ds", "scene.3ds"}));
}

// ---- shots --------------------------------------------------------------------------

TEST(ViewTool, ShotsShowTheSceneThroughTheChosenCamera) {
    std::string folder = Folder("cameras");
    W3DSSCENE d;
    d.meshes = {Quad("Quad", 10, 5, 40, "")};
    W3DSCAMERA shifted = FrontCamera("Shifted");
    shifted.position[0] = shifted.target[0] = 30;  // the quad sits 30 further left
    d.cameras = {FrontCamera("Front"), shifted};
    std::string scene = Quoted(SaveScene(d, folder + "/scene.3ds"));
    struct Case {
        const char* camera;
        float shift;
    };
    // An empty camera name means no --camera option, so the file's first camera is used. Shifted
    // sees every point 30 units further left.
    for (const Case& c : {Case{"", 0}, Case{"Shifted", 30}}) {
        SCOPED_TRACE(*c.camera ? c.camera : "first camera");
        std::string out = folder + "/quad.png";
        std::string camera = *c.camera ? std::string(" --camera ") + c.camera : "";
        // A single --frame with a single shot writes the file under the name given, without a
        // frame number.
        RUN run = RunView(scene + camera + " --engine-look --shot " + Quoted(out) + " --frame 0");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        SHOT shot = ReadShot(out);
        ASSERT_EQ(shot.width, 640);
        ASSERT_EQ(shot.height, 480);
        // Inside the quad and beyond each of its edges, by two pixels.
        float left = 10 - c.shift, right = 50 - c.shift;
        EXPECT_TRUE(shot.Lit(PixelX((left + right) / 2), PixelY(20)));
        EXPECT_TRUE(shot.Lit(PixelX(left) + 2, PixelY(5) - 2));
        EXPECT_FALSE(shot.Lit(PixelX(left) - 2, PixelY(20)));
        EXPECT_FALSE(shot.Lit(PixelX(right) + 2, PixelY(20)));
        // Two pixels above the top edge (y 45, pixel row 96) and two below the bottom edge (y 5,
        // row 224) must be dark.
        EXPECT_FALSE(shot.Lit(PixelX(30 - c.shift), PixelY(45) - 2));
        EXPECT_FALSE(shot.Lit(PixelX(30 - c.shift), PixelY(5) + 2));
    }
}

TEST(ViewTool, SeveralFramesGoToNumberedFilesAtTheGivenSize) {
    std::string folder = Folder("frames");
    W3DSSCENE d;
    d.meshes = {Quad("Mover", -20, -20, 40, "")};
    W3DSNODE node;
    node.name = "Mover";
    node.position.keys = {W3DSVECTORKEY(0, -40, 0, 0), W3DSVECTORKEY(10, 40, 0, 0)};
    d.nodes = {node};
    // The segment ends at frame 10, so frames 12.5 and 100 both lie past it.
    d.hasSegment = true;
    d.segmentEnd = 10;
    d.cameras = {FrontCamera("Front")};
    std::string scene = Quoted(SaveScene(d, folder + "/scene.3ds"));
    // --size 320x240 sets the picture size, and the .PNG name becomes one .png file per frame,
    // numbered.
    RUN run = RunView(scene + " --engine-look --shot " + Quoted(folder + "/move.PNG") +
                      " --frame 0 --frame 12.5 --frame 100 --size 320x240");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Zero-padded, so that a listing sorts them in frame order.
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"move-0000.png", "move-0012.5.png",
                                                         "move-0100.png", "scene.3ds"}));
    SHOT first = ReadShot(folder + "/move-0000.png"), second = ReadShot(folder + "/move-0012.5.png");
    ASSERT_EQ(first.width, 320);
    ASSERT_EQ(first.height, 240);
    // At frame 0 the quad stands left of the middle; past the last key, right of it.
    EXPECT_TRUE(first.Lit(160 - 64, 120));
    EXPECT_FALSE(first.Lit(160 + 64, 120));
    EXPECT_TRUE(second.Lit(160 + 64, 120));
    EXPECT_FALSE(second.Lit(160 - 64, 120));
}

TEST(ViewTool, ASceneWithoutCamerasIsFramedByTheOverview) {
    std::string folder = Folder("overview");
    W3DSSCENE d;
    // Both quads lie far from the origin and the file has no camera, so they are in view only if
    // the overview frames the meshes.
    d.meshes = {Quad("Far", 1000, 500, 40, ""), Quad("Farther", 1060, 540, 40, "")};
    std::string out = folder + "/overview.png";
    RUN run = RunView(Quoted(SaveScene(d, folder + "/scene.3ds")) + " --engine-look --shot " + Quoted(out));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    SHOT shot = ReadShot(out);
    ASSERT_EQ(shot.width, 640);
    double lit = shot.LitShare();
    EXPECT_GT(lit, 0.02) << "the boxes fill a fair part of the picture";
    EXPECT_LT(lit, 0.9) << "and all of them fit in it";
    // Both corners stay dark, so the meshes do not fill the whole picture.
    EXPECT_FALSE(shot.Lit(0, 0));
    EXPECT_FALSE(shot.Lit(639, 479));
}

TEST(ViewTool, ACutSceneIsShownAsFarAsItReadsWithAWarning) {
    std::string folder = Folder("cut");
    W3DSSCENE d;
    d.meshes = {Quad("Whole", -50, -20, 40, ""), Quad("Cut", 10, -20, 40, "")};
    d.cameras = {FrontCamera("Front")};
    std::vector<uint8_t> bytes = Write3DS(d);
    // Cut inside the second quad's vertex list: the camera chunk after it is lost too.
    std::string name = std::string("Cut") + '\0';
    // Keeping 20 bytes past a point 10 bytes after the name Cut and its zero ends the file inside
    // that mesh's vertex list, as the warning checked below reports.
    size_t vertices = (size_t)(std::search(bytes.begin(), bytes.end(), name.begin(), name.end()) - bytes.begin()) + 10;
    bytes.resize(vertices + 20);
    WriteBytes(folder + "/cut.3ds", bytes);
    RUN run = RunView(Quoted(folder + "/cut.3ds") + " --engine-look --shot " + Quoted(folder + "/cut.png"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The warning gives the byte at which the file ends, which is its new length, vertices + 20.
    // It is the only error output, and the run still succeeds.
    EXPECT_EQ(run.err, "quillon-view: warning: " + folder + "/cut.3ds ends inside the vertex list of Cut at byte " +
                           std::to_string(vertices + 20) + ": the scene is incomplete\n");
    EXPECT_GT(ReadShot(folder + "/cut.png").LitShare(), 0.01) << "the whole quad is shown";
}

// ---- textures -----------------------------------------------------------------------

size_t LinesNaming(const std::string& text, const std::string& name) {
    // Counts the lines that contain the name in double quotes, comparing both in lower case, so
    // GONE.JPG and gone.jpg count the same.
    size_t count = 0;
    std::istringstream lines(text);
    std::string line, lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    while (std::getline(lines, line)) {
        std::transform(line.begin(), line.end(), line.begin(), ::tolower);
        if (line.find("\"" + lower + "\"") != std::string::npos) ++count;
    }
    return count;
}

TEST(ViewTool, TexturesAreFoundBesideTheSceneOrDrawnAsCheckersNamedOnce) {
    std::string folder = Folder("textures");
    // A plain green 8x8 picture, written as pic.tga beside the scene.
    PICTURE green(8, 8, 3);
    green.Fill({0, 200, 0, 255});
    WriteBytes(folder + "/pic.tga", EncodeTga(green));
    // A short file named .jpg that libjpeg refuses, with the error checked below.
    WriteBytes(folder + "/broken.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F',
                                        0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    WriteBytes(folder + "/bad.tga", TgaHeader(2, 16, 8, 8));  // 16 bits: refused
    W3DSSCENE d;
    d.materials = {W3DSMATERIAL("Pic", "PIC.TGA"), W3DSMATERIAL("Foldered", "MAPS\\Pic.tga"),
                   W3DSMATERIAL("Gone", "GONE.JPG"), W3DSMATERIAL("GoneAgain", "gone.jpg"),
                   W3DSMATERIAL("Broken", "BROKEN.JPG"), W3DSMATERIAL("Bad", "BAD.TGA")};
    struct Place {
        const char* material;
        float x, y;
        bool checker;
    };
    // Each quad is 40 units on a side and uses the material of its name; checker says whether
    // magenta is expected instead of green.
    const Place places[] = {{"Pic", -90, 10, false},   {"Foldered", -30, 10, false},
                            {"Gone", 30, 10, true},     {"GoneAgain", -90, -50, true},
                            {"Broken", -30, -50, true}, {"Bad", 30, -50, true}};
    for (const Place& p : places) d.meshes.push_back(Quad(p.material, p.x, p.y, 40, p.material));
    d.cameras = {FrontCamera("Front")};
    std::string out = folder + "/textures.png";
    RUN run = RunView(Quoted(SaveScene(d, folder + "/scene.3ds")) + " --engine-look --shot " + Quoted(out));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    SHOT shot = ReadShot(out);
    ASSERT_EQ(shot.width, 640);
    for (const Place& p : places) {
        SCOPED_TRACE(p.material);
        // A found picture shows its green; a replaced one must show the checker's magenta (255, 0,
        // 255) somewhere inside the quad and no green.
        EXPECT_EQ(ShowsColour(shot, p.x, p.y, 40, {0, 200, 0, 255}), !p.checker);
        EXPECT_EQ(ShowsColour(shot, p.x, p.y, 40, {255, 0, 255, 255}), p.checker);
    }
    // One line per picture, whatever the case the materials name it in.
    EXPECT_EQ(LinesNaming(run.err, "gone.jpg"), 1u) << run.err;
    EXPECT_EQ(LinesNaming(run.err, "broken.jpg"), 1u) << run.err;
    EXPECT_EQ(LinesNaming(run.err, "bad.tga"), 1u) << run.err;
    // A picture that was found is not mentioned at all.
    EXPECT_EQ(LinesNaming(run.err, "pic.tga"), 0u) << run.err;
    // Each with its reason: no file, libjpeg's error (not its warning), the TGA decoder's.
    EXPECT_NE(run.err.find("no file of that name beside the scene"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("JPEG datastream contains no image"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("[IMAGE::LoadTGA]"), std::string::npos) << run.err;
}

// ---- the window ----------------------------------------------------------------------

TEST(ViewTool, TheWindowPlaysUntilEscapeAndOpensNoAudioDevice) {
    std::string folder = Folder("window");
    W3DSSCENE d;
    d.meshes = {Quad("Quad", 0, 0, 10, "")};
    d.cameras = {FrontCamera("Front")};
    std::string scene = Quoted(SaveScene(d, folder + "/scene.3ds"));
    // A real audio driver asked for: on a machine without a sound device it
    // would complain, were a device opened at all.
    RUN run = RunView(scene + " --speed 0.5",
                      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa QUILLON_ESCAPE_AFTER_FRAMES=5");
    // The run must end by itself with exit code 0 and print only the note that the window is
    // offscreen, with nothing from the audio driver.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "quillon-view: no display here: the window is offscreen (--shot writes PNG files)\n");
}

// ---- real files ---------------------------------------------------------------------

const std::string kRealFolder = std::string(QUILLON_FIXTURES) + "/3ds-real";

// Walks the fixture folder recursively and keeps regular files ending in .3ds in any letter case.
// An error, including a missing folder, ends the walk with what was found so far, so the list may
// be empty.
std::vector<std::string> RealScenes() {
    std::vector<std::string> scenes;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(kRealFolder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::string extension = it->path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (it->is_regular_file() && extension == ".3ds") scenes.push_back(it->path().string());
    }
    // Sorted, so the files are always tried in the same order.
    std::sort(scenes.begin(), scenes.end());
    return scenes;
}

// Files whose picture moves between frames 0 and 40: a rotating object under
// the overview camera, an animated camera with roll, a moving camera, and a
// walking robot.
const char* const kAnimated[] = {
    "assimp__assimp/test/models/3DS/RotatingCube.3DS",
    "assimp__assimp/test/models/3DS/CameraRollAnimWithChildObject.3ds",
    "jumalauta-ports/jumalauta-buick/data/tvscene.3ds",
    "blitz-research__blitz3d/_release/samples/mak/anim/makbot/mak_running.3DS",
};

TEST(ViewTool, EveryRealFixtureRendersTwoFrames) {
    std::vector<std::string> scenes = RealScenes();
    // Without fixtures the test is skipped rather than failed.
    if (scenes.empty()) GTEST_SKIP() << "no real 3DS fixtures in " << kRealFolder;
    std::string folder = Folder("real");
    for (const std::string& scene : scenes) {
        // The folder and its slash are dropped, leaving the form used in kAnimated.
        std::string relative = scene.substr(kRealFolder.size() + 1);
        SCOPED_TRACE(relative);
        // The default look with two frames writes shot-0000.png and shot-0040.png, overwritten for
        // each scene.
        RUN run = RunView(Quoted(scene) + " --shot " + Quoted(folder + "/shot.png") +
                          " --frame 0 --frame 40");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        SHOT first = ReadShot(folder + "/shot-0000.png"), second = ReadShot(folder + "/shot-0040.png");
        ASSERT_EQ(first.width, 640);
        ASSERT_EQ(second.width, 640);
        // ShownShare compares against the top-left pixel, because the default look's background
        // need not be black.
        EXPECT_GT(first.ShownShare(), 0.01) << "a blank picture";
        bool animated = std::find(std::begin(kAnimated), std::end(kAnimated), relative) != std::end(kAnimated);
        // Only the listed files must change between frames 0 and 40; the others may stand still.
        if (animated) {
            EXPECT_GT(ChangedShare(first, second), 0.01) << "no movement between frames";
        }
        // A second run in the engine look, whose background is black, is checked with LitShare.
        RUN engine = RunView(Quoted(scene) + " --engine-look --shot " + Quoted(folder + "/engine.png"));
        ASSERT_EQ(engine.exitCode, 0) << engine.err;
        EXPECT_GT(ReadShot(folder + "/engine.png").LitShare(), 0.005) << "a blank picture";
    }
}

}  // namespace
