// The layer's bitmap font on the headless GL engine: TextOut draws the glyph
// pictures pixel for pixel, leaves the caller's GL state alone and ignores the
// state it finds; wglUseFontBitmaps lists draw the same glyphs.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/font_glyphs.h"
#include "platform/win32.h"
#include "tests/support/headless_engine.h"

namespace {
// Only red, green and blue are compared; FromWindow drops the alpha that glReadPixels returns.
struct Colour {
    unsigned char r, g, b;
    bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b; }
};
// Full or zero channels only: exact in any colour depth the window may have.
const Colour kRed{255, 0, 0};
const Colour kYellow{255, 255, 0};
const Colour kBlue{0, 0, 255};
const Colour kGreen{0, 255, 0};
const Colour kBlack{0, 0, 0};

// RGB packs the three channels into the COLORREF that the DC text settings take and return.
COLORREF ToColorRef(Colour c) { return RGB(c.r, c.g, c.b); }

// The whole window, rows top first.
class Picture {
public:
    // The size is copied from the headless engine's window. pixels is row-major with the top row
    // first, so pixel (x, y) is at index y * width + x.
    int width = 0, height = 0;
    std::vector<Colour> pixels;

    // Reads the whole colour buffer back as RGBA bytes and reorders it into this top-first layout,
    // so that it can be compared with a picture painted in client coordinates.
    static Picture FromWindow() {
        Picture picture;
        picture.width = HeadlessEngine()->m_Width;
        picture.height = HeadlessEngine()->m_Height;
        std::vector<unsigned char> rgba((size_t)picture.width * picture.height * 4);
        // The pack settings are saved and restored around the read so that alignment 1 and row
        // length 0, which give tightly packed rows here, do not leak into the GL state that later
        // code sees.
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glPopClientAttrib();
        picture.pixels.resize((size_t)picture.width * picture.height);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const unsigned char* p =
                    &rgba[((size_t)(picture.height - 1 - y) * picture.width + x) * 4];
                picture.At(x, y) = {p[0], p[1], p[2]};
            }
        return picture;
    }
    // Builds the expected picture: a window of one colour, onto which PaintText then lays the
    // glyphs.
    static Picture Filled(Colour colour) {
        Picture picture;
        picture.width = HeadlessEngine()->m_Width;
        picture.height = HeadlessEngine()->m_Height;
        picture.pixels.assign((size_t)picture.width * picture.height, colour);
        return picture;
    }
    // There is no bounds check here; PaintText clips its coordinates before calling At.
    Colour& At(int x, int y) { return pixels[(size_t)y * width + x]; }

    // Paints text as the font's pictures say it looks; background nullptr keeps
    // the pixels under empty glyph pixels.
    void PaintText(int64_t x, int64_t y, const std::string& text, Colour ink, const Colour* paper) {
        for (size_t i = 0; i < text.size(); ++i) {
            const unsigned char* rows = platform::GlyphRows((unsigned char)text[i]);
            for (int row = 0; row < platform::kGlyphHeight; ++row)
                for (int column = 0; column < platform::kGlyphWidth; ++column) {
                    int64_t px = x + (int64_t)i * platform::kGlyphWidth + column, py = y + row;
                    // Glyph pixels outside the window are skipped, which gives the expected
                    // picture for text cut at any edge or drawn entirely outside the window.
                    if (px < 0 || py < 0 || px >= width || py >= height) continue;
                    // Each byte is one glyph row, and its most significant bit is the leftmost
                    // column, so column c tests bit 0x80 >> c.
                    bool lit = rows[row] & (0x80 >> column);
                    if (lit)
                        At((int)px, (int)py) = ink;
                    else if (paper)
                        At((int)px, (int)py) = *paper;
                }
        }
    }
};

