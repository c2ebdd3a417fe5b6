// Keys: tracks for objects, cameras and lights, made from what a scene author
// thinks in (poses at frames, turns, a camera operator's moves) rather than
// from raw key records. All values are in modelling axes (x east, y north, z
// up); rotations follow the right-hand rule in those axes (a positive turn
// about +z is counter-clockwise seen from above) — the helpers write them the
// way the engine's reader expects.
//
// How the engine plays keys (worth knowing when timing a move):
// - position, scale, colour and float tracks are Kochanek-Bartels splines;
//   tension 1 on the first or last key makes the motion start or stop at rest;
//   continuity -1 makes a corner (the two sides stop influencing each other);
// - a segment's ease comes from the key at its start: key i's easeFrom slows
//   the start of segment i, key i's easeTo its end;
// - tracks never wrap time, except rotation tracks with the loop flags; the
//   effects wrap their frame counters at the scene's frame count instead, so a
//   looping motion should end where it began, on the scene's last frame.
//
//   W3DSNODE& radar = scene.Node(dish);
//   radar.rotation = Spin(0, 7139, {0, 0, 1}, 12);             // twelve turns, steady
//   radar.position = Still(dishPosition);
//   CAMERATRACKS fly = CameraMove({{eye0, look0}, {eye1, look1}, {eye2, look2}}, 0, 1600);
#pragma once

#include <vector>

#include "tools/content/geometry/vec.h"
#include "tools/writer3ds/writer3ds.h"

using VECTORTRACK = W3DSTRACK<W3DSVECTORKEY>;
using FLOATTRACK3DS = W3DSTRACK<W3DSFLOATKEY>;
using ROTATIONTRACK = W3DSTRACK<W3DSROTKEY>;

enum : uint16_t {
    TRACK_SINGLE = 0,     // plays once; holds its end values outside its keys
    TRACK_REPEATING = 2,  // rotation tracks: time wraps at the last key
    TRACK_LOOPING = 3,    // also joins the ends smoothly (first and last key equal)
};

// ---- spline parameters ----
W3DSSPLINE Tcb(float tension, float continuity, float bias);
W3DSSPLINE EaseFrom(float amount);  // slow start of the segment that leaves the key
W3DSSPLINE EaseTo(float amount);    // slow end of the segment that leaves the key
W3DSSPLINE Rest();                  // tension 1: at rest at this key (first or last)
W3DSSPLINE Corner();                // continuity -1: a cut or a sharp turn

// ---- vectors and floats ----
struct VKEY {
    float frame;
    VEC3 value;
    W3DSSPLINE spline{};
};
VECTORTRACK VectorTrack(const std::vector<VKEY>& keys, uint16_t flags = TRACK_SINGLE);
// One key at frame 0: a thing that stands where it is put.
VECTORTRACK Still(VEC3 value);

struct FKEY {
    float frame;
    float value;
    W3DSSPLINE spline{};
};
FLOATTRACK3DS FloatTrack(const std::vector<FKEY>& keys, uint16_t flags = TRACK_SINGLE);

// A position track through points at even speed between firstFrame and
// lastFrame (frames shared out by distance), starting and stopping at rest
// when asked. loop: the path is closed (the last point joins the first) and
// the track loops, for things that go round.
VECTORTRACK PathTrack(const std::vector<VEC3>& points, int firstFrame, int lastFrame,
                      bool startAtRest = true, bool stopAtRest = true, bool loop = false);

// ---- rotations ----
// A unit quaternion (x, y, z, w) in modelling axes, right-handed.
struct QUAT {
    float x = 0, y = 0, z = 0, w = 1;
};
QUAT AxisAngle(VEC3 axis, float angle);
QUAT operator*(const QUAT& a, const QUAT& b);  // a after b
VEC3 Rotate(const QUAT& q, VEC3 v);
// Heading (about +z, 0 = facing +x, counter-clockwise), then pitch (nose up
// about the body's y), then bank (about the body's x).
QUAT Orientation(float heading, float pitch = 0, float bank = 0);

struct QKEY {
    float frame;
    QUAT orientation;  // absolute
    W3DSSPLINE spline{};
};
// Rotation keys from absolute orientations, each written as the turn from the
// one before (the shorter way round).
ROTATIONTRACK RotationTrack(const std::vector<QKEY>& keys, uint16_t flags = TRACK_SINGLE);
// Turns about an axis between two frames: turns may be several (the engine
// spins through every one of them) or fractional; negative turns go clockwise.
// Starts from the orientation start.
ROTATIONTRACK Spin(int firstFrame, int lastFrame, VEC3 axis, float turns, QUAT start = QUAT(),
                   uint16_t flags = TRACK_SINGLE);
// Headings along a path track (turning to face where the thing goes) for
// vehicles: one key per key of the path, about +z only; heading 0 faces +x.
ROTATIONTRACK HeadingsAlong(const VECTORTRACK& path, float headingOffset = 0);

// ---- cameras ----
struct CAMERAKEY {
    VEC3 eye;
    VEC3 target;
    int frame = -1;    // -1: placed by the operator's even pace between fixed keys
    float fov = 0;     // degrees; 0 keeps the move's fov
    float roll = 0;    // degrees
    bool cut = false;  // a cut happens just before this key (it starts a new shot)
    bool hold = false; // the camera comes to rest at this key before moving on
};

struct CAMERATRACKS {
    VECTORTRACK position;  // the camera node's
    VECTORTRACK target;    // the target node's
    FLOATTRACK3DS fov;
    FLOATTRACK3DS roll;
};

// An operator's move through key poses from firstFrame to lastFrame: frames
// shared out by how far eye and target travel, the pace even between the ends,
// the move starting and stopping at rest (the first and last stretch taking
// longer, as a dolly does), fov and roll keyed alongside (fov 0 in a key: the
// default fov). A key marked hold is a stop on the way (the move slows into it
// and starts again from rest). A key marked cut starts a new shot one frame
// after the one before it: the tracks jump there and nowhere else.
CAMERATRACKS CameraMove(const std::vector<CAMERAKEY>& keys, int firstFrame, int lastFrame,
                        float defaultFov = 45);
