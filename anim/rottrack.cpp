// ROTTRACK: orientations keyed as an angle about an axis, each key relative to
// the one before. Keys become absolute quaternions with two control quaternions
// each at load; a frame is evaluated by squad (a slerp of two slerps), with a
// rule of its own for a segment that turns a full turn or more. Frames are
// rebased to the first key; repeating and looping tracks wrap time.
#include <cmath>

#include "anim/spline.h"
#include "anim/track.h"
#include "anim/trackread.h"
#include "engine/sysmain.h"

namespace {

const float PI = 3.1415927f;
const float TWO_PI = 6.2831855f;
const float HALF_PI = PI / 2;
const float MULTI_TURN = 3.141493f;  // half angles from here on take the turn rule
const QUATERNION IDENTITY = {0, 0, 0, 1};
// Beyond this many half turns the turn count is computed rather than walked, so
// that a huge or infinite angle from a file cannot keep Evaluate spinning.
const float WALKED_HALF_TURNS = 1024;

// R(angle, axis): the rotation quaternion, with the axis as held.
QUATERNION RotationOf(float angle, const VECTOR& axis) {
    const float s = std::sin(angle / 2);
    return {s * axis.x, s * axis.y, s * axis.z, std::cos(angle / 2)};
}

QUATERNION Negated(const QUATERNION& q) { return {-q.x, -q.y, -q.z, -q.w}; }

VECTOR Scaled(const VECTOR& v, float s) { return {s * v.x, s * v.y, s * v.z}; }

// Half the angle of a relative rotation, as its logarithm uses it: a full turn or
// more counts as a quarter turn, and beyond a half turn it goes the other way.
float HalfAngle(float angle) {
    if (std::trunc(angle / TWO_PI) != 0) return HALF_PI;
    const float half = angle / 2;
    return half >= HALF_PI ? half - PI : half;
}

QUATERNION ExpOf(const VECTOR& v) {
    QUATERNION q = {v.x, v.y, v.z, 0};
    Exp(&q);
    return q;
}

// The rotations Ga and Gb that turn cur's orientation into its outgoing and
// incoming controls.
void ControlRotations(const ROTKEY* prev, const ROTKEY* cur, const ROTKEY* next, QUATERNION* ga,
                      QUATERNION* gb) {
    VECTOR gL = {0, 0, 0}, gR = {0, 0, 0};
    if (prev) gL = Scaled(cur->axis, HalfAngle(cur->angle));
    if (next) gR = Scaled(next->axis, HalfAngle(next->angle));
    if (!prev) gL = gR;
    if (!next) gR = gL;
    float fp = 1, fn = 1;
    if (prev && next) {
        const float whole = next->frame - prev->frame;
        if (whole != 0) {  // keys on one frame: treated as evenly spaced
            fp = 2 * (cur->frame - prev->frame) / whole;
            fn = 2 * (next->frame - cur->frame) / whole;
        }
        const float c = std::fabs(cur->continuity);
        fp = c + fp - c * fp;
        fn = c + fn - c * fn;
    }
    const float T = cur->tension, C = cur->continuity, B = cur->bias;
    const float m = 0.5f * (1 - T);
    const float k1 = m * (1 - C) * (1 + B) * fp, k2 = m * (1 + C) * (1 - B) * fp;
    const float k3 = m * (1 + C) * (1 + B) * fn, k4 = m * (1 - C) * (1 - B) * fn;
    *ga = ExpOf({0.5f * (k3 * gL.x + (k4 - 1) * gR.x), 0.5f * (k3 * gL.y + (k4 - 1) * gR.y),
                 0.5f * (k3 * gL.z + (k4 - 1) * gR.z)});
    *gb = ExpOf({0.5f * ((1 - k1) * gL.x - k2 * gR.x), 0.5f * ((1 - k1) * gL.y - k2 * gR.y),
                 0.5f * ((1 - k1) * gL.z - k2 * gR.z)});
}

// Slerp (Slerp (p, q, u), Slerp (a, b, u), 2u(1 - u)).
QUATERNION Squad(const QUATERNION& p, const QUATERNION& q, const QUATERNION& a,
                 const QUATERNION& b, float u) {
    return Slerp(Slerp(p, q, u), Slerp(a, b, u), 2 * u * (1 - u));
}

// Takes half turns off a half angle of at least MULTI_TURN until it falls below
// it (at least one): *turns is their number, *rest what is left, not below 0.
void CountHalfTurns(float half, float* rest, float* turns) {
    if (half < WALKED_HALF_TURNS * PI) {
        float n = 0;
        do {
            half -= PI;
            n += 1;
        } while (half > MULTI_TURN);
        *turns = n;
    } else {
        *turns = std::ceil((half - MULTI_TURN) / PI);
        half -= *turns * PI;
    }
    *rest = half < 0 ? 0 : half;
}

}  // namespace

