// The skull: a field, its mesh shaded through the mapping, a scene and a still.
#include "tools/content/scenes/skull.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/content/geometry/implicit.h"
#include "tools/content/stage/scene_builder.h"
#include "tools/content/still/still.h"
#include "tools/content/textures/patterns.h"

namespace {
// The field is written out as plain arithmetic rather than composed from the
// vocabulary's fields: it is sampled about a million times, and the nested
// calls of thirty composed pieces would cost seconds.
float Ellipse(VEC3 p, VEC3 centre, VEC3 radii) {
    VEC3 q = p - centre;
    VEC3 a{q.x / radii.x, q.y / radii.y, q.z / radii.z};
    VEC3 b{a.x / radii.x, a.y / radii.y, a.z / radii.z};
    float k0 = Length(a), k1 = Length(b);
    return k1 > 1e-6f ? k0 * (k0 - 1) / k1 : -std::fmin(radii.x, std::fmin(radii.y, radii.z));
}

float Stick(VEC3 p, VEC3 a, VEC3 b, float radius) {
    VEC3 ab = b - a;
    float t = Clamp(Dot(p - a, ab) / Dot(ab, ab), 0.0f, 1.0f);
    return Length(p - (a + ab * t)) - radius;
}

// A soft union of width k; a soft cut is its mirror.
float Blend(float a, float b, float k) {
    float h = Clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return Lerp(b, a, h) - k * h * (1 - h);
}
float Cut(float from, float cut, float k) { return -Blend(-from, cut, k); }

// Skull axes: x to its left, y backwards (the face looks along -y), z up;
// about two across the cranium.
float SkullDistance(VEC3 p) {
    float bone = Ellipse(p, {0, 0.15f, 0.9f}, {0.98f, 1.15f, 0.92f});                      // cranium
    bone = Blend(bone, Stick(p, {-0.5f, -0.86f, 0.64f}, {0.5f, -0.86f, 0.64f}, 0.13f), 0.2f);  // brow
    bone = Blend(bone, Ellipse(p, {0, -0.6f, 0.12f}, {0.68f, 0.55f, 0.66f}), 0.3f);        // face
    VEC3 mirrored{std::fabs(p.x), p.y, p.z};  // the two sides alike
    bone = Blend(bone, Ellipse(mirrored, {0.6f, -0.66f, 0.12f}, {0.26f, 0.3f, 0.17f}), 0.12f);  // cheekbones
    bone = Blend(bone, Ellipse(p, {0, -0.8f, -0.28f}, {0.44f, 0.34f, 0.2f}), 0.12f);       // upper jaw
    bone = Blend(bone, Ellipse(p, {0, -0.55f, -0.62f}, {0.52f, 0.5f, 0.2f}), 0.15f);      // lower jaw
    bone = Blend(bone, Ellipse(p, {0, -0.98f, -0.7f}, {0.24f, 0.13f, 0.14f}), 0.1f);       // chin
    // Teeth: a row of small rounded blocks round the front of the jaws.
    if (p.z > -0.6f && p.z < -0.28f && p.y < -0.7f)
        for (int k = -4; k <= 4; ++k) {
            float a = (float)k * 0.19f;
            VEC3 at{0.46f * std::sin(a), -0.72f - 0.4f * std::cos(a), -0.44f};
            bone = Blend(bone, Ellipse(p, at, {0.065f, 0.06f, 0.1f}), 0.015f);
        }
    bone = Cut(bone, Ellipse(mirrored, {0.35f, -1.05f, 0.36f}, {0.26f, 0.5f, 0.24f}), 0.06f);  // sockets
    bone = Cut(bone, Ellipse(mirrored, {1.08f, -0.3f, 0.45f}, {0.2f, 0.45f, 0.35f}), 0.15f);   // temples
    bone = Cut(bone, Ellipse(mirrored, {0.66f, -0.92f, -0.22f}, {0.2f, 0.3f, 0.18f}), 0.1f);   // under the cheeks
    bone = Cut(bone, Ellipse(p, {0, -1.15f, 0.02f}, {0.11f, 0.4f, 0.16f}), 0.04f);            // the nose
    return Cut(bone, Ellipse(p, {0, -1.15f, -0.5f}, {0.55f, 0.3f, 0.03f}), 0.01f);            // between the teeth
}

const VEC3 kEye{-1.2f, -7.9f, 0.6f}, kLook{0, 0, -0.05f};

VEC3 FieldNormal(const FIELD& field, VEC3 p) {
    const float e = 0.01f;
    return Normalise({field(p + VEC3{e, 0, 0}) - field(p - VEC3{e, 0, 0}),
                      field(p + VEC3{0, e, 0}) - field(p - VEC3{0, e, 0}),
                      field(p + VEC3{0, 0, e}) - field(p - VEC3{0, 0, e})});
}

// How much of the sky a point on the surface sees: the field sampled a few
// steps out along the normal (a step that finds bone close by is hemmed in).
float Openness(const FIELD& field, VEC3 p, VEC3 n) {
    float occlusion = 0;
    for (int k = 1; k <= 5; ++k) {
        float h = 0.06f * (float)k;
        occlusion += (h - field(p + n * h)) / h / (float)k;
    }
    return Clamp(1 - 0.9f * occlusion, 0.0f, 1.0f);
}

// The light baked into u: a key light from above one side, and a glow round
// the silhouette (where the surface turns away from the eye) that makes it a
// ghost; both dimmed in the hollows.
MESH SkullMesh() {
    FIELD field = SkullDistance;
    MESH m;
    Polygonise(&m, field, {-1.4f, -1.5f, -1.0f}, {1.4f, 1.5f, 2.2f}, 0.045f, SURFACE("BONE"));
    VEC3 key = Normalise({-0.35f, -1.0f, 0.45f});
    for (MESHVERTEX& v : m.vertices) {
        VEC3 n = FieldNormal(field, v.position);
        float facing = std::fabs(Dot(n, Normalise(kEye - v.position)));
        float open = Openness(field, v.position, n);
        float light = 0.8f * std::fmax(0.0f, Dot(n, key)) + 0.35f * (1 - facing) * (1 - facing);
        v.uv = {0.02f + 0.96f * Clamp(1.2f * light * open, 0.0f, 1.0f), 0.5f};
    }
    return m;
}
}  // namespace

RASTER RenderSkull() {
    CONTENTSET set;
    // The shade ramp: black in the hollows, bone-white in the light.
    CANVAS ramp(64, 8);
    ramp.Paint([](float u, float) { return Hex(0xF4F0E4) * std::pow(Clamp((u - 0.04f) / 0.9f, 0.0f, 1.0f), 1.1f); });
    AddTgaTexture(&set, "SKRAMP.TGA", ramp);
    SCENEBUILDER scene("skull.3ds");
    scene.AddMaterial("BONE", "SKRAMP.TGA");
    scene.AddStatic("SKULL", SkullMesh());
    // From in front, a little below and to one side; the skull high in the frame.
    scene.AddCamera("Camera01", CameraMove({{kEye, kLook, 0, 42}}, 0, 0));
    scene.SetFrames(1);
    scene.AddTo(&set);
    STILLSHOT shot;
    shot.scene = "skull.3ds";
    shot.look.cullFaces = true;
    std::vector<RASTER> pictures;
    std::string error;
    if (!RenderStills(set, {shot}, &pictures, &error)) {
        fprintf(stderr, "quillon-content: skull: %s\n", error.c_str());
        abort();
    }
    return pictures[0];
}