// Counts differing pixels and describes the first one.
::testing::AssertionResult SamePicture(const Picture& actual, const Picture& expected) {
    // Both indexes walk expected's size; the two pictures come from the same engine window, so
    // they have the same dimensions.
    size_t differences = 0;
    std::string first;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            Colour a = actual.pixels[(size_t)y * actual.width + x];
            Colour e = expected.pixels[(size_t)y * expected.width + x];
            if (a == e) continue;
            // Only the first differing pixel is described, but counting goes on so that the
            // message shows how much of the picture is wrong.
            if (!differences++)
                first = "first at (" + std::to_string(x) + ", " + std::to_string(y) + "): got " +
                        std::to_string(a.r) + "," + std::to_string(a.g) + "," +
                        std::to_string(a.b) + " expected " + std::to_string(e.r) + "," +
                        std::to_string(e.g) + "," + std::to_string(e.b);
        }
    if (!differences) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differences << " pixels differ, " << first;
}

// glClear obeys the scissor test and the colour mask, so both are set to cover the whole window
// and write every channel. The push and pop keep the caller's scissor, mask and clear colour.
void FillWindow(Colour colour) {
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
}

// The fixture gives each test the same starting point: opaque background mode, yellow text on
// blue, and a red window. The engine and its DC are shared across tests, so these settings are put
// back every time.
class TextOutput : public ::testing::Test {
protected:
    void SetUp() override {
        engine = HeadlessEngine();
        dc = engine->m_DeviceContext;
        ASSERT_NE(dc, nullptr);
        SetBkMode(dc, OPAQUE);
        SetTextColor(dc, ToColorRef(kYellow));
        SetBkColor(dc, ToColorRef(kBlue));
        FillWindow(kRed);
    }
    // Borrowed from HeadlessEngine and not owned by the fixture.
    GLMAIN* engine = nullptr;
    HDC dc = nullptr;
};

// x and y are the client position of the first glyph cell's top-left corner; opaque chooses
// between OPAQUE and TRANSPARENT background mode.
struct TextCase {
    const char* name;
    int x, y;
    std::string text;
    bool opaque;
};

class TextPixels : public TextOutput, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextPixels, DrawsTheGlyphPicturesAndNothingElse) {
    const TextCase& c = GetParam();
    SetBkMode(dc, c.opaque ? OPAQUE : TRANSPARENT);
    // Any GL error that TextOut leaves behind is caught by the check on the next line.
    EXPECT_TRUE(TextOut(dc, c.x, c.y, c.text.data(), (int)c.text.size()));
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

    Picture expected = Picture::Filled(kRed);
    // In transparent mode no paper is given, so the red under the empty glyph pixels is expected
    // to stay.
    expected.PaintText(c.x, c.y, c.text, kYellow, c.opaque ? &kBlue : nullptr);
    EXPECT_TRUE(SamePicture(Picture::FromWindow(), expected));
}

