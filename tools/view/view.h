// quillon-view: shows a 3DS scene, in a window or headless into PNG files. The
// scene goes through the demo's own path (Load3DS, PrepareScene, UpdateScene
// every frame). Two looks: the shaded look for looking at models (a headlight
// on the reader's vertex normals, the materials' colours, objects placed as
// modelling packages place them), and the engine look, exactly the demo's
// picture (DrawScene). Demo makers check a scene with it before it goes into
// the demo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "scene/scene.h"
#include "tools/scene_info/scene_file.h"

// ---- command line --------------------------------------------------------------

enum VIEWLOOK { LOOK_SHADED, LOOK_ENGINE };

struct VIEWOPTIONS {
    const char* file = nullptr;
    const char* camera = nullptr;  // null: the first camera, or the free camera
    float speed = 0.03f;           // frames per millisecond
    std::vector<float> frames;     // held frame (window) or frames to shoot
    const char* shot = nullptr;    // PNG path, or "-" for standard output: render headless and exit
    int32_t width = 640, height = 480;
    VIEWLOOK look = LOOK_SHADED;
    bool wire = false;
};

enum PARSERESULT { PARSE_OK, PARSE_HELP, PARSE_VERSION, PARSE_ERROR };

// Fills options from argv; on PARSE_ERROR, problem says what is wrong.
PARSERESULT ParseViewArguments(int argc, char** argv, VIEWOPTIONS* options, std::string* problem);

extern const char VIEW_USAGE[];

// The PNG a frame goes to: the --shot path itself for a single frame; with
// several frames the path without its ".png", then "-" and the frame with its
// whole part zero-padded to four digits, so that the files sort in frame
// order: shot-0000.png, shot-0012.5.png, shot-0100.png.
std::string ShotFileName(const std::string& shot, float frame, bool severalFrames);

// ---- the free camera ---------------------------------------------------------------

// Looks at the centre from `distance` away; yaw turns about the scene's up axis
// (y), pitch raises the eye above the horizontal (radians).
struct ORBIT {
    VECTOR centre = {0, 0, 0};
    float yaw = 0, pitch = 0, distance = 1;
};

// The orbit that frames every mesh of the scene as it stands at the frame in
// the look, seen from the front (the file's -y), a little above and to the right.
ORBIT HomeOrbit(SCENE3DS* scene, float frame, VIEWLOOK look);
// A camera record for the orbit (fov 45, no roll).
CAMERA OrbitCamera(const ORBIT& orbit);
// The free camera at its home for the engine look: what a scene without
// cameras is seen through.
CAMERA OverviewCamera(SCENE3DS* scene, float frame);
// The orbit whose eye is at `eye`, looking at the orbit's centre.
ORBIT OrbitFrom(const ORBIT& orbit, const VECTOR& eye);

// Mouse steps on the orbit, in window pixels: dragging right turns the scene to
// the right, dragging down tilts its near side down; panning moves the scene
// with the pointer; each wheel step toward the screen comes 15% closer.
void TurnOrbit(ORBIT* orbit, int dx, int dy);
void PanOrbit(ORBIT* orbit, int dx, int dy, int32_t windowHeight);
void ZoomOrbit(ORBIT* orbit, float wheelSteps);

// ---- what is being shown --------------------------------------------------------

struct VIEWSTATE {
    SCENE3DS* scene = nullptr;
    const char* file = "";
    // The scene's cameras in file order, then the free camera.
    std::vector<CAMERA*> cameras;
    size_t cameraIndex = 0;
    size_t sceneCamera = 0;  // the file camera F goes back to
    CAMERA freeCamera = {};
    ORBIT orbit, home;
    float frame = 0;
    float speed = 0.03f;
    bool paused = false;
    VIEWLOOK look = LOOK_SHADED;
    std::vector<MATERIALCOLOURS> colours;  // entry k: material k + 1
    int32_t windowHeight = 480;
    // The drag in progress: the buttons that started it and the last pointer.
    bool turning = false, panning = false;
    int dragX = 0, dragY = 0;
};

// Lists the scene's cameras and the free camera; the camera to start with is
// the named one (false when the scene has no camera of that name), else the
// first camera of the scene, else the free camera.
bool ChooseCameras(VIEWSTATE* state, const char* name);
CAMERA* CurrentCamera(const VIEWSTATE& state);
bool OnFreeCamera(const VIEWSTATE& state);
// Sets the orbit, and the free camera from it.
void SetOrbit(VIEWSTATE* state, const ORBIT& orbit);

// A frame brought into [0, frameCount) the way the effects wrap their counters
// (a scene without frames stays at frame 0).
float WrapFrame(float frame, int32_t frameCount);
// Moves the frame on by the elapsed milliseconds at the state's speed, unless paused.
void AdvanceFrame(VIEWSTATE* state, int32_t elapsedMilliseconds);

