// "explode.cvi": a blast behind the city's towers at night. A white flash, a
// fireball that swells and rolls upwards, its surface churning, its heat running
// from white through orange to red and into dark smoke; a faint shock ring;
// embers thrown out on arcs; the glow on the sky dying away. The last second
// fades to black, so the start over from the flash is a clean cut.
#include <cmath>
#include <vector>

#include "tools/content/animations/animations.h"
#include "tools/content/animations/frames.h"
#include "tools/content/pictures/gradient.h"
#include "tools/content/pictures/looks.h"
#include "tools/content/pictures/noise.h"
#include "tools/content/pictures/random.h"
#include "tools/content/pictures/shapes.h"

using namespace paint;

namespace {
const float kSecondsPerFrame = 1.0f / 16.0f;  // played at 0.016 frames per millisecond
const float kGroundY = 206.0f;                // where the blast sits, behind the towers
const float kCentreX = 168.0f;

// Light given off by fire at a heat from 0 (none) to 1 (white hot).
const RAMP kFireRamp = {{0.00f, Hex(0x000000)}, {0.12f, Hex(0x3A0600)}, {0.30f, Hex(0xB02A04)},
                        {0.50f, Hex(0xFF6A10)}, {0.70f, Hex(0xFFAE40)}, {0.88f, Hex(0xFFE8A0)},
                        {1.00f, Hex(0xFFFFF0)}};

struct BLAST {
    float t;            // seconds since the flash
    float x, y;         // fireball centre
    float radius;
    float cooling;      // 1 at the start, towards 0 as the fire burns out
    float flash;        // whole-sky light of the first instants
    float fade;         // 1, falling to 0 over the last second
};

BLAST BlastAt(float t) {
    BLAST blast;
    blast.t = t;
    blast.radius = 98.0f * (1.0f - std::exp(-t / 0.32f)) * (1.0f + 0.07f * t) + 4.0f;
    blast.x = kCentreX;
    blast.y = kGroundY - 0.55f * blast.radius - 22.0f * t;
    blast.cooling = std::exp(-t / 1.05f);
    blast.flash = std::exp(-t / 0.11f);
    blast.fade = 1.0f - SmoothStep(3.8f, 4.85f, t);
    return blast;
}

void PaintSky(CANVAS* canvas, const BLAST& blast) {
    float light = (0.08f + 0.92f * blast.cooling) * blast.fade;
    AddGlow(canvas, {blast.x, blast.y}, blast.radius * 0.9f, Hex(0xFF5A18), 0.5f * light, 1.3f);
    AddGlow(canvas, {blast.x, kGroundY - 10}, 40.0f + 220.0f * blast.t, Hex(0xFFE0B0), 1.5f * blast.flash, 1.3f);
    // The first instant whites out the whole sky; the towers stand black in it.
    float whiteOut = 0.95f * std::pow(blast.flash, 2.5f);
    RGB flashColour = Lerp(Hex(0xFF8840), Hex(0xFFF0DC), blast.flash);
    for (RGB& pixel : canvas->Pixels()) pixel += flashColour * whiteOut;
}

struct FIREPOINT {
    float density;  // 0 outside the ball
    float heat;     // 0 to 1: how much light the fire gives off there
    float lit;      // 0 to 1: how much of the fire's light falls on the smoke there
};

FIREPOINT SampleFireball(const BLAST& blast, float x, float y) {
    float px = (x - blast.x) / blast.radius, py = (y - blast.y) / blast.radius;
    float r = std::sqrt(px * px + py * py);
    FIREPOINT point{0, 0, 0};
    // A lumpy rim that spreads wider at its foot, where the blast meets the ground.
    float spread = r * (1.0f - 0.18f * Clamp01(py));
    if (spread > 1.46f) return point;  // beyond the reach of any lump
    float t = blast.t;
    // Churning: the pattern is warped by slower noise and rolls up through the ball.
    float wx = px + 0.3f * Fbm3(px * 1.6f, py * 1.6f, t * 0.5f, 31, {2, 2.0f, 0.5f});
    float wy = py + 0.3f * Fbm3(px * 1.6f + 7.3f, py * 1.6f, t * 0.5f, 32, {2, 2.0f, 0.5f});
    float billow = Fbm3(wx * 2.6f, wy * 2.6f + t * 0.7f, t * 0.35f, 33, {5, 2.0f, 0.55f});
    point.density = SmoothStep(0.0f, 0.2f, 1.0f - spread + 0.45f * billow);
    if (point.density <= 0.001f) return point;
    float crease = Turbulence3(wx * 3.4f, wy * 3.4f + t * 0.7f, t * 0.3f + 5.0f, 34, {3, 2.0f, 0.5f});
    // Fire burns in the heart and along the lumps; the creases between them
    // are smoke. As the fire cools the smoke wins, with veins still glowing.
    float fire = (1.05f - r) * 1.3f + 0.9f * billow - 0.9f * crease;
    float veins = SmoothStep(0.55f, 0.85f, 1.0f - crease * 2.2f) * Clamp01(1.0f - r) * std::exp(-t / 2.2f);
    point.heat = Clamp01(Clamp01(fire) * blast.cooling * 1.3f + 0.45f * veins);
    // Lit from the fire below and inside: the underside and the lumps facing
    // down catch it, the top is in its own shadow.
    point.lit = Clamp01(0.45f + 0.6f * py + 0.8f * billow - 0.6f * crease);
    return point;
}

void PaintFireball(CANVAS* canvas, const BLAST& blast) {
    float reach = blast.radius * 1.46f;
    int x0 = std::max(0, (int)(blast.x - reach)), x1 = std::min(canvas->Width() - 1, (int)(blast.x + reach));
    int y0 = std::max(0, (int)(blast.y - reach)), y1 = std::min(canvas->Height() - 1, (int)(blast.y + reach));
    // The smoke thins away as the blast dies; the fire's light on it fades sooner.
    float smokeOpacity = 1.0f - SmoothStep(2.6f, 4.7f, blast.t);
    float fireLight = 0.15f + 0.85f * std::exp(-blast.t / 1.6f);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            FIREPOINT point = SampleFireball(blast, x + 0.5f, y + 0.5f);
            if (point.density <= 0.001f) continue;
            RGB smoke = Lerp(Hex(0x070606), Hex(0x3C3430), point.lit) +
                        Hex(0xFF5A18) * (0.5f * fireLight * point.lit * point.lit);
            RGB emission = RampAt(kFireRamp, point.heat) * 1.3f;
            RGB colour = smoke * (1.0f - Clamp01(point.heat * 2.0f)) + emission;
            float opacity = point.density * Lerp(smokeOpacity, 1.0f, Clamp01(point.heat * 3.0f));
            canvas->Blend(x, y, colour * blast.fade, opacity, BLEND::OVER);
        }
}

