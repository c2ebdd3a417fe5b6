// The demo's content, made small for tests: every member the effects load,
// with scenes whose cameras each face a plate of one known colour and pictures
// of flat known colours, packed as the real archive is (solid, compressed,
// encrypted with the engine's password, scrambled) into a vexdata.ork, with a
// short tone as QX.mp3. Tests run with the content folder as the current
// directory, as the demo runs beside its files.
#pragma once

#include <string>
#include <vector>

// A colour of the content, 0 to 255 per channel (RGB is taken by a platform macro).
struct SHADE {
    int r, g, b;
};

// Plate colours (material textures, TGA, exact) and picture colours (JPEG,
// within a few units) of the test content.
namespace content {
// city.3ds: one plate in front of each camera.
constexpr SHADE kCamera01Plate = {100, 200, 250};
constexpr SHADE kCamera02Plate = {200, 100, 250};
constexpr SHADE kCamera03Plate = {250, 250, 250};
// Every other scene's first camera faces a plate of this colour, except:
constexpr SHADE kWhitePlate = {250, 250, 250};
constexpr SHADE kBasePlate = {60, 120, 180};     // mbase.3ds
constexpr SHADE kRocketPlate = {180, 60, 120};   // rokets.3ds, in view only around frame 830
constexpr SHADE kRibkaPlate = {0, 0, 0};  // ribka.3ds: black, so lit it stays black

// Pictures: size and colour. All are drawn from a top-left corner.
struct PICTURE {
    const char* name;
    int width, height;
    SHADE colour;
};
constexpr PICTURE kLoading = {"fscreen.jpg", 64, 48, {200, 120, 40}};
constexpr PICTURE kTarget1 = {"target1.tga", 32, 32, {0, 200, 0}};
constexpr PICTURE kTarget2 = {"target2.tga", 32, 32, {0, 0, 200}};
constexpr PICTURE kManKiller = {"man_kil.jpg", 64, 64, {0, 0, 200}};
constexpr PICTURE kManWatcher = {"man_wat.jpg", 64, 64, {200, 0, 0}};
constexpr PICTURE kHead2 = {"head_2.jpg", 64, 64, {0, 200, 0}};
constexpr PICTURE kHeadRe = {"head_re.jpg", 64, 64, {200, 200, 0}};
constexpr PICTURE kHeadOs = {"head_os.jpg", 64, 64, {0, 200, 200}};
constexpr PICTURE kSkull = {"skull.jpg", 64, 64, {200, 200, 200}};
constexpr PICTURE kFisher = {"fisher.jpg", 64, 64, {200, 100, 0}};
constexpr PICTURE kCredits[4] = {{"ky.jpg", 32, 16, {200, 0, 0}},
                                 {"orvel.jpg", 32, 16, {0, 200, 0}},
                                 {"ev.jpg", 32, 16, {0, 0, 200}},
                                 {"qx.jpg", 32, 16, {200, 200, 0}}};

// Frame animations: 16 x 16 frames of these colours, in order.
constexpr SHADE kExplosionFrames[3] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}};
constexpr SHADE kLaunchFrames[3] = {{200, 200, 0}, {0, 200, 200}, {200, 0, 200}};
constexpr int kAnimSide = 16;

// Frame counts (segment end + 1) of the scenes.
constexpr int kSceneFrames = 101;
constexpr int kRocketFrames = 1001;
constexpr int kManFrames = 300;  // past frame 156, where the man scene slows down
// city2.3ds: the first camera's target moves along scene z from 0 at frame 0
// to this at the last frame.
constexpr float kCity2TargetTravel = 40.0f;
}  // namespace content

struct CONTENTOPTIONS {
    std::string leaveOut;  // a member left out of the archive
    bool music = true;     // QX.mp3 beside it (when the lame encoder is there)
    bool cameras = true;   // false: every scene without cameras (plates only)
};

// The folder holding vexdata.ork (and QX.mp3), made once per set of options in
// this test program's scratch folder, which is removed when the program ends.
std::string DemoContentFolder(const CONTENTOPTIONS& options = {});

// Every member of the full test archive, in packing order.
const std::vector<std::string>& DemoMembers();

// Whether QX.mp3 can be made here.
bool CanMakeMusic();