// Keys of the window: Space pauses, Left and Right step one frame, Up and Down
// double and halve the speed, C cycles the cameras, F switches between the
// file's cameras and the free camera, R brings the free camera home, W toggles
// wire frame, L the look. True when the key was one of these.
bool HandleViewKey(VIEWSTATE* state, uintptr_t virtualKey);

// Mouse messages of the window (WM_MOUSEMOVE, the button and wheel messages):
// the left button turns the free camera about the scene's centre, the right
// button pans, the wheel zooms. Dragging while a file camera is shown goes over
// to the free camera from that camera's eye. True when the message was a mouse
// message.
bool HandleViewMouse(VIEWSTATE* state, UINT message, WPARAM wParam, LPARAM lParam);

// "quillon-view: scene.3ds | camera Camera01 | frame 12 of 101 | speed 0.03 | shaded".
std::string ViewTitle(const VIEWSTATE& state);

// ---- placing and drawing -----------------------------------------------------------

// Rebuilds every object's and dummy's matrix as modelling packages place them:
// the same tracks and hierarchy as UpdateScene, but each scale along the
// object's own axes (the engine scales along the parent's axes after the
// rotation). Call after UpdateScene.
void PlaceAsModelled(SCENE3DS* scene, float frame);
// The mesh objects whose matrix at the frame differs between the two
// placements: the ones the demo draws stretched another way.
std::vector<const OBJECT*> PlacedDifferently(SCENE3DS* scene, float frame);

// A corner lit by a headlight: `facing` is |cos| of the angle between its
// normal and the direction to the eye (1 facing the eye, 0 edge-on).
struct SHADE {
    COLOUR base;      // the material's diffuse colour; white for textured faces
    COLOUR specular;  // black for none
};
void ShadeCorner(const SHADE& shade, float facing, float out[3]);
// What a face of the material is drawn with in the shaded look.
SHADE MaterialShade(const SCENE3DS* scene, const MATERIAL* material,
                    const std::vector<MATERIALCOLOURS>& colours);

// Draws one frame of the state, in its look, into the back buffer.
void DrawViewFrame(VIEWSTATE* state, class RENDERLIST* list);

// ---- textures --------------------------------------------------------------------

struct TEXTURECHECK {
    std::string mapName;  // as the scene's materials name it
    std::string path;     // the file beside the scene, or empty when none
    bool usable = false;
    bool standIn = false;    // path is another picture of the same name (decoded by stb_image)
    std::string problem;    // why a checker is drawn instead
};

// The file beside the scene whose name equals the map's, letter case ignored
// (an exact match first); any folder part of the map name is ignored. Empty
// when there is none.
std::string FindBesideScene(const std::string& sceneFile, const char* mapName);
// For a missing map: a picture beside the scene with the same name and another
// picture extension (TEK2.JPG: tek2.png, tek2.jpeg, tek2.tga, tek2.bmp, ...),
// letter case ignored, in that order of extensions. Empty when there is none.
std::string FindStandIn(const std::string& sceneFile, const char* mapName);

// Every distinct texture map of the scene (letter case ignored), looked up
// beside the scene, or a stand-in for a missing one, and decoded once, as a
// trial, in a child process: the engine's picture loader ends the process on a
// picture it refuses, and a decoder that crashes takes only the child with it.
// Run before the window opens.
std::vector<TEXTURECHECK> CheckSceneTextures(const SCENE3DS* scene, const char* sceneFile);

// Uploads the pictures that passed, a generated checker for the others, and
// enters each under its map name in the engine's texture cache, where
// PrepareScene then finds it; names each stand-in and each checker once on
// standard error. Needs the GL context.
void UploadSceneTextures(const std::vector<TEXTURECHECK>& checks);

// A picture decoded by stb_image, 3 or 4 bytes per pixel, rows top first; its
// pixels are a malloc block (ready for an IMAGE), or null with `problem` set.
struct STBPICTURE {
    uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0, bytesPerPixel = 0;
    std::string problem;
};
STBPICTURE DecodeWithStb(const std::string& path);

// ---- output -----------------------------------------------------------------------

// Renders every frame of the options headless and writes its PNG; the exit status.
int RenderShots(VIEWSTATE* state, const VIEWOPTIONS& options);
// Plays the scene in the window until Escape or Q; the exit status.
int RunWindow(VIEWSTATE* state);

// PNG bytes of RGB rows given bottom row first, as GL reads them.
std::vector<uint8_t> EncodePng(int32_t width, int32_t height, const std::vector<uint8_t>& rgbBottomUp);
// Writes them to a file ("-": standard output); false when that fails.
bool WritePng(const std::string& path, int32_t width, int32_t height,
              const std::vector<uint8_t>& rgbBottomUp);
