// The generated pictures read back through the engine's own decoders: each at
// the size its effect draws it, the credit plates inside the window and not
// hiding one another, the reticles black where additive drawing must leave the
// view alone, the title a bright name on a dark picture, the same bytes twice.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <GL/gl.h>

#include "image/image.h"
#include "image/sprite.h"
#include "tests/image/image_fixtures.h"
#include "tests/support/fatal_catcher.h"
#include "tests/support/headless_engine.h"
#include "tools/content/content_set.h"
#include "tools/content/pictures/pictures.h"

namespace {
typedef std::vector<uint8_t> BYTES;

// The set is built on the first call and never deleted, so all the tests here share one build of
// the pictures.
const CONTENTSET& Pictures() {
    static CONTENTSET* set = [] {
        CONTENTSET* made = new CONTENTSET;
        BuildPictures(made);
        return made;
    }();
    return *set;
}

// Returns null when the name is missing or the engine's loader detects neither JPEG nor TGA. The
// format is taken from the bytes, not from the name's extension.
std::unique_ptr<IMAGE> Decode(const std::string& name) {
    const BYTES* member = Pictures().Find(name);
    if (!member) return nullptr;
    BYTES bytes = *member;
    FILEBUFFER view = ViewOf(bytes);
    int32_t format = g_ImageLoader.DetectFormat(&view);
    if (format == IMAGE_FORMAT_JPEG) return std::unique_ptr<IMAGE>(IMAGE::LoadJPG(&view, name.c_str()));
    if (format == IMAGE_FORMAT_TGA) return std::unique_ptr<IMAGE>(IMAGE::LoadTGA(&view, name.c_str()));
    return nullptr;
}

// Integer luma with weights 299, 587 and 114 per thousand. White (255, 255, 255) gives 1000 * 255
// / 1000 = 255, and pure red gives 299 * 255 / 1000 = 76.
int Luma(const IMAGE& image, int x, int y) {
    PIXEL p = PixelOf(image, x, y);
    return (299 * p.r + 587 * p.g + 114 * p.b) / 1000;
}

TEST(Pictures, EveryPictureDecodesThroughTheEngineAtItsSize) {
    const struct {
        const char* name;
        int32_t format, width, height, bytesPerPixel;
    } cases[] = {
        {"fscreen.jpg", IMAGE_FORMAT_JPEG, 640, 480, 3},
        {"target1.tga", IMAGE_FORMAT_TGA, 256, 256, 3},
        {"target2.tga", IMAGE_FORMAT_TGA, 256, 256, 3},
        {"ky.jpg", IMAGE_FORMAT_JPEG, 540, 56, 3},
        {"orvel.jpg", IMAGE_FORMAT_JPEG, 380, 56, 3},
        {"ev.jpg", IMAGE_FORMAT_JPEG, 400, 56, 3},
        {"qx.jpg", IMAGE_FORMAT_JPEG, 640, 110, 3},
    };
    // The member count must match the table, so the set can hold no picture beyond the seven
    // listed.
    EXPECT_EQ(Pictures().Members().size(), sizeof cases / sizeof cases[0]);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BYTES* member = Pictures().Find(c.name);
        ASSERT_NE(member, nullptr);
        BYTES bytes = *member;
        FILEBUFFER view = ViewOf(bytes);
        EXPECT_EQ(g_ImageLoader.DetectFormat(&view), c.format);
        std::unique_ptr<IMAGE> image = Decode(c.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->m_Width, c.width);
        EXPECT_EQ(image->m_Height, c.height);
        EXPECT_EQ(image->m_BytesPerPixel, c.bytesPerPixel);
    }
}