// Besides ordinary text, the cases cover codes with no printable glyph, text cut at each edge,
// text entirely outside the window, an empty string, and INT_MIN or INT_MAX starting points, where
// the position arithmetic must not wrap back into the window.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextPixels,
    ::testing::Values(
        TextCase{"opaque", 100, 50, "Hg|~ 0Ox", true},
        TextCase{"transparent", 100, 50, "Hg|~ 0Ox", false},
        TextCase{"every_printable_character", 0, 200,
                 " !\"#$%&'()*+,-./"
                 "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
                 true},
        TextCase{"codes_without_glyphs_draw_the_box", 20, 20, std::string("a\x01\x7F\xC8z", 5),
                 true},
        TextCase{"cut_at_left_and_top", -5, -4, "ABC", true},
        TextCase{"first_characters_left_of_the_window", -20, 30, "ABCDE", true},
        TextCase{"cut_at_right_and_bottom", 629, 473, "WMW", true},
        TextCase{"cut_on_all_sides_at_once", -3, -2, std::string(90, 'W'), true},
        TextCase{"empty", 10, 10, "", true}, TextCase{"left_of_the_window", -1000, 20, "ABC", true},
        TextCase{"right_of_the_window", 640, 20, "ABC", true},
        TextCase{"below_the_window", 10, 480, "ABC", true},
        TextCase{"above_the_window", 10, -12, "ABC", true},
        TextCase{"far_left_corner", INT_MIN, INT_MIN, "ABC", true},
        TextCase{"far_right_corner", INT_MAX, INT_MAX, "ABC", true}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Each refusal must return FALSE and leave the red window untouched; the final comparison checks
// this for all four calls together.
TEST_F(TextOutput, RefusesBadArgumentsWithoutDrawing) {
    const char text[] = "ABC";
    EXPECT_FALSE(TextOut(nullptr, 10, 10, text, 3));
    EXPECT_FALSE(TextOut(dc, 10, 10, nullptr, 3));
    EXPECT_FALSE(TextOut(dc, 10, 10, text, -1));
    // Without a current GL context there is nothing to draw into.
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_FALSE(TextOut(dc, 10, 10, text, 3));
    // The context is made current again before the read-back, because FromWindow reads the window
    // through GL.
    ASSERT_TRUE(wglMakeCurrent(dc, engine->m_RenderingContext));
    EXPECT_TRUE(SamePicture(Picture::FromWindow(), Picture::Filled(kRed)));
}

// The engine's Print: green on black at the truncated position.
TEST_F(TextOutput, EnginePrintDrawsGreenOnBlack) {
    // Expected at (10, 20), so the fractional position is truncated rather than rounded; rounding
    // would give (11, 21).
    engine->Print(10.9f, 20.7f, "%d%s", 42, "!");
    Picture expected = Picture::Filled(kRed);
    expected.PaintText(10, 20, "42!", kGreen, &kBlack);
    EXPECT_TRUE(SamePicture(Picture::FromWindow(), expected));
}

// ---- GL state ----------------------------------------------------------------

struct StateValue {
    // A named GL query with its values, kept as floats so that matrices, enums and flags can all
    // be compared the same way.
    const char* name;
    std::vector<GLfloat> values;
};

// Takes a snapshot of GL state as a list in a fixed order, so two snapshots can be compared entry
// by entry. Each query reads into a 16-float buffer, enough for a matrix, and keeps only its first
// count values; each capability is stored as 1 or 0.
std::vector<StateValue> QueryState() {
    struct Query {
        const char* name;
        GLenum which;
        int count;
    };
    static const Query kQueries[] = {
        {"projection matrix", GL_PROJECTION_MATRIX, 16},
        {"modelview matrix", GL_MODELVIEW_MATRIX, 16},
        {"texture matrix", GL_TEXTURE_MATRIX, 16},
        {"matrix mode", GL_MATRIX_MODE, 1},
        {"projection stack depth", GL_PROJECTION_STACK_DEPTH, 1},
        {"modelview stack depth", GL_MODELVIEW_STACK_DEPTH, 1},
        {"attribute stack depth", GL_ATTRIB_STACK_DEPTH, 1},
        {"client attribute stack depth", GL_CLIENT_ATTRIB_STACK_DEPTH, 1},
        {"viewport", GL_VIEWPORT, 4},
        {"scissor box", GL_SCISSOR_BOX, 4},
        {"current colour", GL_CURRENT_COLOR, 4},
        {"raster position", GL_CURRENT_RASTER_POSITION, 4},
        {"raster colour", GL_CURRENT_RASTER_COLOR, 4},
        {"raster position valid", GL_CURRENT_RASTER_POSITION_VALID, 1},
        {"clear colour", GL_COLOR_CLEAR_VALUE, 4},
        {"colour mask", GL_COLOR_WRITEMASK, 4},
        {"depth mask", GL_DEPTH_WRITEMASK, 1},
        {"depth function", GL_DEPTH_FUNC, 1},
        {"blend source", GL_BLEND_SRC, 1},
        {"blend destination", GL_BLEND_DST, 1},
        {"draw buffer", GL_DRAW_BUFFER, 1},
        {"unpack alignment", GL_UNPACK_ALIGNMENT, 1},
        {"unpack row length", GL_UNPACK_ROW_LENGTH, 1},
        {"unpack LSB first", GL_UNPACK_LSB_FIRST, 1},
        {"texture binding", GL_TEXTURE_BINDING_2D, 1},
        {"list base", GL_LIST_BASE, 1},
    };
    static const struct {
        const char* name;
        GLenum capability;
    } kCapabilities[] = {
        {"depth test", GL_DEPTH_TEST},
        {"2D texturing", GL_TEXTURE_2D},
        {"blending", GL_BLEND},
        {"lighting", GL_LIGHTING},
        {"fog", GL_FOG},
        {"scissor test", GL_SCISSOR_TEST},
        {"alpha test", GL_ALPHA_TEST},
        {"cull face", GL_CULL_FACE},
        {"stencil test", GL_STENCIL_TEST},
        {"clip plane 0", GL_CLIP_PLANE0},
    };
    std::vector<StateValue> state;
    for (const Query& query : kQueries) {
        // The buffer is zeroed so that entries a query does not fill are never compared as
        // leftover data.
        GLfloat values[16] = {};
        glGetFloatv(query.which, values);
        state.push_back({query.name, std::vector<GLfloat>(values, values + query.count)});
    }
    for (const auto& capability : kCapabilities)
        state.push_back({capability.name, {glIsEnabled(capability.capability) ? 1.0f : 0.0f}});
    return state;
}

// Settings no caller would leave by chance, so that each one shows if it changes.
void SetUnusualState() {
    // The projection and modelview matrices are pushed here and popped by the test; the texture
    // matrix is only overwritten, so the test resets it with glLoadIdentity.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glFrustum(-2, 3, -1, 1.5, 1, 50);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(2, 3, 4);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(1, 2, -7);
    glRotatef(33, 1, 1, 0);
    glViewport(7, 9, 300, 200);
    glScissor(3, 4, 50, 60);
    glColor4f(0.25f, 0.5f, 0.75f, 0.125f);
    glRasterPos3f(0.1f, 0.2f, -8.0f);
    glClearColor(0.5f, 0.25f, 0.125f, 1.0f);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_GREATER);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 5);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
    glListBase(17);
    for (GLenum capability :
         {GL_DEPTH_TEST, GL_TEXTURE_2D, GL_BLEND, GL_FOG, GL_SCISSOR_TEST, GL_CULL_FACE})
        glEnable(capability);
    glDisable(GL_LIGHTING);
    // The matrix mode is left at GL_TEXTURE, so a text routine that switches modes and does not
    // switch back shows up in the matrix-mode query.
    glMatrixMode(GL_TEXTURE);
}