// A faint, wavering ring of compressed air racing out in the first instants.
void PaintShockRing(CANVAS* canvas, const BLAST& blast) {
    if (blast.t < 0.04f || blast.t > 0.7f) return;
    float radius = 24.0f + 360.0f * blast.t;
    float level = 0.16f * (1.0f - SmoothStep(0.1f, 0.7f, blast.t));
    POINT2 centre{blast.x, kGroundY - 20};
    for (int y = 0; y < canvas->Height(); ++y)
        for (int x = 0; x < canvas->Width(); ++x) {
            float dx = x + 0.5f - centre.x, dy = (y + 0.5f - centre.y) * 1.15f;
            float d = std::sqrt(dx * dx + dy * dy);
            float wobble = 6.0f * Noise2(std::atan2(dy, dx) * 3.0f, blast.t * 4.0f, 35);
            float band = std::exp(-std::pow((d - radius - wobble) / 5.0f, 2.0f));
            if (band < 0.01f) continue;
            float breakup = 0.5f + 0.5f * Noise2(std::atan2(dy, dx) * 6.0f, 3.0f, 36);
            canvas->At(x, y) += Hex(0xFFD8B8) * (level * band * breakup);
        }
}

// Embers thrown out in the first moments, on arcs under gravity and drag,
// cooling as they fly: drawn as short streaks of their last motion.
struct EMBER {
    float launch, x, y, vx, vy, width, life;
};