void ComputeControlPoints(const ROTKEY* prev, ROTKEY* cur, const ROTKEY* next) {
    QUATERNION ga, gb;
    ControlRotations(prev, cur, next, &ga, &gb);
    cur->a = QuatMultiply(ga, cur->q);
    cur->b = QuatMultiply(gb, cur->q);
}

QUATERNION InterpolateSegment(float angle, const VECTOR& axis, const QUATERNION& from,
                              const QUATERNION& fromOut, const QUATERNION& toIn,
                              const QUATERNION& to, float u) {
    const float half = angle / 2;
    if (half < MULTI_TURN) return Squad(from, to, fromOut, toIn, u);
    float rest, turns;
    CountHalfTurns(half, &rest, &turns);
    const float done = angle * u / PI;  // half turns made so far
    const QUATERNION halfTurn = {axis.x, axis.y, axis.z, 0};
    if (done <= 1) {  // the first half turn leaves from's controls
        const QUATERNION mid = QuatMultiply(halfTurn, from);
        return Squad(from, mid, fromOut, mid, done);
    }
    const float toGo = done + 1 - 2 * (rest / PI + turns);  // one minus what is left
    if (toGo > 0) {  // the last half turn arrives at to's controls
        const QUATERNION mid = Negated(QuatMultiply(halfTurn, to));
        return Squad(mid, to, mid, toIn, toGo);
    }
    return Slerp(from, QuatMultiply(halfTurn, from), std::fmod(done, 2.0f));
}

ROTTRACK::ROTTRACK(const uint8_t* chunk, uint32_t chunkSize) {
    g_Engine->Log(" Rotation track uploading");
    const uint8_t* end = chunk + chunkSize;
    const uint8_t* read = ReadHeader(chunk, chunkSize, FixedValueSize<16>);
    m_Keys = m_KeyCount ? new ROTKEY[m_KeyCount]() : nullptr;
    for (uint16_t i = 0; i < m_KeyCount; ++i) read = ReadKey(read, end, i);
    m_LastFrame = m_KeyCount ? m_Keys[m_KeyCount - 1].frame : 0;
    m_Cursor = m_Keys;
    // Two keys never take the looping preparation; a looping pair still wraps.
    if (m_KeyCount == 2) m_Flags &= ~1u;
    PrepareRotations();
    LogKeys();
}

ROTTRACK::~ROTTRACK() { delete[] m_Keys; }

const uint8_t* ROTTRACK::ReadKey(const uint8_t* key, const uint8_t* end, uint16_t index) {
    KEYSTART start;
    const uint8_t* read = ReadKeyStart(key, end, index, true, &start);
    ROTKEY& k = m_Keys[index];
    SetKeyStart(&k, start);
    k.angle = ReadFloat(read);
    k.axis = {ReadFloat(read + 4), ReadFloat(read + 12), ReadFloat(read + 8)};
    return read + 16;
}