TEST_F(TextOutput, LeavesTheCallersGlStateAsItWas) {
    // The attribute pushes come before the unusual state is set, so that the pops at the end undo
    // it for later tests.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    SetUnusualState();
    std::vector<StateValue> before = QueryState();
    // Both background modes are tried, since opaque text draws its background and transparent text
    // does not.
    for (bool opaque : {true, false}) {
        SetBkMode(dc, opaque ? OPAQUE : TRANSPARENT);
        EXPECT_TRUE(TextOut(dc, 30, 40, "State", 5));
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        std::vector<StateValue> after = QueryState();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i].values, before[i].values) << before[i].name;
    }
    // glPopMatrix acts on the current mode, so each stack is selected before its pop, in the
    // reverse order of SetUnusualState's pushes.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

// apply sets one piece of GL state that would hide, recolour or move the text if TextOut drew
// through it.
struct HostileCase {
    const char* name;
    void (*apply)();
};

// The 1 x 1 texture is created once and reused on later calls. With GL_REPLACE and texturing
// enabled, any fragment drawn would come out black.
void BindBlackTexture() {
    static GLuint texture = 0;
    if (!texture) {
        const unsigned char black[4] = {0, 0, 0, 255};
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
}
// The depth buffer is cleared to 0.0 and GL_LESS is used, so no fragment can pass the depth test.
void FailEveryDepthTest() {
    glClearDepth(0.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
}
// The blend factors (GL_ZERO, GL_ONE) keep the destination exactly as it was.
void BlendToNothing() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ONE);
}
// With GL_NEVER, the alpha test discards every fragment.
void FailEveryAlphaTest() {
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_NEVER, 0);
}
void ScissorElsewhere() {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 5, 5);
}
// This moves the drawing area into a corner away from the text.
void ShrinkViewport() { glViewport(400, 300, 20, 20); }
void MoveCamera() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-5, 1, -3, 2, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glRotatef(90, 0, 0, 1);
}
void StopColourWrites() { glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE); }
// Linear fog that ends at -99 puts every fragment at or beyond the fog end, so each one gets the
// full black fog colour.
void ThickBlackFog() {
    const GLfloat black[4] = {0, 0, 0, 1};
    glFogfv(GL_FOG_COLOR, black);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, -100);
    glFogf(GL_FOG_END, -99);
    glEnable(GL_FOG);
}
// With zero ambient light and no light enabled, lit geometry comes out black.
void LightingWithoutLights() {
    const GLfloat none[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glEnable(GL_LIGHTING);
}
// The GL_CLEAR logic op writes zero into every pixel it touches.
void ClearingLogicOp() {
    glEnable(GL_COLOR_LOGIC_OP);
    glLogicOp(GL_CLEAR);
}
// The plane (0, 0, 0, -1) evaluates to -1 at every point with w = 1; a negative value is clipped,
// so everything is clipped.
void ClipPlaneCuttingEverything() {
    const GLdouble nothing[4] = {0, 0, 0, -1};
    glClipPlane(GL_CLIP_PLANE0, nothing);
    glEnable(GL_CLIP_PLANE0);
}
// These unpack settings would change how glyph bitmap bytes are read if TextOut uploaded them
// under the caller's pixel store.
void OddUnpacking() {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 3);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 2);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
}

