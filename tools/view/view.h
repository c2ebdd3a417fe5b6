// quillon-view: plays a 3DS scene the way the demo's effects do (Load3DS,
// PrepareScene, then UpdateScene and DrawScene every frame), in a window or
// headless into PNG files. Demo makers check a scene with it before it goes
// into the demo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/scene.h"

// ---- command line --------------------------------------------------------------

struct VIEWOPTIONS {
    const char* file = nullptr;
    const char* camera = nullptr;  // null: the first camera, or the overview
    float speed = 0.03f;           // frames per millisecond
    std::vector<float> frames;     // held frame (window) or frames to shoot
    const char* shot = nullptr;    // PNG path: render headless and exit
    int32_t width = 640, height = 480;
};

enum PARSERESULT { PARSE_OK, PARSE_HELP, PARSE_ERROR };

// Fills options from argv; on PARSE_ERROR, problem says what is wrong.
PARSERESULT ParseViewArguments(int argc, char** argv, VIEWOPTIONS* options, std::string* problem);

extern const char VIEW_USAGE[];

// The PNG a frame goes to: the --shot path itself for a single frame; with
// several frames the path without its ".png", then "-<frame>.png".
std::string ShotFileName(const std::string& shot, float frame, bool severalFrames);

// ---- what is being played --------------------------------------------------------

struct VIEWSTATE {
    SCENE3DS* scene = nullptr;
    // The scene's cameras in file order, then the overview camera.
    std::vector<CAMERA*> cameras;
    size_t cameraIndex = 0;
    CAMERA overview = {};
    float frame = 0;
    float speed = 0.03f;
    bool paused = false;
};

// Lists the scene's cameras and the overview; the camera to start with is the
// named one (false when the scene has no camera of that name), else the first
// camera of the scene, else the overview.
bool ChooseCameras(VIEWSTATE* state, const char* name);
CAMERA* CurrentCamera(const VIEWSTATE& state);

// A frame brought into [0, frameCount) the way the effects wrap their counters
// (a scene without frames stays at frame 0).
float WrapFrame(float frame, int32_t frameCount);
// Moves the frame on by the elapsed milliseconds at the state's speed, unless paused.
void AdvanceFrame(VIEWSTATE* state, int32_t elapsedMilliseconds);

// Keys of the window: Space pauses, Left and Right step one frame, C cycles the
// cameras, W toggles wire frame. True when the key was one of these.
bool HandleViewKey(VIEWSTATE* state, uintptr_t virtualKey);

// ---- cameras, textures, output ------------------------------------------------------

// A camera that frames the boxes of every mesh object as the scene stands at
// the frame, seen from the front, a little above and to the right.
CAMERA OverviewCamera(SCENE3DS* scene, float frame);

struct TEXTURECHECK {
    std::string mapName;  // as the scene's materials name it
    std::string path;     // the file beside the scene, or empty when none
    bool usable = false;
    std::string problem;  // why a checker is drawn instead
};

// The file beside the scene whose name equals the map's, letter case ignored
// (an exact match first); any folder part of the map name is ignored. Empty
// when there is none.
std::string FindBesideScene(const std::string& sceneFile, const char* mapName);

// Every distinct texture map of the scene (letter case ignored), looked up
// beside the scene and decoded once, as a trial, by the engine's own picture
// loader in a child process, so that a picture the decoders refuse (they end the
// process) cannot end the viewer. Run before the window opens.
std::vector<TEXTURECHECK> CheckSceneTextures(const SCENE3DS* scene, const char* sceneFile);

// Uploads the pictures that passed, a generated checker for the others, and
// enters each under its map name in the engine's texture cache, where
// PrepareScene then finds it. Needs the GL context.
void UploadSceneTextures(const std::vector<TEXTURECHECK>& checks);

// Draws one frame of the state into the back buffer.
void DrawViewFrame(VIEWSTATE* state, class RENDERLIST* list);

// Renders every frame of the options headless and writes its PNG; the exit status.
int RenderShots(VIEWSTATE* state, const VIEWOPTIONS& options);
// Plays the scene in the window until Escape; the exit status.
int RunWindow(VIEWSTATE* state);

// Writes RGB rows (bottom row first, as GL reads them) as a PNG.
bool WritePng(const std::string& path, int32_t width, int32_t height,
              const std::vector<uint8_t>& rgbBottomUp);