void ROTTRACK::PrepareRotations() {
    if (m_KeyCount == 0) return;
    const uint16_t n = m_KeyCount;
    ROTKEY* k = m_Keys;
    for (uint16_t i = 0; i < n; ++i) {
        if (k[i].angle >= 0) continue;
        k[i].angle = -k[i].angle;
        k[i].axis = Scaled(k[i].axis, -1);
    }
    k[0].q = k[0].a = k[0].b = RotationOf(k[0].angle, k[0].axis);
    g_Engine->Log("key 0: %f %f %f %f", k[0].q.x, k[0].q.y, k[0].q.z, k[0].q.w);
    if (n == 1) return;
    for (uint16_t i = 1; i < n; ++i) {
        k[i].q = QuatMultiply(RotationOf(k[i].angle, k[i].axis), k[i - 1].q);
        g_Engine->Log("key %d: %f %f %f %f", i, k[i].q.x, k[i].q.y, k[i].q.z, k[i].q.w);
    }
    for (uint16_t i = 1; i + 1 < n; ++i) ComputeControlPoints(&k[i - 1], &k[i], &k[i + 1]);
    if ((m_Flags & 3) == 3) {
        PrepareLoopEnds();
    } else {
        ComputeControlPoints(nullptr, &k[0], &k[1]);
        ComputeControlPoints(&k[n - 2], &k[n - 1], nullptr);
    }
    for (uint16_t i = 0; i < n; ++i) {
        g_Engine->Log("PKEY %d: a(%f,%f,%f,%f) , b(%f,%f,%f,%f)", i, k[i].a.x, k[i].a.y, k[i].a.z,
                      k[i].a.w, k[i].b.x, k[i].b.y, k[i].b.z, k[i].b.w);
    }
}

// A looping track (three keys or more) runs from its last key on into key 1 of
// the next loop, so the last key and key 0 stand for one instant of the loop.
// The last key's controls come from key n - 2 before it and key 1 after it.
// Key 0's outgoing control takes the same control rotation Ga, applied to key
// 0's own orientation: the path leaves key 0 as it arrived at the last key, so
// the motion runs smoothly through the wrap, and a_0 stays a unit quaternion on
// Q_0's side whichever sign Q_{n-1} carries.
void ROTTRACK::PrepareLoopEnds() {
    ROTKEY* k = m_Keys;
    const uint16_t n = m_KeyCount;
    ROTKEY nextLoop = k[1];
    nextLoop.frame = k[1].frame - k[0].frame + k[n - 1].frame;
    QUATERNION ga, gb;
    ControlRotations(&k[n - 2], &k[n - 1], &nextLoop, &ga, &gb);
    k[n - 1].a = QuatMultiply(ga, k[n - 1].q);
    k[n - 1].b = QuatMultiply(gb, k[n - 1].q);
    k[0].b = Negated(k[n - 1].b);
    k[0].a = QuatMultiply(ga, k[0].q);
}

void ROTTRACK::LogKeys() {
    g_Engine->Log(" ROT KEYS: %i  first frame: %i  last frame %i", m_KeyCount,
                  static_cast<int>(m_FirstFrame), static_cast<int>(m_LastFrame));
    for (uint16_t i = 0; i < m_KeyCount; ++i) {
        const ROTKEY& key = m_Keys[i];
        g_Engine->Log(
            "  Key[%3i]:  Frame = %i\n                    Angle: %4f, (X=%4f, Y=%4f, "
            "Z=%4f)\n                    T=%f, C=%f, B=%f",
            i, static_cast<int>(key.frame), key.angle, key.axis.x, key.axis.y, key.axis.z,
            key.tension, key.continuity, key.bias);
    }
}

void ROTTRACK::Evaluate(float frame, QUATERNION* out) {
    if (m_KeyCount == 0 || frame < 0) {
        *out = IDENTITY;
        return;
    }
    if (m_KeyCount == 1) {
        *out = m_Keys[0].q;
        return;
    }
    // Keys all on one frame leave nothing to wrap over: such a track holds its
    // last key from that frame on, as a single-pass track does.
    const bool wraps = (m_Flags & 3) != 0 && m_LastFrame != 0;
    if (wraps) {
        frame = std::fmod(frame, m_LastFrame);
    } else if (frame > m_LastFrame) {
        *out = m_Keys[m_KeyCount - 1].q;
        return;
    }
    ROTKEY* cursor = static_cast<ROTKEY*>(m_Cursor);
    if (frame < cursor->frame) cursor = m_Keys;
    const ROTKEY* lastSegment = m_Keys + m_KeyCount - 2;
    while (cursor < lastSegment && cursor[1].frame < frame) ++cursor;
    m_Cursor = cursor;
    const ROTKEY& to = cursor[1];
    const float t = SegmentFraction(frame, cursor->frame, to.frame);
    const float u = Ease(t, cursor->easeFrom, cursor->easeTo);
    *out = InterpolateSegment(to.angle, to.axis, cursor->q, cursor->a, to.b, to.q, u);
}
