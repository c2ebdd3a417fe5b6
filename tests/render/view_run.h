// Running quillon-view as a user does, and reading back what it wrote: shared by
// the viewer's program tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/image/image_fixtures.h"
#include "tools/writer3ds/writer3ds.h"

struct RUN {
    int exitCode;
    std::string out, err;
};

// Runs the viewer with the arguments (already quoted), after the environment
// assignments given.
RUN RunView(const std::string& arguments, const std::string& environment = "");

std::string Quoted(const std::string& path);
std::string ReadText(const std::string& path);
// A fresh folder of its own in the scratch folder: a scene and the files beside it.
std::string Folder(const std::string& name);
// The names in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder);

// A picture read back from PNG bytes or a PNG file.
struct SHOT {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    PIXEL At(int x, int y) const;
    // Anything but black (the engine look's background).
    bool Lit(int x, int y) const;
    double LitShare() const;
    // Far from the colour of the top left pixel (the background of either look).
    bool Shown(int x, int y) const;
    double ShownShare() const;
    // Mean x of the pixels that are shown; -1 when none is.
    double ShownCentreX() const;
};
SHOT ReadShot(const std::string& path);
SHOT DecodeShot(const std::string& pngBytes);
// The share of pixels that differ by more than 16 in any channel.
double ChangedShare(const SHOT& a, const SHOT& b);

// A size x size quad upright in the scene's z = 0 plane (the file's y = 0), its
// lower left corner at (x, y) in the scene's x and y, mapped with one picture.
W3DSMESH Quad(const std::string& name, float x, float y, float size, const std::string& material);

// At the scene's (0, 0, -100) looking along +z with a 90-degree fov: the scene's
// z = 0 plane shows x from -100 to 100 across 640 pixels and y from -75 to 75
// up 480, so a scene point (x, y) lands at pixel (320 + 3.2 x, 240 - 3.2 y).
W3DSCAMERA FrontCamera(const std::string& name);
int PixelX(float x);
int PixelY(float y);

// Whether the inner part of a size x size square with its lower left corner at
// the scene's (x, y) shows the colour anywhere (within 12 per channel).
bool ShowsColour(const SHOT& shot, float x, float y, float size, PIXEL colour);

std::string SaveScene(const W3DSSCENE& scene, const std::string& path);