// The box starts inverted, left and top huge and right and bottom at -1, so the first inked pixel
// sets all four edges. A right edge still at -1 means no pixel passed the threshold.
struct INKBOX {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

// Gives the bounding box of the pixels whose luma is strictly above the threshold.
INKBOX InkOf(const IMAGE& image, int threshold) {
    INKBOX box;
    for (int y = 0; y < image.m_Height; ++y)
        for (int x = 0; x < image.m_Width; ++x)
            if (Luma(image, x, y) > threshold) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// Plates are drawn plain, each replacing what lies under its whole rectangle.
TEST(Pictures, CreditPlatesFitTheWindowAndLeaveEachOthersInkVisible) {
    const char* order[] = {"ky.jpg", "orvel.jpg", "ev.jpg", "qx.jpg"};
    for (int i = 0; i < 4; ++i) {
        const CREDITPLATE& plate = kCreditPlates[i];
        SCOPED_TRACE(plate.name);
        EXPECT_STREQ(plate.name, order[i]);
        EXPECT_GE(plate.x, 0);
        EXPECT_GE(plate.y, 0);
        EXPECT_LE(plate.x + plate.width, 640);
        EXPECT_LE(plate.y + plate.height, 480);
        if (i > 0) {
            // Start times must strictly increase, so each plate appears after the one before it.
            EXPECT_GT(plate.shownFrom, kCreditPlates[i - 1].shownFrom);
        }

        std::unique_ptr<IMAGE> image = Decode(plate.name);
        ASSERT_NE(image, nullptr);
        INKBOX ink = InkOf(*image, 40);
        ASSERT_FALSE(ink.Empty()) << "a plate with nothing on it";
        // No letter cut off by the plate's edge.
        EXPECT_GT(ink.left, 0);
        EXPECT_GT(ink.top, 0);
        EXPECT_LT(ink.right, image->m_Width - 1);
        EXPECT_LT(ink.bottom, image->m_Height - 1);
        // No later plate covers this one's ink.
        for (int later = i + 1; later < 4; ++later) {
            const CREDITPLATE& over = kCreditPlates[later];
            // The ink box is moved into window coordinates by the plate's position. It is apart
            // when it lies wholly left of, right of, above or below the later plate's rectangle.
            // For example, with plate.x 10 and ink.right 100 the ink ends at column 110, so a
            // later plate at x 111 leaves it visible.
            bool apart = plate.x + ink.right < over.x || plate.x + ink.left >= over.x + over.width ||
                         plate.y + ink.bottom < over.y || plate.y + ink.top >= over.y + over.height;
            EXPECT_TRUE(apart) << "covered by " << over.name;
        }
    }
}

TEST(Pictures, TargetsAreBlackOutsideTheReticleAndBlinkVisibly) {
    std::unique_ptr<IMAGE> one = Decode("target1.tga"), two = Decode("target2.tga");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    int outsideInk = 0, differing = 0, brightest = 0;
    for (int y = 0; y < TARGET_SIDE; ++y)
        for (int x = 0; x < TARGET_SIDE; ++x) {
            PIXEL a = PixelOf(*one, x, y), b = PixelOf(*two, x, y);
            // Measures from each pixel's centre to the picture's centre. A half-pixel margin is
            // allowed beyond kTargetReach.
            float dx = x + 0.5f - TARGET_SIDE / 2, dy = y + 0.5f - TARGET_SIDE / 2;
            if (std::sqrt(dx * dx + dy * dy) > kTargetReach + 0.5f)
                outsideInk += (a.r | a.g | a.b | b.r | b.g | b.b) != 0;
            // Counts a pixel as differing when the green and red differences together exceed 60.
            differing += std::abs(a.g - b.g) + std::abs(a.r - b.r) > 60;
            // Brightness here is taken from the green channel only.
            brightest = std::max({brightest, a.g, b.g});
        }
    EXPECT_EQ(outsideInk, 0) << "additive drawing would tint the view there";
    // Upright as the engine reads the file: the locked state's warm LOCK
    // label stands above the centre, its readouts below.
    int warmAbove = 0, warmBelow = 0;
    // Only the central columns 96 to 159 are scanned. Warm means red above green by more than 60,
    // and rows 100 to 156 around the centre are counted in neither group.
    for (int y = 0; y < TARGET_SIDE; ++y)
        for (int x = 96; x < 160; ++x) {
            PIXEL p = PixelOf(*two, x, y);
            if (p.r <= p.g + 60) continue;
            if (y < 100) ++warmAbove;
            if (y > 156) ++warmBelow;
        }
    EXPECT_GT(warmAbove, 20);
    EXPECT_EQ(warmBelow, 0);
    EXPECT_GT(brightest, 200);
    EXPECT_GT(differing, 1500) << "the two states must differ enough for the blink to read";
    // The reticle is centred where the effect's drawing position puts the
    // window's centre.
    EXPECT_EQ(TARGET_X + TARGET_SIDE / 2, 320);
    EXPECT_EQ(TARGET_Y + TARGET_SIDE / 2, 240);
}

TEST(Pictures, TitleIsABrightNameOnADarkPicture) {
    std::unique_ptr<IMAGE> title = Decode("fscreen.jpg");
    ASSERT_NE(title, nullptr);
    long total = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) total += Luma(*title, x, y);
    // The mean luma over all 640 x 480 pixels must stay below 50.
    EXPECT_LT(total / (640 * 480), 50) << "a dark picture";
    INKBOX name = InkOf(*title, 200);
    ASSERT_FALSE(name.Empty());
    // The midpoint of the ink brighter than 200 must lie within 8 pixels of column 320.
    EXPECT_NEAR((name.left + name.right) / 2, 320, 8) << "the name centred";
    EXPECT_GT(name.right - name.left, 320) << "the name large";
    EXPECT_GT(name.top, 100);
    EXPECT_LT(name.bottom, 300);
}

// The whole credits page as the engine draws it: the four plates, cut into
// tiles and drawn plain at their places over the black frame, show each
// plate's light where it belongs and nothing anywhere else.
TEST(Pictures, CreditsPageAsTheEngineDrawsIt) {
    CatchFatalErrors();
    GLMAIN* engine = HeadlessEngine();
    // Black clear with fog and lighting off, so anything lit outside the plates comes only from
    // the sprites.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    std::vector<std::unique_ptr<IMAGE>> plates;
    for (const CREDITPLATE& plate : kCreditPlates) {
        std::string path = ScratchPath(plate.name);
        WriteBytes(path, *Pictures().Find(plate.name));
        std::unique_ptr<SPRITE2D> sprite(engine->LoadSprite(path.c_str(), nullptr, nullptr));
        // Plates are drawn in table order, so where rectangles overlap a later plate replaces an
        // earlier one.
        engine->m_SpriteDrawer->DrawSprite(sprite.get(), plate.x, plate.y, SPRITE_PLAIN);
        plates.push_back(Decode(plate.name));
    }
    for (int i = 0; i < 4; ++i) {
        const CREDITPLATE& plate = kCreditPlates[i];
        SCOPED_TRACE(plate.name);
        long drawn = 0, painted = 0;
        for (int y = 0; y < plate.height; ++y)
            for (int x = 0; x < plate.width; ++x) {
                Rgba p = ReadPixel(plate.x + x, plate.y + y);
                drawn += (299 * p.r + 587 * p.g + 114 * p.b) / 1000;
                painted += Luma(*plates[i], x, y);
            }
        // Summed luma over each plate's rectangle must come within 2% of the decoded picture's
        // sum. Totals are compared rather than single pixels.
        EXPECT_NEAR((double)drawn, (double)painted, 0.02 * painted);
    }
    int stray = 0;
    // Samples every second pixel in each direction. Any sample outside every plate rectangle that
    // is not near black counts as stray.
    for (int y = 0; y < 480; y += 2)
        for (int x = 0; x < 640; x += 2) {
            bool onPlate = false;
            for (const CREDITPLATE& plate : kCreditPlates)
                onPlate = onPlate || (x >= plate.x && x < plate.x + plate.width && y >= plate.y &&
                                      y < plate.y + plate.height);
            Rgba p = ReadPixel(x, y);
            if (!onPlate && (p.r | p.g | p.b) > 2) ++stray;
        }
    EXPECT_EQ(stray, 0);
}

TEST(Pictures, IdenticalBytesOnTwoRuns) {
    // A second, independent build must produce the same member count and identical bytes for every
    // member.
    CONTENTSET again;
    BuildPictures(&again);
    ASSERT_EQ(again.Members().size(), Pictures().Members().size());
    for (const CONTENTMEMBER& member : again.Members()) {
        SCOPED_TRACE(member.name);
        const BYTES* first = Pictures().Find(member.name);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(*first == member.bytes);
    }
}
}  // namespace
