// scene-info: prints what a 3DS file holds as the engine reads it, as text for
// people or as one JSON object for other programs, with what the file says that
// the engine keeps no record of (material colours, a cut or damaged file).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/scene_info/scene_file.h"

struct SCENE3DS;
struct LIGHT;
struct NODE;
struct OBJECT;

struct SCENEINFOOPTIONS {
    const char* file = nullptr;
    bool hasFrame = false;  // evaluated with UpdateScene at frame
    float frame = 0;
    bool json = false;
    bool tracks = false;    // every key of every track
};

// What the printers show beside the engine's scene.
struct SCENEFACTS {
    std::vector<MATERIALCOLOURS> colours;  // entry k: the engine's material k + 1
    FILECHECK check;
};

// The text summary: materials, objects with their boxes, cameras, lights,
// dummies, the node tree and the tracks (with --tracks every key); with a frame,
// every object's matrix, every camera and light, and the scene's bounds.
void PrintSummary(FILE* out, SCENE3DS* scene, const SCENEINFOOPTIONS& options,
                  const SCENEFACTS& facts);

// The same as one JSON object (see the usage text of the program for its form).
void PrintJson(FILE* out, SCENE3DS* scene, const SCENEINFOOPTIONS& options,
               const SCENEFACTS& facts);

// A number for people: as %g, but never "-0".
std::string Number(float value);
// "1 key", "2 keys".
std::string Count(unsigned long count, const char* one, const char* many);

// A JSON string literal of a name: quotes, backslashes and control characters
// escaped, bytes above 127 taken as Latin-1 and written as \u00XX.
std::string JsonString(const char* text);
// A JSON number; null for infinities and NaN, which JSON cannot hold; never -0.
std::string JsonNumber(float value);

// The node kinds by name: "object", "dummy", "camera", "light", "camera target",
// "light target"; JSON writes them with '_' for the blank.
const char* NodeKindName(const SCENE3DS* scene, const NODE& node);

// A light's colour on the 0..255 scale: loaded colours are whole numbers of
// that scale already, a colour track's values are fractions of 1.
void LightColour255(const LIGHT& light, bool evaluated, float out[3]);

// The box round every mesh object's box as its matrix places it; false when
// the scene has no vertices.
bool SceneBounds(const SCENE3DS* scene, float low[3], float high[3]);
