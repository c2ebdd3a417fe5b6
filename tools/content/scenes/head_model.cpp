// The head's surface, its mouth shapes and eyelids, and textures baked from
// the surface: each texel finds its point on the head by marching a ray to
// the field's zero, takes the field's gradient as the normal, and is lit by a
// warm key from the front left, a cold rim from behind and the occlusion the
// field measures just outside the skin.
#include "tools/content/scenes/head_model.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "tools/content/geometry/implicit.h"
#include "tools/content/geometry/primitives.h"
#include "tools/content/noise/noise.h"
#include "tools/content/textures/canvas.h"

namespace head {
namespace {

const float kLipLine = 7.15f;        // where the lips meet
const VEC3 kJawHinge{0, 0.5f, 10.8f};
const float kAxisY = 0.5f;           // the head's vertical axis, for the side mapping
// The face's flat mapping covers x -8..8, z 1..23; the side mapping z -8..26.
const float kFaceLeft = -8, kFaceWidth = 16, kFaceBottom = 1, kFaceHeight = 22;
const float kSideBottom = -8, kSideHeight = 34;

FIELD HeadField() {
    FIELD f = SmoothUnion(Ellipsoid({0, 1.0f, 15}, {7.2f, 8.6f, 8.4f}),
                          Ellipsoid({0, -2.4f, 9.6f}, {5.5f, 5.6f, 6.4f}), 2.5f);
    f = SmoothUnion(f, Ellipsoid({0, -5.4f, 5.4f}, {2.5f, 1.9f, 1.9f}), 1.5f);  // chin
    for (float s : {-1.0f, 1.0f}) {
        f = SmoothUnion(f, Ellipsoid({4.1f * s, -4.9f, 11.9f}, {2.2f, 1.6f, 1.5f}), 1.5f);  // cheekbone
        FIELD ear = Subtract(Ellipsoid({7.1f * s, 1.0f, 13}, {1.0f, 2.2f, 3.2f}),
                             Ellipsoid({8.3f * s, 0.7f, 13.3f}, {0.7f, 1.4f, 2.2f}));
        f = SmoothUnion(f, ear, 0.6f);
    }
    f = SmoothUnion(f, Capsule({-3.4f, -6.5f, 16.3f}, {3.4f, -6.5f, 16.3f}, 1.1f), 1.6f);  // brow
    FIELD nose = SmoothUnion(Capsule({0, -7.3f, 15.0f}, {0, -9.5f, 10.9f}, 0.8f), Sphere({0, -9.2f, 10.5f}, 1.2f), 0.8f);
    nose = SmoothUnion(nose, Sphere({1.2f, -8.2f, 10.3f}, 0.9f), 0.6f);
    nose = SmoothUnion(nose, Sphere({-1.2f, -8.2f, 10.3f}, 0.9f), 0.6f);
    f = SmoothUnion(f, nose, 0.9f);
    f = SmoothUnion(f, Capsule({-1.9f, -7.4f, 7.75f}, {1.9f, -7.4f, 7.75f}, 0.6f), 0.7f);   // upper lip
    f = SmoothUnion(f, Capsule({-1.7f, -7.15f, 6.55f}, {1.7f, -7.15f, 6.55f}, 0.66f), 0.7f); // lower lip
    f = SmoothUnion(f, Capsule({0, 1.8f, -9}, {0, 0.6f, 8}, 4.6f), 2.0f);                   // neck
    for (float s : {-1.0f, 1.0f})
        f = Subtract(f, Sphere({kEyeLeft.x * s, kEyeLeft.y - 1.3f, kEyeLeft.z + 0.1f}, 1.55f));  // sockets
    return f;
}

const FIELD& Field() {
    static const FIELD field = HeadField();
    return field;
}

VEC3 Gradient(VEC3 p) {
    const float e = 0.05f;
    const FIELD& f = Field();
    return Normalise({f(p + VEC3{e, 0, 0}) - f(p - VEC3{e, 0, 0}), f(p + VEC3{0, e, 0}) - f(p - VEC3{0, e, 0}),
                      f(p + VEC3{0, 0, e}) - f(p - VEC3{0, 0, e})});
}

// Marches from start along direction to the surface; false when it misses.
bool Hit(VEC3 start, VEC3 direction, float reach, VEC3* point) {
    float t = 0;
    for (int step = 0; step < 96 && t < reach; ++step) {
        float d = Field()(start + direction * t);
        if (d < 0.01f) {
            *point = start + direction * t;
            return true;
        }
        t += std::max(d * 0.8f, 0.02f);
    }
    return false;
}

// ---- the skin's colour and light ----

COLOUR Albedo(VEC3 p, VEC3 n) {
    float blotch = Fbm3(p.x * 0.4f, p.y * 0.4f, p.z * 0.4f, 4, 101);
    float pores = GradientNoise3(p.x * 6, p.y * 6, p.z * 6, 102);
    COLOUR c = Hex(0xC89078) * (0.95f + 0.1f * blotch + 0.05f * pores);
    // Warmer cheeks, nose and ears.
    for (float s : {-1.0f, 1.0f}) {
        float cheek = Length(p - VEC3{4.0f * s, -6, 10.5f});
        c = Mix(c, Hex(0xC07060), 0.35f * Smoothstep(3.5f, 0.5f, cheek));
        c = Mix(c, Hex(0xB86858), 0.3f * Smoothstep(2.5f, 0.5f, Length(p - VEC3{7.3f * s, 1, 13})));
    }
    c = Mix(c, Hex(0xC07868), 0.3f * Smoothstep(2.0f, 0.3f, Length(p - VEC3{0, -9.2f, 10.6f})));
    // Lips.
    float lips = std::pow((p.x / 2.3f), 2.0f) + std::pow((p.z - kLipLine) / 1.15f, 2.0f);
    if (p.y < -5.5f) c = Mix(c, Hex(0x9A4E48) * (0.9f + 0.1f * pores), Smoothstep(1.05f, 0.8f, lips));
    // Stubble over the jaw, chin and upper lip.
    float jaw = Smoothstep(9.0f, 7.6f, p.z) * Smoothstep(0.5f, -2.5f, p.y) * Smoothstep(0.7f, 1.1f, lips) *
                Smoothstep(-1.0f, 3.0f, p.z);
    float upperLip = Smoothstep(0.0f, 0.4f, p.z - 8.2f) * Smoothstep(9.6f, 9.0f, p.z) * Smoothstep(2.8f, 1.5f, std::fabs(p.x));
    float stubble = std::max(jaw, upperLip * (p.y < -6 ? 1.0f : 0.0f));
    float speck = HashUnit((int)std::floor(p.x * 12), (int)std::floor(p.y * 12), (int)std::floor(p.z * 12), 103);
    c = Mix(c, Hex(0x5A4A48), stubble * (0.25f + 0.35f * speck));
    // Eyebrows: strokes in an arc over each eye.
    for (float s : {-1.0f, 1.0f}) {
        float x = (p.x * s - 1.2f) / 3.9f;  // 0 at the inner end, 1 at the outer
        float arc = 16.0f + 0.45f * std::sin(x * kPi) - 0.3f * x;
        float brow = (x > 0 && x < 1 && p.y < -5) ? Smoothstep(0.45f, 0.2f, std::fabs(p.z - arc)) : 0;
        float hair = 0.6f + 0.4f * GradientNoise3(p.x * 10, 0, p.z * 3, 104);
        c = Mix(c, Hex(0x2A2018), brow * hair * (1 - 0.4f * x));
    }
    // Cropped hair: over the crown and the back, down to the nape.
    float hairline = Lerp(19.2f + 0.06f * p.x * p.x, 17.0f, Smoothstep(-6, -1, p.y));
    hairline = Lerp(hairline, 9.5f, Smoothstep(2, 8, p.y));
    float crop = Smoothstep(hairline - 0.4f, hairline + 0.6f, p.z);
    if (std::fabs(p.x) > 6.3f && p.y < 2.5f && p.y > -1.5f && p.z < 16.5f) crop = 0;  // the ears
    c = Mix(c, Hex(0x231C18) * (0.8f + 0.5f * speck), crop * 0.92f);
    (void)n;
    return c;
}

COLOUR Light(VEC3 p, VEC3 n) {
    const VEC3 key = Normalise({0.55f, -0.75f, 0.45f});   // warm, front left of the head
    const VEC3 rim = Normalise({-0.7f, 0.6f, 0.3f});      // cold, behind its right
    const VEC3 fill = Normalise({-0.6f, -0.6f, -0.1f});
    float occlusion = Clamp(Field()(p + n * 1.2f) / 1.2f, 0, 1) * Clamp(Field()(p + n * 0.4f) / 0.4f, 0, 1);
    occlusion = 0.35f + 0.65f * occlusion;
    float k = std::max(0.0f, Dot(n, key));
    float r = std::pow(std::max(0.0f, Dot(n, rim)), 2.0f);
    float f = 0.5f + 0.5f * Dot(n, fill);
    COLOUR light = Hex(0xFFC89A) * (1.15f * k) + Hex(0x4A5A90) * (0.35f * f) + Hex(0x8AA8FF) * (0.7f * r);
    return light * occlusion + Hex(0x100C10);
}

COLOUR Skin(VEC3 p) {
    VEC3 n = Gradient(p);
    return Albedo(p, n) * Light(p, n);
}

CANVAS FaceTexture() {
    CANVAS face(256, 256);
    face.Paint([](float u, float v) {
        VEC3 start{kFaceLeft + kFaceWidth * u, -20, kFaceBottom + kFaceHeight * v};
        VEC3 p;
        if (!Hit(start, {0, 1, 0}, 30, &p)) return Hex(0x140E0C);
        return Skin(p);
    });
    return face;
}

VEC3 SideDirection(float u) {
    float phi = u * 2 * kPi - kPi;
    return {std::sin(phi), -std::cos(phi), 0};
}

CANVAS SideTexture() {
    CANVAS side(256, 256);
    side.Paint([](float u, float v) {
        VEC3 d = SideDirection(u);
        float z = kSideBottom + kSideHeight * v;
        VEC3 p;
        if (!Hit(VEC3{0, kAxisY, z} + d * 16, -d, 16, &p)) {
            // Over the crown the rays miss: march down from above instead.
            VEC3 top{d.x * 4, kAxisY + d.y * 4, 30};
            if (!Hit(top, {0, 0, -1}, 12, &p)) return Hex(0x1A1412);
        }
        return Skin(p);
    });
    return side;
}

// ---- the mouth ----

VEC3 TurnAboutX(VEC3 p, VEC3 centre, float angle) {
    VEC3 d = p - centre;
    float c = std::cos(angle), s = std::sin(angle);
    return centre + VEC3{d.x, d.y * c - d.z * s, d.y * s + d.z * c};
}

VEC3 MouthShape(VEC3 p, MOUTH shape) {
    const float jawDegrees[MOUTH_COUNT] = {0, 13, 6, 4};
    if (shape == MOUTH_REST) return p;
    float front = Smoothstep(2.0f, -3.0f, p.y);
    float inMouth = Smoothstep(3.3f, 2.0f, std::fabs(p.x)) * Smoothstep(-4.5f, -6.2f, p.y);
    float soft = Smoothstep(9.8f, 6.0f, p.z);
    float sharp = Smoothstep(kLipLine + 0.15f, kLipLine - 0.15f, p.z);
    float below = Lerp(soft, sharp, inMouth);
    float neck = Smoothstep(0.5f, 4.0f, p.z);
    float w = front * below * neck;
    VEC3 q = TurnAboutX(p, kJawHinge, Radians(jawDegrees[shape]) * w);
    float lips = Smoothstep(3.6f, 1.2f, std::sqrt(p.x * p.x + std::pow((p.z - kLipLine) * 1.4f, 2.0f))) *
                 Smoothstep(-5.0f, -6.8f, p.y);
    if (shape == MOUTH_OO) {
        q.x *= 1 - 0.32f * lips;
        q.y -= 0.7f * lips;
    } else if (shape == MOUTH_EE) {
        q.x *= 1 + 0.14f * lips;
        q.y += 0.2f * lips;
    }
    return q;
}

float Area(const MESH& m, size_t t) { return Length(m.AreaNormal(t)); }

// ---- the lids ----

// An upper lid: a cap of a sphere round the eye from above down to edge
// degrees of elevation (90 shut to the top, negative past the middle).
MESH Lid(float edge) {
    const int across = 16, down = 8;
    const float radius = kEyeRadius + 0.1f;
    MESH m;
    for (int j = 0; j <= down; ++j) {
        float el = Radians(Lerp(84, edge, (float)j / down));
        for (int i = 0; i <= across; ++i) {
            float az = Radians(Lerp(-85, 85, (float)i / across));
            VEC3 d{std::cos(el) * std::sin(az), -std::cos(el) * std::cos(az), std::sin(el)};
            m.AddVertex(kEyeLeft + d * radius, {(float)i / across, 1 - (float)j / down});
        }
    }
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i) {
            uint32_t a = (uint32_t)(j * (across + 1) + i), b = a + 1, c = a + across + 1, d = c + 1;
            m.AddQuad(a, c, d, b, "HD_LID");
        }
    // Outwards from the eye's centre, whatever the parameters' handedness.
    for (size_t t = 0; t < m.triangles.size(); ++t)
        if (Dot(m.AreaNormal(t), m.Centre(t) - kEyeLeft) < 0) std::swap(m.triangles[t].v[1], m.triangles[t].v[2]);
    return m;
}

// ---- mapping ----

// The face flat from the front, the rest round the vertical axis; each
// corner gets a vertex of its own per mapping (and per side of the seam).
MESH MapHead(const MESH& raw) {
    MESH out;
    out.materials = raw.materials;
    std::map<std::tuple<uint32_t, int>, uint32_t> made;
    for (size_t t = 0; t < raw.triangles.size(); ++t) {
        VEC3 c = raw.Centre(t), n = raw.Normal(t);
        bool face = n.y < -0.3f && c.y < -2 && std::fabs(c.x) < 6.6f && c.z > kFaceBottom + 1;
        VEC2 uv[3];
        for (int k = 0; k < 3; ++k) {
            VEC3 p = raw.Corner(t, k);
            if (face) {
                uv[k] = {(p.x - kFaceLeft) / kFaceWidth, (p.z - kFaceBottom) / kFaceHeight};
            } else {
                float phi = std::atan2(p.x, -(p.y - kAxisY));
                uv[k] = {(phi + kPi) / (2 * kPi), (p.z - kSideBottom) / kSideHeight};
            }
        }
        int wrap = 0;
        if (!face) {
            float lo = std::min({uv[0].u, uv[1].u, uv[2].u}), hi = std::max({uv[0].u, uv[1].u, uv[2].u});
            if (hi - lo > 0.5f) {
                wrap = 1;
                for (VEC2& w : uv)
                    if (w.u < 0.5f) w.u += 1;
            }
        }
        uint32_t v[3];
        for (int k = 0; k < 3; ++k) {
            uint32_t original = raw.triangles[t].v[k];
            int key = face ? 0 : 1 + (wrap && uv[k].u >= 1 ? 1 : 0);
            auto found = made.find({original, key});
            if (found == made.end())
                found = made.emplace(std::make_tuple(original, key), out.AddVertex(raw.vertices[original].position, uv[k])).first;
            v[k] = found->second;
        }
        out.AddTriangle(v[0], v[1], v[2], face ? "HD_FACE" : "HD_SKIN");
    }
    return out;
}
}  // namespace

