// Stills: frames of a generated scene rendered by the engine itself (Load3DS,
// PrepareScene, UpdateScene, DrawScene) at 640 x 480, offscreen, as a RASTER
// to build pictures from (the story pictures are stills given a look).
//
//   STILLSHOT shot;
//   shot.scene = "man.3ds";
//   shot.camera = "Camera01";
//   shot.frame = 120;
//   shot.look.fog = true;                  // set what the scene's effect sets
//   ...
//   std::vector<RASTER> pictures;
//   std::string error;
//   if (!RenderStills(*set, {shot}, &pictures, &error)) ... // the reason is in error
//
// The scene and its textures must already be in the set (scenes come first in
// the plan). The engine loads textures from "vexdata.ork" in the folder it
// runs in, so the renderer stages a temporary archive of the set in a
// temporary folder and renders there in a child process with SDL's offscreen
// driver: no window appears, and the engine's global state and fatal errors
// (which end the process) stay out of the generator.
#pragma once

#include <string>
#include <vector>

#include "tools/content/content_set.h"
#include "tools/content/raster.h"

// What the scene's effect sets around the drawing; the defaults are the
// engine's initial state (no fog, no culling, no lighting, white colour).
struct STILLLOOK {
    bool fog = false;
    float fogColour[3] = {0, 0, 0};
    float fogStart = 10, fogEnd = 3500;  // linear fog
    // The second city's fog: its start is the drawn camera's target (its
    // third coordinate in the engine's axes, the file's y) plus this offset.
    bool fogStartFollowsTarget = false;
    float fogTargetOffset = 0;
    bool cullFaces = false;
    bool lighting = false;  // light 1 as the effects' common set-up, lighting on
    float colour[4] = {1, 1, 1, 1};  // the scene's draw colour
    float fovAddition = 0;
    float cameraOffset[3] = {0, 0, 0};  // in the engine's axes (the file's x, z, y)
    float clearColour[3] = {0, 0, 0};
};

struct STILLSHOT {
    std::string scene;   // member name, e.g. "city.3ds"
    std::string camera;  // empty: the scene's first camera
    float frame = 0;
    STILLLOOK look;
};

enum { STILL_WIDTH = 640, STILL_HEIGHT = 480 };

// Renders every shot, in order, into pictures (RGB, 640 x 480). On failure
// returns false with the reason in error (a missing scene or camera, an
// engine error, a child that could not run).
bool RenderStills(const CONTENTSET& set, const std::vector<STILLSHOT>& shots,
                  std::vector<RASTER>* pictures, std::string* error);
