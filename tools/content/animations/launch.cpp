// "launch.cvi": a rocket lifting off its pad at dusk. The engine lights under
// it, smoke bursts out sideways along the ground and billows up lit orange by
// the flame; the rocket holds, then climbs away, slowly and then fast, trailing
// flame and a column of smoke, and leaves through the top of the picture. The
// picture shakes a little with the rumble.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/content/animations/animations.h"
#include "tools/content/animations/frames.h"
#include "tools/content/animations/smoke.h"
#include "tools/content/pictures/gradient.h"
#include "tools/content/pictures/looks.h"
#include "tools/content/pictures/noise.h"
#include "tools/content/pictures/random.h"
#include "tools/content/pictures/shapes.h"

using namespace paint;

namespace {
const float kSecondsPerFrame = 1.0f / 33.0f;  // played at 0.033 frames per millisecond
// The stage is painted a margin larger than the screen, so that the shake can
// move the picture without showing an edge.
const int kMargin = 8;
const int kStageWidth = SCREEN_WIDTH + 2 * kMargin, kStageHeight = SCREEN_HEIGHT + 2 * kMargin;
const float kPadX = 150.0f + kMargin;  // the rocket's axis
const float kPadY = 200.0f + kMargin;  // its tail on the pad
const float kLiftOff = 0.45f;          // seconds after ignition
const float kClimb = 95.0f;            // acceleration, pixels per second squared
const float kRocketLength = 100.0f, kRocketWidth = 13.0f;

const RAMP kFlameRamp = {{0.0f, Hex(0x000000)}, {0.25f, Hex(0x9A2A04)}, {0.5f, Hex(0xFF7A18)},
                         {0.75f, Hex(0xFFC860)}, {1.0f, Hex(0xFFFBEA)}};

float Altitude(float t) {
    float climbing = std::max(0.0f, t - kLiftOff);
    return 0.5f * kClimb * climbing * climbing;
}

// The flame's strength: building up over the first instants.
float Thrust(float t) { return SmoothStep(0.0f, 0.35f, t) * 0.85f + 0.15f; }

POINT2 Nozzle(float t) { return {kPadX, kPadY - Altitude(t)}; }

void PaintSky(CANVAS* canvas) {
    LinearGradient(canvas, {0, 0}, {0, 190 + kMargin},
                   {{0.0f, Hex(0x0B1030)}, {0.45f, Hex(0x2A2850)}, {0.75f, Hex(0x7A4460)},
                    {0.92f, Hex(0xD87850)}, {1.0f, Hex(0xF0A060)}});
    AddGlow(canvas, {250 + kMargin, 190 + kMargin}, 40, Hex(0xFFB070), 0.3f, 3.0f);
    // Thin streaks of cloud catching the last light.
    for (int y = 60; y < 190 + kMargin; ++y)
        for (int x = 0; x < canvas->Width(); ++x) {
            float n = Fbm2(x / 90.0f, y / 9.0f, 45, {4, 2.0f, 0.5f});
            float streak = SmoothStep(0.15f, 0.5f, n) * SmoothStep(60, 150, (float)y);
            canvas->At(x, y) += Hex(0xE07868) * (0.18f * streak);
        }
}

// Low hills along the horizon and the flat ground of the base.
void PaintLand(CANVAS* canvas) {
    for (int x = 0; x < canvas->Width(); ++x) {
        float ridge = 184 + kMargin - 10 * (0.5f + 0.5f * Fbm2(x / 70.0f, 0.5f, 41, {4, 2.0f, 0.5f}));
        for (int y = (int)ridge; y < canvas->Height(); ++y) {
            float depth = Clamp01((y - ridge) / 50.0f);
            canvas->At(x, y) = Lerp(Hex(0x241A26), Hex(0x0C090C), depth);
        }
    }
}

// The service tower beside the rocket: two rails, cross bracing, swing arms.
void PaintGantry(CANVAS* canvas, float flameLight) {
    const float left = kPadX + 16, right = kPadX + 30, top = kPadY - 128, bottom = kPadY + 2;
    INK steel{Hex(0x120E12)};
    INK rim{Hex(0xFF8A40), 0.55f * flameLight, BLEND::ADD};
    Paint(canvas, Line({left, top}, {left, bottom}, 2.0f), steel);
    Paint(canvas, Line({right, top}, {right, bottom}, 2.0f), steel);
    for (float y = top; y < bottom - 4; y += 11) {
        Paint(canvas, Line({left, y}, {right, y + 11}, 0.9f), steel);
        Paint(canvas, Line({right, y}, {left, y + 11}, 0.9f), steel);
        Paint(canvas, Line({left, y}, {right, y}, 0.9f), steel);
    }
    for (float y : {top + 20, top + 62, top + 100})
        Paint(canvas, Rectangle(kPadX + kRocketWidth * 0.5f + 1, y, left, y + 2.5f), steel);
    Paint(canvas, Line({left - 1, top}, {left - 1, bottom}, 0.8f), rim);  // flame-lit edge
    Paint(canvas, Rectangle(left - 4, top - 6, right + 4, top), steel);
    Paint(canvas, Rectangle(kPadX - 34, kPadY, kPadX + 40, kPadY + 6), steel);  // the pad's deck
}

// The rocket, tail at its nozzle: a lit cylinder with a nose cone, bands and fins.
void PaintRocket(CANVAS* canvas, float t) {
    POINT2 tail = Nozzle(t);
    float half = kRocketWidth * 0.5f, top = tail.y - kRocketLength;
    if (tail.y + 20 < 0) return;
    float glow = Thrust(t);
    for (int y = std::max(0, (int)(top - 22)); y < std::min(canvas->Height(), (int)tail.y + 1); ++y)
        for (int x = (int)(tail.x - half - 8); x <= (int)(tail.x + half + 8); ++x) {
            float py = y + 0.5f, across = (x + 0.5f - tail.x) / half;
            // Nose cone over the top 22 pixels: the body narrows to a point.
            float width = py < top ? half * Clamp01((py - (top - 22)) / 22.0f) * 1.0f : half;
            float edge = width - std::fabs(x + 0.5f - tail.x);
            float coverage = CoverageAt(-edge);
            if (coverage <= 0) continue;
            // A cylinder lit from the left by the sky and from below by the flame.
            float facing = Clamp01(0.75f - 0.6f * across);
            RGB body = Lerp(Hex(0x3A3A48), Hex(0xE8E6EE), facing * facing);
            float band = std::fmod(tail.y - py, 26.0f) < 2.0f && py > top + 6 ? 0.35f : 1.0f;
            float underglow = glow * std::exp(-(tail.y - py) / 30.0f);
            RGB colour = body * band + Hex(0xFF8030) * (0.6f * underglow);
            canvas->Blend(x, y, colour, coverage, BLEND::OVER);
        }
    INK fin{Hex(0x2A2630)};
    Paint(canvas, Line({tail.x - half, tail.y - 16}, {tail.x - half - 7, tail.y}, 2.5f), fin);
    Paint(canvas, Line({tail.x + half, tail.y - 16}, {tail.x + half + 7, tail.y}, 2.5f), fin);
}

// The exhaust: a white-hot core and an orange sheath, flickering in length.
void PaintFlame(CANVAS* canvas, float t, int frame) {
    POINT2 nozzle = Nozzle(t);
    float thrust = Thrust(t);
    float flicker = 0.85f + 0.3f * HashUnit(frame, 0, 0, 42);
    float length = (18.0f + 40.0f * thrust + 0.15f * Altitude(t)) * flicker;
    float width = 5.5f * thrust + 2.0f;
    int y0 = std::max(0, (int)nozzle.y), y1 = std::min(canvas->Height() - 1, (int)(nozzle.y + length));
    for (int y = y0; y <= y1; ++y)
        for (int x = (int)(nozzle.x - width * 2); x <= (int)(nozzle.x + width * 2); ++x) {
            float along = (y + 0.5f - nozzle.y) / length;
            float spread = width * (1.0f + 0.6f * along) * (1.0f - along * along);
            float across = std::fabs(x + 0.5f - nozzle.x) / std::max(spread, 0.5f);
            if (across >= 1.0f || !canvas->Inside(x, y)) continue;
            float ripple = 0.15f * Noise2(x * 0.3f, (y - t * 300.0f) * 0.15f, 43);
            float heat = Clamp01((1.0f - across * across) * (1.0f - along * 0.8f) + ripple) * thrust;
            canvas->At(x, y) += RampAt(kFlameRamp, heat) * 1.4f;
        }
    AddGlow(canvas, {nozzle.x, nozzle.y + length * 0.3f}, 10 + 8 * thrust, Hex(0xFF9040), 0.8f * thrust, 0.8f);
}

// A smoke puff's life: where and when it was made, how it moves and grows.
struct SMOKEPUFF {
    float born;
    float x, y, vx, vy;
    float startRadius, endRadius;
    float turn, spin;
    int sprite;
};

// Billows pushed out sideways from the pad, then rising; and the trail left
// in the rocket's wake.
std::vector<SMOKEPUFF> MakeSmoke() {
    RANDOM random(0x5A0CE);
    std::vector<SMOKEPUFF> puffs;
    for (float born = 0.02f; born < LAUNCH_FRAMES * kSecondsPerFrame; born += 0.012f) {
        SMOKEPUFF puff;
        float side = random.Uniform() < 0.5f ? -1.0f : 1.0f;
        puff.born = born;
        puff.x = kPadX + side * random.Range(4, 14);
        puff.y = kPadY - random.Range(2, 9);
        bool upwards = random.Uniform() < 0.18f;  // some burst up off the deck
        puff.vx = side * (upwards ? random.Range(15, 60) : random.Range(40, 210));
        puff.vy = upwards ? -random.Range(50, 110) : -random.Range(0, 36);
        puff.startRadius = random.Range(4, 9);
        puff.endRadius = random.Range(24, 58);
        puff.turn = random.Range(0, 6.283f);
        puff.spin = random.Range(-0.6f, 0.6f);
        puff.sprite = (int)(random.Uniform() * 8) % 8;
        puffs.push_back(puff);
    }
    for (float born = kLiftOff + 0.05f; born < LAUNCH_FRAMES * kSecondsPerFrame; born += 0.016f) {
        POINT2 at = Nozzle(born);
        if (at.y < -30) break;
        if (Altitude(born) < 24) continue;  // the pad's own billows cover the first stretch
        SMOKEPUFF puff;
        puff.born = born;
        puff.x = at.x + random.Range(-3, 3);
        puff.y = at.y + random.Range(16, 34);
        puff.vx = random.Range(-8, 8);
        puff.vy = random.Range(-4, 10);
        puff.startRadius = random.Range(5, 8);
        puff.endRadius = random.Range(14, 24);
        puff.turn = random.Range(0, 6.283f);
        puff.spin = random.Range(-0.4f, 0.4f);
        puff.sprite = (int)(random.Uniform() * 8) % 8;
        puffs.push_back(puff);
    }
    std::stable_sort(puffs.begin(), puffs.end(),
                     [](const SMOKEPUFF& a, const SMOKEPUFF& b) { return a.born < b.born; });
    return puffs;
}

void PaintSmoke(CANVAS* canvas, float t) {
    static const std::vector<SMOKEPUFF> puffs = MakeSmoke();
    static const std::vector<PUFFSPRITE> sprites = MakePuffSprites(8, 48, 0xB111);
    POINT2 flame = Nozzle(t);
    float thrust = Thrust(t);
    // Newest puffs are drawn first, so the older, bigger billows lie over them
    // at the pad while fresh ones burst out from underneath.
    for (auto it = puffs.rbegin(); it != puffs.rend(); ++it) {
        const SMOKEPUFF& smoke = *it;
        float age = t - smoke.born;
        if (age < 0) continue;
        const float drag = 1.6f;
        float travel = (1.0f - std::exp(-drag * age)) / drag;
        PUFF puff;
        puff.x = smoke.x + smoke.vx * travel;
        puff.y = smoke.y + smoke.vy * travel - 14.0f * age;  // warm smoke rises
        float grow = 1.0f - std::exp(-age * 1.2f);
        puff.radius = smoke.startRadius + (smoke.endRadius - smoke.startRadius) * grow;
        puff.turn = smoke.turn + smoke.spin * age;
        puff.opacity = 0.88f * SmoothStep(0.0f, 0.06f, age) * (1.0f - 0.35f * SmoothStep(1.0f, 3.0f, age));
        // Lit by the flame when close to it, by the sunset (up and to the
        // right) otherwise.
        float dx = flame.x - puff.x, dy = flame.y + 10 - puff.y;
        float distance = std::sqrt(dx * dx + dy * dy);
        float fire = thrust * std::exp(-distance / 45.0f);
        float toFlameX = distance > 1 ? dx / distance : 0.0f, toFlameY = distance > 1 ? dy / distance : 1.0f;
        float lightX = Lerp(0.55f, toFlameX, Clamp01(fire * 2)), lightY = Lerp(-0.83f, toFlameY, Clamp01(fire * 2));
        float norm = std::max(std::sqrt(lightX * lightX + lightY * lightY), 1e-3f);
        puff.lightX = lightX / norm;
        puff.lightY = lightY / norm;
        puff.lit = Lerp(Hex(0xA8949C), Hex(0xFFC080), Clamp01(fire * 1.5f)) * (0.8f + 0.6f * fire);
        puff.shade = Lerp(Hex(0x241E2A), Hex(0x6A3A30), Clamp01(fire));
        puff.glow = Hex(0xFF7020) * (0.9f * fire * fire);
        DrawPuff(canvas, sprites[smoke.sprite], puff);
    }
}

// The picture's place in the stage this frame: the rumble shakes it.
POINT2 Shake(float t, int frame) {
    float strength = 1.6f * SmoothStep(0.0f, 0.5f, t) * (1.0f - SmoothStep(1.8f, 3.0f, t)) + 0.3f;
    return {kMargin + strength * Noise2(frame * 0.7f, 0.5f, 44), kMargin + strength * Noise2(frame * 0.7f, 7.5f, 44)};
}
}  // namespace

CANVAS PaintLaunchFrame(int index) {
    float t = index * kSecondsPerFrame;
    // Sky and land do not change from frame to frame.
    static const CANVAS background = [] {
        CANVAS still(kStageWidth, kStageHeight);
        PaintSky(&still);
        PaintLand(&still);
        return still;
    }();
    CANVAS stage = background;
    float flameLight = Thrust(t) * std::exp(-Altitude(t) / 120.0f);
    PaintGantry(&stage, flameLight);
    PaintRocket(&stage, t);
    PaintFlame(&stage, t, index);
    PaintSmoke(&stage, t);
    // The flame's light through the smoke at the pad.
    AddGlow(&stage, {kPadX, kPadY}, 26, Hex(0xFF7A30), 0.5f * flameLight, 2.0f);
    Bloom(&stage, 0.7f, 4.0f, 0.5f);
    POINT2 offset = Shake(t, index);
    CANVAS screen(SCREEN_WIDTH, SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) screen.At(x, y) = stage.Sample(x + 0.5f + offset.x, y + 0.5f + offset.y);
    Vignette(&screen, 0.35f, 0.5f);
    return screen;
}
