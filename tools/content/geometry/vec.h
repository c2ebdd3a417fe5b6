// Small vector maths for modelling: points and directions (VEC3), mapping
// coordinates (VEC2) and affine placements (AFFINE).
//
// Axes: everything the content vocabulary builds is in the modelling package's
// axes, as a 3DS file stores them: x east, y north, z up, right-handed. The
// engine's reader swaps y and z when it loads a file; nothing here does.
#pragma once

#include <cmath>

struct VEC2 {
    float u = 0, v = 0;
};

struct VEC3 {
    float x = 0, y = 0, z = 0;
    VEC3() = default;
    constexpr VEC3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
};

inline VEC3 operator+(VEC3 a, VEC3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline VEC3 operator-(VEC3 a, VEC3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline VEC3 operator-(VEC3 a) { return {-a.x, -a.y, -a.z}; }
inline VEC3 operator*(VEC3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline VEC3 operator*(float s, VEC3 a) { return a * s; }
inline VEC3 operator/(VEC3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
inline VEC3& operator+=(VEC3& a, VEC3 b) { return a = a + b; }
inline VEC3& operator-=(VEC3& a, VEC3 b) { return a = a - b; }
inline bool operator==(VEC3 a, VEC3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

inline float Dot(VEC3 a, VEC3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline VEC3 Cross(VEC3 a, VEC3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(VEC3 a) { return std::sqrt(Dot(a, a)); }
// The unit vector of a; a itself when it is (nearly) zero.
inline VEC3 Normalise(VEC3 a) {
    float length = Length(a);
    return length > 1e-12f ? a / length : a;
}
inline VEC3 Lerp(VEC3 a, VEC3 b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp(float x, float low, float high) { return x < low ? low : x > high ? high : x; }
inline float Smoothstep(float edge0, float edge1, float x) {
    float t = Clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

constexpr float kPi = 3.14159265358979f;
inline float Radians(float degrees) { return degrees * kPi / 180.0f; }

// A rotation, scale and shear (the columns are the images of the x, y and z
// axes) followed by a translation: p' = x·X + y·Y + z·Z + origin.
struct AFFINE {
    VEC3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    VEC3 origin{0, 0, 0};

    VEC3 Point(VEC3 p) const { return X * p.x + Y * p.y + Z * p.z + origin; }
    VEC3 Direction(VEC3 d) const { return X * d.x + Y * d.y + Z * d.z; }
    // Whether the placement turns a right-handed frame into a left-handed one
    // (a mirror): the winding of every face then has to be reversed.
    bool Mirrors() const { return Dot(Cross(X, Y), Z) < 0; }
};

// this, then that: Then(a, b).Point(p) == b.Point(a.Point(p)).
inline AFFINE Then(const AFFINE& first, const AFFINE& second) {
    AFFINE r;
    r.X = second.Direction(first.X);
    r.Y = second.Direction(first.Y);
    r.Z = second.Direction(first.Z);
    r.origin = second.Point(first.origin);
    return r;
}

inline AFFINE Translation(VEC3 offset) {
    AFFINE a;
    a.origin = offset;
    return a;
}
inline AFFINE Scaling(VEC3 factors) {
    AFFINE a;
    a.X = {factors.x, 0, 0};
    a.Y = {0, factors.y, 0};
    a.Z = {0, 0, factors.z};
    return a;
}
// Right-handed rotation by angle (radians) about a unit axis through the origin.
inline AFFINE Rotation(VEC3 axis, float angle) {
    axis = Normalise(axis);
    float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    auto column = [&](VEC3 e) {
        return e * c + Cross(axis, e) * s + axis * (Dot(axis, e) * t);
    };
    AFFINE a;
    a.X = column({1, 0, 0});
    a.Y = column({0, 1, 0});
    a.Z = column({0, 0, 1});
    return a;
}
// A frame whose z axis points along up and whose x axis points along forward
// (made square to up), at origin: for placing things along paths.
inline AFFINE Frame(VEC3 origin, VEC3 forward, VEC3 up) {
    AFFINE a;
    a.Z = Normalise(up);
    a.X = Normalise(forward - a.Z * Dot(forward, a.Z));
    a.Y = Cross(a.Z, a.X);
    a.origin = origin;
    return a;
}