std::vector<EMBER> MakeEmbers() {
    RANDOM random(0xE3BE25);
    std::vector<EMBER> embers(170);
    for (EMBER& ember : embers) {
        float angle = random.Range(-3.05f, -0.09f);  // upwards, a few nearly sideways
        float speed = random.Range(70, 280) * (0.6f + 0.4f * random.Uniform());
        ember.launch = random.Range(0.04f, 0.35f);
        ember.x = kCentreX + random.Range(-14, 14);
        ember.y = kGroundY - random.Range(10, 40);
        ember.vx = std::cos(angle) * speed;
        ember.vy = std::sin(angle) * speed;
        ember.width = random.Range(0.7f, 1.6f);
        ember.life = random.Range(0.9f, 2.6f);
    }
    return embers;
}

POINT2 EmberAt(const EMBER& ember, float age) {
    const float drag = 0.9f, gravity = 90.0f;
    float travel = (1.0f - std::exp(-drag * age)) / drag;
    return {ember.x + ember.vx * travel,
            ember.y + ember.vy * travel + gravity / drag * (age - travel)};
}

void PaintEmbers(CANVAS* canvas, const BLAST& blast) {
    static const std::vector<EMBER> embers = MakeEmbers();
    for (const EMBER& ember : embers) {
        float age = blast.t - ember.launch;
        if (age <= 0 || age > ember.life) continue;
        float heat = std::exp(-age / (ember.life * 0.45f)) * (1.0f - SmoothStep(ember.life * 0.7f, ember.life, age));
        POINT2 now = EmberAt(ember, age), before = EmberAt(ember, std::max(0.0f, age - 0.06f));
        Paint(canvas, Line(before, now, ember.width), INK{RampAt(kFireRamp, 0.35f + 0.6f * heat), heat * blast.fade, BLEND::ADD});
    }
}

// Towers in front of the blast, black against its light, a few windows
// still lit; the flash catches their edges.
void PaintTowers(CANVAS* canvas, const BLAST& blast) {
    RANDOM random(0x70E25);
    RGB body = Hex(0x040305);
    float x = -6;
    while (x < canvas->Width()) {
        float width = random.Range(9, 26);
        float height = random.Range(14, 38) + (random.Uniform() < 0.25f ? random.Range(10, 30) : 0.0f);
        float top = canvas->Height() - 14 - height;
        Paint(canvas, Rectangle(x, top, x + width, (float)canvas->Height()), INK{body});
        if (width > 16 && random.Uniform() < 0.35f) {
            float inset = random.Range(3, width * 0.3f), step = random.Range(4, 9);
            Paint(canvas, Rectangle(x + inset, top - step, x + width - inset, top + 1), INK{body});
            top -= step;
        }
        if (random.Uniform() < 0.2f) {
            float mastX = x + width * 0.5f;
            Paint(canvas, Line({mastX, top}, {mastX, top - random.Range(5, 12)}, 0.8f), INK{body});
        }
        // The flash lights the towers' tops and sides for an instant.
        Paint(canvas, Line({x + 0.5f, top}, {x + width - 0.5f, top}, 1.0f),
              INK{Hex(0xFFC090), 0.8f * blast.flash, BLEND::ADD});
        for (float wy = top + 4; wy < canvas->Height() - 2; wy += 4)
            for (float wx = x + 2; wx < x + width - 2; wx += 3.5f)
                if (random.Uniform() < 0.07f)
                    Paint(canvas, Rectangle(wx, wy, wx + 1.4f, wy + 1.8f),
                          INK{Hex(0xFFB860), 0.35f * blast.fade, BLEND::ADD});
        x += width + random.Range(-2, 2);
    }
}
}  // namespace

CANVAS PaintExplosionFrame(int index) {
    BLAST blast = BlastAt(index * kSecondsPerFrame);
    CANVAS canvas(SCREEN_WIDTH, SCREEN_HEIGHT);
    PaintSky(&canvas, blast);
    PaintFireball(&canvas, blast);
    PaintShockRing(&canvas, blast);
    PaintEmbers(&canvas, blast);
    PaintTowers(&canvas, blast);
    Bloom(&canvas, 0.65f, 5.0f, 0.55f);
    Vignette(&canvas, 0.35f, 0.5f);
    return canvas;
}
