/*
 * Test helpers draw described scenes on the headless GL engine and read back the results.
 * LoadForDrawing turns a description into a loaded scene, and ResetFrame puts GL into the state
 * every drawing test expects. FRAME reads back the finished picture, which ExpectLitRectangle and
 * SameColour check against positions from Project. A DRAWRECORDER must be built just before
 * DrawScene: while it exists, the program's own glDrawArrays records GL state at each call into a
 * list shared with the hook, then forwards the call to the GL library.
 */
#include "tests/render/draw_test_support.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdio>

#include "tests/scene/scene_fixture.h"
#include "tests/support/headless_engine.h"

// The scene goes through the 3DS writer and loader, so what is drawn is what a loaded file yields.
// The temporary file is removed right after loading, and the caller frees the scene with
// FreeScene.
SCENE3DS* LoadForDrawing(const W3DSSCENE& description) {
    // Other helpers may have made the null device current; drawing needs GL.
    g_Engine = HeadlessEngine();
    std::string path = WriteTempFile(Write3DS(description));
    SCENE3DS* scene = Load3DS(path.c_str(), nullptr);
    remove(path.c_str());
    PrepareScene(scene, DEVICE_NULL);
    return scene;
}

// Undoes whatever an earlier test or effect left on, such as blending, line mode, a bound texture
// or a projection matrix. It leaves a cleared black frame with depth testing set to GL_LEQUAL,
// texturing on, white colour and the modelview matrix current.
void ResetFrame() {
    GLMAIN* engine = HeadlessEngine();
    g_Engine = engine;
    glViewport(0, 0, engine->m_Width, engine->m_Height);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor4f(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Rows y < size/2 take the top colours and the others the bottom ones, with row 0 uploaded first;
// for size 5, half is 2, so rows 0 and 1 are the top. An unpack alignment of 1 allows rows of 3 ×
// size bytes that are not a multiple of 4. A non-mipmap minifying filter keeps the single level
// complete.
GLuint QuadrantTexture(int size, COLOUR topLeft, COLOUR topRight, COLOUR bottomLeft, COLOUR bottomRight) {
    std::vector<uint8_t> pixels((size_t)size * size * 3);
    int half = size / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            COLOUR c = y < half ? (x < half ? topLeft : topRight) : (x < half ? bottomLeft : bottomRight);
            uint8_t* p = &pixels[((size_t)y * size + x) * 3];
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// glFinish waits until drawing is done before the read, and a pack alignment of 1 keeps the RGBA
// rows tightly packed.
FRAME::FRAME() : m_Width(HeadlessEngine()->m_Width), m_Height(HeadlessEngine()->m_Height) {
    m_Pixels.resize((size_t)m_Width * m_Height * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.data());
}

// glReadPixels stores the bottom row first, so y is flipped to count from the top like Project's
// points: with a height of 480, y = 0 reads stored row 479.
COLOUR FRAME::At(int x, int y) const {
    const uint8_t* p = &m_Pixels[((size_t)(m_Height - 1 - y) * m_Width + x) * 4];
    return {p[0], p[1], p[2]};
}

// A pixel is lit when any channel exceeds 24 of 255.
bool FRAME::Lit(int x, int y) const {
    COLOUR c = At(x, y);
    return c.r > 24 || c.g > 24 || c.b > 24;
}

// Pixel centres lie at x + 0.5. Pixels whose centre is within 1 of an edge are counted neither
// inside nor outside, which leaves room for rasterising: with left = 100, pixel 100 (centre 100.5)
// is skipped and pixel 101 (centre 101.5) must be lit.
void ExpectLitRectangle(const FRAME& frame, float left, float right, float top, float bottom) {
    int wrongInside = 0, wrongOutside = 0;
    std::string firstWrong;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            float cx = x + 0.5f, cy = y + 0.5f;
            bool inside = cx > left + 1 && cx < right - 1 && cy > top + 1 && cy < bottom - 1;
            bool outside = cx < left - 1 || cx > right + 1 || cy < top - 1 || cy > bottom + 1;
            bool lit = frame.Lit(x, y);
            if ((inside && !lit) || (outside && lit)) {
                inside ? ++wrongInside : ++wrongOutside;
                if (firstWrong.empty())
                    firstWrong = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    EXPECT_EQ(wrongInside, 0) << "dark pixels inside, first at " << firstWrong;
    EXPECT_EQ(wrongOutside, 0) << "lit pixels outside, first at " << firstWrong;
}

::testing::AssertionResult SameColour(COLOUR actual, COLOUR expected) {
    // Five or six bits per channel: one step is 8 or 4 of 255.
    auto near = [](int a, int b) { return std::abs(a - b) <= 12; };
    // Each channel may differ by up to 12, so 243 still matches 255 but 242 does not.
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
           << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ")";
}

// c is the cotangent of half the fov, which is 1 at fov 90, and screen y grows downward on a frame
// taken as 640 by 480. Project(90, 10, 5, 100) gives ndc (0.1, 0.0667) and the screen point (352,
// 224).
SCREENPOINT Project(float fov, float x, float y, float z) {
    const float aspect = 1.3333330154f;  // the aspect every SetCamera uses
    float c = 1.0f / std::tan(fov * 3.14159265f / 360.0f);
    float ndcX = c * x / z, ndcY = c * aspect * y / z;
    return {(ndcX + 1) * 320.0f, 480.0f - (ndcY + 1) * 240.0f};
}

// ---- the glDrawArrays recorder ---------------------------------------------------

namespace {
// Shared by the glDrawArrays hook and DRAWRECORDER, so only one recording can be active at a time.
bool g_Recording = false;
std::vector<DRAWCALL> g_Calls;

typedef void (*DRAWARRAYS)(GLenum, GLint, GLsizei);

// The GL library's own entry point, behind the definition below.
DRAWARRAYS RealDrawArrays() {
    // RTLD_NEXT skips this program's definition and finds the next one, the GL library's. The
    // lookup runs once.
    static DRAWARRAYS real = (DRAWARRAYS)dlsym(RTLD_NEXT, "glDrawArrays");
    return real;
}

// Copies vertices × floatsPerVertex floats from the client array, which only works when the floats
// are tightly packed, as Record checks. It returns an empty vector when no pointer is set.
std::vector<float> ReadArray(GLenum pointerName, GLsizei vertices, int floatsPerVertex) {
    GLvoid* pointer = nullptr;
    glGetPointerv(pointerName, &pointer);
    const float* floats = (const float*)pointer;
    if (!floats) return {};
    return std::vector<float>(floats, floats + (size_t)vertices * floatsPerVertex);
}

// Captures the state in effect at the moment of the draw. It reads first + count vertices so that
// the copied arrays start at the array's beginning.
void Record(GLenum mode, GLint first, GLsizei count) {
    DRAWCALL call;
    call.mode = mode;
    call.first = first;
    call.count = count;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &call.texture);
    glGetIntegerv(GL_POLYGON_MODE, call.polygonMode);
    call.vertexArray = glIsEnabled(GL_VERTEX_ARRAY);
    call.textureArray = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
    glGetFloatv(GL_MODELVIEW_MATRIX, call.modelview);
    GLint size = 0, stride = -1, type = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &size);
    glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &stride);
    glGetIntegerv(GL_VERTEX_ARRAY_TYPE, &type);
    EXPECT_TRUE(size == 3 && stride == 0 && type == GL_FLOAT) << "vertex array layout";
    glGetIntegerv(GL_TEXTURE_COORD_ARRAY_SIZE, &size);
    glGetIntegerv(GL_TEXTURE_COORD_ARRAY_STRIDE, &stride);
    glGetIntegerv(GL_TEXTURE_COORD_ARRAY_TYPE, &type);
    EXPECT_TRUE(size == 2 && stride == 0 && type == GL_FLOAT) << "texture array layout";
    call.positions = ReadArray(GL_VERTEX_ARRAY_POINTER, first + count, 3);
    call.mapping = ReadArray(GL_TEXTURE_COORD_ARRAY_POINTER, first + count, 2);
    g_Calls.push_back(std::move(call));
}
}  // namespace

// Every glDrawArrays of this test program comes here first: the definition in
// the program takes precedence over the GL library's.
extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    // Recording comes before forwarding, so the state is captured exactly as the real call meets
    // it.
    if (g_Recording) Record(mode, first, count);
    RealDrawArrays()(mode, first, count);
}

// Starting a recording discards the calls of the previous one.
DRAWRECORDER::DRAWRECORDER() {
    g_Calls.clear();
    g_Recording = true;
}

// Calls stay readable after destruction until the next recorder clears them.
DRAWRECORDER::~DRAWRECORDER() { g_Recording = false; }

const std::vector<DRAWCALL>& DRAWRECORDER::Calls() const { return g_Calls; }
