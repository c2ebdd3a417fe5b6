// scene-info: prints what a 3DS file holds as the engine reads it, as text for
// people or as one JSON object for other programs.
#pragma once

#include <cstdio>
#include <string>

struct SCENE3DS;

struct SCENEINFOOPTIONS {
    const char* file = nullptr;
    bool hasFrame = false;  // evaluated with UpdateScene at frame
    float frame = 0;
    bool json = false;
};

// The text summary: materials, objects, cameras, lights, dummies, the node tree
// and the tracks; with a frame, every object's matrix and every camera's view.
void PrintSummary(FILE* out, SCENE3DS* scene, const SCENEINFOOPTIONS& options);

// The same as one JSON object (see the usage text of the program for its form).
void PrintJson(FILE* out, SCENE3DS* scene, const SCENEINFOOPTIONS& options);

// A JSON string literal of a name: quotes, backslashes and control characters
// escaped, bytes above 127 taken as Latin-1 and written as \u00XX.
std::string JsonString(const char* text);
// A JSON number; null for infinities and NaN, which JSON cannot hold.
std::string JsonNumber(float value);