HEADMESHES MakeHead() {
    HEADMESHES h;
    MESH raw;
    Polygonise(&raw, Field(), {-9, -11, -6}, {9, 10.5f, 25}, 0.48f, SURFACE("HD_SKIN"));
    MESH rest = MapHead(raw);
    for (int s = 0; s < MOUTH_COUNT; ++s) {
        h.mouths[s] = rest;
        for (MESHVERTEX& v : h.mouths[s].vertices) v.position = MouthShape(v.position, (MOUTH)s);
    }
    // The faces the open mouth stretches become its dark inside, in every shape.
    for (size_t t = 0; t < rest.triangles.size(); ++t) {
        VEC3 c = rest.Centre(t);
        if (std::fabs(c.x) < 2.8f && c.y < -5 && std::fabs(c.z - kLipLine) < 0.8f &&
            Area(h.mouths[MOUTH_AH], t) > 2.5f * Area(rest, t) + 1e-4f)
            for (MESH& m : h.mouths) m.triangles[t].material = m.Material("HD_LIPS");
    }
    h.lidOpen = Lid(30);
    h.lidHalf = Lid(8);
    h.lidShut = Lid(-55);
    AddSphere(&h.eyeball, {0, 0, 0}, kEyeRadius, 24, 16, SURFACE("HD_EYE"), Rotation({1, 0, 0}, Radians(90)));
    // A coat's collar and shoulders under the neck.
    FIELD coat = SmoothUnion(Ellipsoid({0, 2.5f, -9}, {15, 8, 5}), Capsule({0, 1.8f, -9}, {0, 1.2f, -2}, 5.4f), 2.5f);
    coat = Subtract(coat, Capsule({0, 1.8f, -12}, {0, 0.6f, 8}, 4.7f));
    Polygonise(&h.shoulders, coat, {-17, -7, -14.5f}, {17, 12, 0}, 0.6f, SURFACE("HD_COAT", 8, 8));
    return h;
}