class HostileState : public TextOutput, public ::testing::WithParamInterface<HostileCase> {};

// Whatever the caller left behind, the text comes out the same.
TEST_P(HostileState, DoesNotChangeTheText) {
    // Everything is pushed before the hostile state is applied, so that it is gone before the
    // read-back and before the next case, which shares the same context.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    GetParam().apply();
    EXPECT_TRUE(TextOut(dc, 200, 100, "Hostile", 7));
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    // The error check comes after the pops, so it covers TextOut and the restore sequence
    // together.
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

    Picture expected = Picture::Filled(kRed);
    expected.PaintText(200, 100, "Hostile", kYellow, &kBlue);
    EXPECT_TRUE(SamePicture(Picture::FromWindow(), expected));
}

INSTANTIATE_TEST_SUITE_P(
    States, HostileState,
    ::testing::Values(HostileCase{"black_texture", BindBlackTexture},
                      HostileCase{"failing_depth_test", FailEveryDepthTest},
                      HostileCase{"blending_to_nothing", BlendToNothing},
                      HostileCase{"alpha_test_never", FailEveryAlphaTest},
                      HostileCase{"scissor_elsewhere", ScissorElsewhere},
                      HostileCase{"small_viewport", ShrinkViewport},
                      HostileCase{"moved_camera", MoveCamera},
                      HostileCase{"colour_writes_off", StopColourWrites},
                      HostileCase{"thick_fog", ThickBlackFog},
                      HostileCase{"lighting_without_lights", LightingWithoutLights},
                      HostileCase{"clearing_logic_op", ClearingLogicOp},
                      HostileCase{"clip_plane_cutting_everything", ClipPlaneCuttingEverything},
                      HostileCase{"odd_unpacking", OddUnpacking}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// ---- display lists -------------------------------------------------------------

// Sets the raster position to client pixel (x, y) counted from the top-left.
void RasterAtClientPixel(int x, int y) {
    // glRasterPos at (-1, -1) under identity matrices sets the window's bottom-left corner. The
    // empty glBitmap then moves the raster position by whole pixels. GL rows count from the
    // bottom, so client row y becomes row height - 1 - y.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos2f(-1, -1);
    glBitmap(0, 0, 0, 0, (GLfloat)x, (GLfloat)(HeadlessEngine()->m_Height - 1 - y), nullptr);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

TEST_F(TextOutput, FontListsDrawTheGlyphsOnTheBaseline) {
    // The engine built lists for codes 32..127 in InitGL; build 0..255 as well.
    GLuint all = glGenLists(256);
    // Building lists for codes 0 to 255 lets codes without glyphs be drawn through lists as well.
    ASSERT_TRUE(wglUseFontBitmaps(dc, 0, 256, all));
    const std::string text = std::string("Agj|~", 5);
    const std::string unknown = std::string("\x05\xC8", 2);

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glColor3ub(kYellow.r, kYellow.g, kYellow.b);
    // Baselines: the bottom of row kGlyphBaselineRow of a cell at (50, 60) and (50, 90).
    RasterAtClientPixel(50, 60 + platform::kGlyphBaselineRow);
    // The engine's lists start at code 32, so the base is shifted down by 32 to make each byte its
    // own list; 'A' (65) calls list m_FontListBase + 33.
    glListBase(engine->m_FontListBase - 32);
    glCallLists((GLsizei)text.size(), GL_UNSIGNED_BYTE, text.data());
    GLfloat raster[4];
    // The raster position is read right after the first string, to check how far the five lists
    // moved it.
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    RasterAtClientPixel(50, 90 + platform::kGlyphBaselineRow);
    // Codes 0x05 and 0xC8 are outside 32..127, so they use the lists built above.
    glListBase(all);
    glCallLists((GLsizei)unknown.size(), GL_UNSIGNED_BYTE, unknown.data());
    glPopAttrib();
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

    // Each list moves the raster position on by one character.
    EXPECT_EQ(raster[0], 50.0f + platform::kGlyphWidth * (float)text.size());
    Picture expected = Picture::Filled(kRed);
    // No paper is given, because the lists draw only the lit glyph pixels.
    expected.PaintText(50, 60, text, kYellow, nullptr);
    expected.PaintText(50, 90, unknown, kYellow, nullptr);
    EXPECT_TRUE(SamePicture(Picture::FromWindow(), expected));

    // TextOut at the same places gives the same picture.
    FillWindow(kRed);
    // Transparent mode matches the lists, which leave unlit pixels alone, so the same expected
    // picture applies.
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 50, 60, text.data(), (int)text.size());
    TextOut(dc, 50, 90, unknown.data(), (int)unknown.size());
    EXPECT_TRUE(SamePicture(Picture::FromWindow(), expected));
    // The 256 lists are deleted so that their names do not stay in use in the shared context.
    glDeleteLists(all, 256);
}

TEST_F(TextOutput, FontListsNeedAContextAndRoomForTheirNames) {
    // Refused: a null DC, list base 0, and 0xFFFFFFF0, where 96 names would run past 0xFFFFFFFF
    // and wrap around to 0x50.
    EXPECT_FALSE(wglUseFontBitmaps(nullptr, 32, 96, 1000));
    EXPECT_FALSE(wglUseFontBitmaps(dc, 32, 96, 0));
    EXPECT_FALSE(wglUseFontBitmaps(dc, 32, 96, 0xFFFFFFF0u));
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    // With the context released, there is nowhere to build the lists, so the call returns FALSE.
    EXPECT_FALSE(wglUseFontBitmaps(dc, 32, 96, 1000));
    ASSERT_TRUE(wglMakeCurrent(dc, engine->m_RenderingContext));
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// ---- font objects and text settings ----------------------------------------

TEST_F(TextOutput, FontObjectsSelectAndDeleteSafely) {
    // The face name, size and style are accepted, but the drawing below shows they do not change
    // the glyphs.
    HFONT first =
        CreateFont(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                   CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, "Typewriter");
    HFONT second = CreateFont(40, 0, 0, 0, 0, TRUE, FALSE, FALSE, 0, 0, 0, 0, 0, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);

    HGDIOBJ original = SelectObject(dc, first);
    // The first selection returns the font the engine keeps in m_Font.
    EXPECT_EQ(original, (HGDIOBJ)engine->m_Font);
    EXPECT_EQ(SelectObject(dc, second), (HGDIOBJ)first);
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_FALSE(DeleteObject(first));  // already gone
    EXPECT_FALSE(DeleteObject(nullptr));
    // Selecting a deleted font returns nullptr, and the selection stays on second, which the later
    // SelectObject(dc, original) confirms by returning second.
    EXPECT_EQ(SelectObject(dc, first), nullptr);  // a deleted font is not selected
    EXPECT_EQ(SelectObject(nullptr, second), nullptr);
    // Any font draws with the one bitmap font.
    EXPECT_TRUE(TextOut(dc, 4, 4, "Big", 3));
    Picture expected = Picture::Filled(kRed);
    expected.PaintText(4, 4, "Big", kYellow, &kBlue);
    EXPECT_TRUE(SamePicture(Picture::FromWindow(), expected));

    // Putting the engine's font back and deleting second leaves the DC as the next test expects.
    EXPECT_EQ(SelectObject(dc, original), (HGDIOBJ)second);
    EXPECT_TRUE(DeleteObject(second));
}

TEST_F(TextOutput, TextSettingsReturnWhatTheyReplace) {
    // Each setter returns the value it replaced, and each pair of calls ends by restoring the
    // fixture's setting.
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), ToColorRef(kYellow));
    EXPECT_EQ(SetTextColor(dc, ToColorRef(kYellow)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(dc, RGB(4, 5, 6)), ToColorRef(kBlue));
    EXPECT_EQ(SetBkColor(dc, ToColorRef(kBlue)), RGB(4, 5, 6));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    // The refused mode returns 0, and the next call returning TRANSPARENT shows that the mode was
    // kept.
    EXPECT_EQ(SetBkMode(dc, 77), 0);  // not a mode: refused, mode kept
    EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
    // A null DC gives 0xFFFFFFFF, the value Win32 names CLR_INVALID, from both colour setters.
    EXPECT_EQ(SetTextColor(nullptr, 0), 0xFFFFFFFFu);
    EXPECT_EQ(SetBkColor(nullptr, 0), 0xFFFFFFFFu);
    EXPECT_EQ(SetBkMode(nullptr, OPAQUE), 0);
}

// A glyph copied onto the wrong character, or left empty, shows up here.
TEST(FontGlyphs, EveryPrintableCharacterHasItsOwnPicture) {
    std::set<std::vector<unsigned char>> seen;
    // Code 32 is skipped, since the space is meant to be blank; every other code from 33 through
    // 127 must have a glyph that is not empty.
    for (int code = 33; code <= 127; ++code) {
        const unsigned char* rows = platform::GlyphRows((unsigned long)code);
        std::vector<unsigned char> picture(rows, rows + platform::kGlyphHeight);
        EXPECT_NE(picture, std::vector<unsigned char>(platform::kGlyphHeight, 0))
            << "code " << code;
        // insert returns false in .second when the picture is already in the set, which marks a
        // glyph repeated from an earlier code.
        EXPECT_TRUE(seen.insert(picture).second) << "code " << code << " repeats a picture";
    }
}

}  // namespace
