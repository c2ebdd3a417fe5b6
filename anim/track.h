// Keyframe tracks read from 3DS track chunks, and their evaluation at any frame:
// Kochanek-Bartels splines with ease for numbers and vectors, eased morph blend
// factors, and quaternion squad with a multi-turn rule for rotations.
//
// Each track is built from the whole track chunk (id, length, flags, key count,
// keys). The chunk is untrusted: a track never reads past chunkSize, whatever the
// key count says. Keys that do not lie whole inside the chunk are not read, and
// m_KeyCount holds the number that were. A track may so end up without keys: it
// is still safe to evaluate, and answers 0, (0, 0, 0), two empty morph names,
// or the identity rotation.
#pragma once

#include <cstdint>

#include "scene/maths.h"

// The fields that every key of a track chunk starts with, as read: the frame
// (rebased or not, as the class asks) and the five spline parameters.
struct KEYSTART {
    float frame;
    float tension, continuity, bias, easeTo, easeFrom;
};

class TRACK {
public:
    TRACK() = default;
    // A track owns its key array: copies would release it twice.
    TRACK(const TRACK&) = delete;
    TRACK& operator=(const TRACK&) = delete;
    virtual ~TRACK() {}

    // Sets the five spline parameters of the work area from the floats at *read
    // for each set bit of splineFlags; advances *read past them, never past end.
    void ReadSplineParams(const uint8_t** read, const uint8_t* end, uint16_t splineFlags);

    uint16_t m_Flags = 0;     // bits 0 and 1: loop mode
    uint16_t m_KeyCount = 0;
    float m_Tension = 0, m_Continuity = 0, m_Bias = 0, m_EaseTo = 0, m_EaseFrom = 0;
    float m_FirstFrame = 0;   // first key's frame as the file gives it
    float m_LastFrame = 0;    // last key's frame as held
    void* m_Cursor = nullptr; // key where the rotation track's search starts

protected:
    // Bytes taken by one key's value at `value`, or 0 when the value does not end
    // before `end`.
    typedef uint32_t (*VALUESIZE)(const uint8_t* value, const uint8_t* end);

    // Takes the flags and the key count from the chunk header, cutting the count
    // to the keys that lie whole inside the chunk; returns the first key.
    const uint8_t* ReadHeader(const uint8_t* chunk, uint32_t chunkSize, VALUESIZE valueSize);
    // Reads key `index`'s frame and spline parameters; returns its value. The
    // first key's frame becomes the first frame; `rebase` subtracts it.
    const uint8_t* ReadKeyStart(const uint8_t* key, const uint8_t* end, uint16_t index,
                                bool rebase, KEYSTART* start);
    // The tension, continuity and bias line of a key, on the 0 to 50 scale.
    void LogSplineParams(float tension, float continuity, float bias);
};

// The eased segment parameter.
float Ease(float t, float easeFrom, float easeTo);

struct FLOATKEY {
    float frame, bias, tension, continuity, easeFrom, easeTo;
    float value, incoming, outgoing;
};

struct POSKEY {
    float frame, bias, tension, continuity, easeFrom, easeTo;
    VECTOR value, incoming, outgoing;
};

struct MORPHKEY {
    float frame, bias, tension, continuity, easeFrom, easeTo;
    char* name;  // owned copy of the target object's name
};

struct MORPHVALUE {
    const char* first;
    const char* second;
    float factor;  // 0: the first target entirely
};

struct ROTKEY {
    float frame;
    float angle;
    VECTOR axis;
    float bias, tension, continuity, easeFrom, easeTo;
    QUATERNION q;  // absolute orientation at this key
    QUATERNION a;  // outgoing control
    QUATERNION b;  // incoming control
};

class FLOATTRACK : public TRACK {
public:
    FLOATTRACK(const uint8_t* chunk, uint32_t chunkSize);
    ~FLOATTRACK() override;
    // Frames are rebased: the first key counts as frame 0.
    virtual void Evaluate(float frame, float* out);
    FLOATKEY* m_Keys = nullptr;

private:
    void LogKeys();
};

class POSTRACK : public TRACK {
public:
    POSTRACK(const uint8_t* chunk, uint32_t chunkSize);
    ~POSTRACK() override;
    // Out in scene axes (the file's second and third components swapped).
    virtual void Evaluate(float frame, VECTOR* out);
    POSKEY* m_Keys = nullptr;

private:
    void LogKeys();
};

class MORPHTRACK : public TRACK {
public:
    MORPHTRACK(const uint8_t* chunk, uint32_t chunkSize);
    ~MORPHTRACK() override;
    // The names handed out belong to the track.
    virtual void Evaluate(float frame, MORPHVALUE* out);
    MORPHKEY* m_Keys = nullptr;

private:
    void LogKeys();
};

class ROTTRACK : public TRACK {
public:
    ROTTRACK(const uint8_t* chunk, uint32_t chunkSize);
    ~ROTTRACK() override;
    // Frames are rebased; repeating and looping tracks wrap time. May move the
    // cursor, so one track must not be evaluated from two threads at once.
    virtual void Evaluate(float frame, QUATERNION* out);
    ROTKEY* m_Keys = nullptr;

private:
    const uint8_t* ReadKey(const uint8_t* key, const uint8_t* end, uint16_t index);
    // Absolute orientations and control quaternions of every key.
    void PrepareRotations();
    void PrepareLoopEnds();
    void LogKeys();
};

// The outgoing control a and incoming control b of `cur`, from the rotations to
// its neighbours; prev or next may be null, not both.
void ComputeControlPoints(const ROTKEY* prev, ROTKEY* cur, const ROTKEY* next);
// The orientation at eased parameter u of the segment from key i to key i + 1,
// whose relative rotation is `angle` about `axis` (key i + 1's).
QUATERNION InterpolateSegment(float angle, const VECTOR& axis, const QUATERNION& from,
                              const QUATERNION& fromOut, const QUATERNION& toIn,
                              const QUATERNION& to, float u);

// Quaternion helpers of the rotation track.
QUATERNION QuatMultiply(const QUATERNION& a, const QUATERNION& b);
QUATERNION Slerp(const QUATERNION& p, const QUATERNION& q, float t);