void PaintHeadTextures(CONTENTSET* set) {
    AddJpegTexture(set, "HDFACE.JPG", FaceTexture());
    AddJpegTexture(set, "HDSKIN.JPG", SideTexture());
    CANVAS inside(32, 32);
    inside.Paint([](float u, float v) { return Hex(0x1A0606) * (0.8f + 0.4f * ValueNoise2(u * 8, v * 8, 105, 8)); });
    AddJpegTexture(set, "HDLIPS.JPG", inside);
    // The eye: sclera, a grey-green iris with its streaks and dark rim, the
    // pupil, a catchlight; v runs from the back (0) to the pupil (1).
    CANVAS eye(128, 128);
    eye.Paint([](float u, float v) {
        COLOUR sclera = Mix(Hex(0xB0A49C), Hex(0x8A6A60), Smoothstep(0.75f, 0.45f, v));
        float streak = 0.5f + 0.5f * GradientNoise2(u * 48, v * 4, 106, 48, 4);
        COLOUR iris = Mix(Hex(0x4A5A48), Hex(0x8A9A70), streak) * Smoothstep(0.86f, 0.93f, v);
        iris = Mix(iris, Hex(0x202018), Smoothstep(0.9f, 0.875f, v));
        COLOUR c = v < 0.87f ? sclera : iris;
        if (v > 0.95f) c = Hex(0x060606);
        // The catchlight of the key light, upper left of the pupil.
        float cu = u - 0.62f, cv = v - 0.94f;
        c = c + Hex(0xFFF0E0) * (0.9f * std::exp(-(cu * cu * 400 + cv * cv * 6000)));
        // Shade under the lid.
        float shade = 0.55f + 0.45f * Smoothstep(0.0f, 0.6f, std::cos(2 * kPi * (u - 0.75f)) * 0.5f + 0.5f);
        return c * shade;
    });
    AddJpegTexture(set, "HDEYE.JPG", eye);
    CANVAS lid(64, 64);
    lid.Paint([](float u, float v) {
        // Lit from the head's left like the face round it, a crease up high.
        COLOUR skin = Hex(0xC08068) * (0.55f + 0.5f * u) * (0.75f + 0.25f * Smoothstep(0.95f, 0.5f, v));
        return Mix(Hex(0x140C0A), skin, Smoothstep(0.0f, 0.12f, v));  // the lashes along the edge
    });
    AddJpegTexture(set, "HDLID.JPG", lid);
    CANVAS coat(128, 128);
    coat.Paint([](float u, float v) {
        float folds = 0.5f + 0.5f * Fbm2(u * 4, v * 4, 4, 108, 4);
        return Mix(Hex(0x0E1018), Hex(0x2A2C3A), folds);
    });
    AddJpegTexture(set, "HDCOAT.JPG", coat);
    CANVAS backdrop(128, 128);
    backdrop.Paint([](float u, float v) {
        float glow = std::exp(-std::pow((u - 0.3f) / 0.12f, 2.0f)) * std::exp(-std::pow((v - 0.45f) / 0.25f, 2.0f));
        float haze = 0.5f + 0.5f * Fbm2(u * 4, v * 4, 4, 109, 4);
        return Hex(0x04050A) + Hex(0x3A1A10) * (glow * (0.6f + 0.5f * haze)) + Hex(0x0A1020) * haze;
    });
    AddJpegTexture(set, "HDBACK.JPG", backdrop);
}

}  // namespace head
