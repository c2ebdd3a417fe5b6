// Helpers of the scene-drawing tests: scenes written with the 3DS writer and
// loaded for the GL engine, textures made on the spot, the whole frame read
// back, and a record of every glDrawArrays call with the GL state it met.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "tools/writer3ds/writer3ds.h"

// Load3DS and PrepareScene (without textures: every material but "default"
// gets -1) of the description, with g_Engine as the headless GL engine.
SCENE3DS* LoadForDrawing(const W3DSSCENE& description);

// The engine's initial GL state, a black cleared frame and the window's viewport,
// whatever earlier tests left behind.
void ResetFrame();

// A size x size RGB texture whose quadrants have the given colours, top-left,
// top-right, bottom-left and bottom-right of the picture (rows top first, as the
// engine uploads pictures). Returns the GL texture name.
struct COLOUR {
    uint8_t r, g, b;
};
GLuint QuadrantTexture(int size, COLOUR topLeft, COLOUR topRight, COLOUR bottomLeft, COLOUR bottomRight);
inline GLuint SolidTexture(COLOUR colour) { return QuadrantTexture(8, colour, colour, colour, colour); }

// The whole 640 x 480 frame, read back once; At(x, y) with y from the top.
class FRAME {
public:
    FRAME();
    COLOUR At(int x, int y) const;
    bool Lit(int x, int y) const;  // any channel above a dark threshold
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

private:
    int m_Width, m_Height;
    std::vector<uint8_t> m_Pixels;  // RGBA rows, bottom row first as GL reads them
};

// Expects the lit pixels of the frame to be exactly those whose centres lie in
// the rectangle [left, right] x [top, bottom] (pixels, y from the top), give or
// take one pixel at the edges.
void ExpectLitRectangle(const FRAME& frame, float left, float right, float top, float bottom);

// Colours equal within the precision of a 16-bit frame.
::testing::AssertionResult SameColour(COLOUR actual, COLOUR expected);

// Where a point in eye coordinates lands in a 640 x 480 window (y from the top)
// under the camera's projection (fov in degrees, the engine's 4:3 aspect).
struct SCREENPOINT {
    float x, y;
};
SCREENPOINT Project(float fov, float x, float y, float z);

// One glDrawArrays call as DrawScene made it.
struct DRAWCALL {
    GLenum mode;
    GLint first;
    GLsizei count;
    GLint texture;          // bound to GL_TEXTURE_2D
    GLint polygonMode[2];   // front, back
    bool vertexArray, textureArray;
    GLfloat modelview[16];
    std::vector<float> positions;  // count x 3, read through the vertex array pointer
    std::vector<float> mapping;    // count x 2, through the texture-coordinate pointer
};

// Records glDrawArrays calls while alive (the calls still reach GL).
class DRAWRECORDER {
public:
    DRAWRECORDER();
    ~DRAWRECORDER();
    const std::vector<DRAWCALL>& Calls() const;
};
