// Key helpers: frames shared out by distance, rotations written relative to the
// key before and mirrored into the reader's convention, camera moves.
#include "tools/content/stage/keys.h"

#include <algorithm>
#include <cmath>

W3DSSPLINE Tcb(float tension, float continuity, float bias) {
    W3DSSPLINE s;
    s.tension = tension, s.continuity = continuity, s.bias = bias;
    return s;
}
W3DSSPLINE EaseFrom(float amount) {
    W3DSSPLINE s;
    s.easeFrom = amount;
    return s;
}
W3DSSPLINE EaseTo(float amount) {
    W3DSSPLINE s;
    s.easeTo = amount;
    return s;
}
W3DSSPLINE Rest() { return Tcb(1, 0, 0); }
W3DSSPLINE Corner() { return Tcb(0, -1, 0); }

namespace {
uint32_t FrameOf(float frame) { return (uint32_t)std::max(0.0f, std::round(frame)); }
}  // namespace

VECTORTRACK VectorTrack(const std::vector<VKEY>& keys, uint16_t flags) {
    VECTORTRACK track;
    track.flags = flags;
    for (const VKEY& k : keys)
        track.keys.emplace_back(FrameOf(k.frame), k.value.x, k.value.y, k.value.z, k.spline);
    return track;
}

VECTORTRACK Still(VEC3 value) { return VectorTrack({{0, value}}); }

FLOATTRACK3DS FloatTrack(const std::vector<FKEY>& keys, uint16_t flags) {
    FLOATTRACK3DS track;
    track.flags = flags;
    // Float tracks count their frames from their first key: one at frame 0
    // keeps them in step with the position tracks.
    if (!keys.empty() && FrameOf(keys.front().frame) > 0)
        track.keys.emplace_back(0, keys.front().value, keys.front().spline);
    for (const FKEY& k : keys) track.keys.emplace_back(FrameOf(k.frame), k.value, k.spline);
    return track;
}

namespace {
// Frames for points along a path: shared out by the effort of each stretch
// between first and last. Every stretch gets at least one frame.
std::vector<float> ShareFrames(const std::vector<float>& effort, float first, float last) {
    float total = 0;
    for (float e : effort) total += e;
    std::vector<float> frames{first};
    float at = 0;
    for (size_t i = 0; i < effort.size(); ++i) {
        at += effort[i];
        float frame = std::round(first + (last - first) * (total > 0 ? at / total : 1));
        frames.push_back(std::max(frame, frames.back() + 1));
    }
    return frames;
}

// A dolly starting or stopping at rest covers its first or last stretch in
// about 1.5 times the time at full pace.
const float kRestStretch = 1.5f;
}  // namespace

VECTORTRACK PathTrack(const std::vector<VEC3>& pointsIn, int firstFrame, int lastFrame,
                      bool startAtRest, bool stopAtRest, bool loop) {
    std::vector<VEC3> points = pointsIn;
    if (loop && !points.empty()) points.push_back(points.front());
    if (points.size() < 2) return points.empty() ? VECTORTRACK() : Still(points[0]);
    std::vector<float> effort;
    for (size_t i = 0; i + 1 < points.size(); ++i) effort.push_back(Length(points[i + 1] - points[i]));
    if (!loop && startAtRest) effort.front() *= kRestStretch;
    if (!loop && stopAtRest) effort.back() *= kRestStretch;
    std::vector<float> frames = ShareFrames(effort, (float)firstFrame, (float)lastFrame);
    std::vector<VKEY> keys;
    for (size_t i = 0; i < points.size(); ++i) keys.push_back({frames[i], points[i]});
    if (!loop && startAtRest) keys.front().spline = Rest();
    if (!loop && stopAtRest) keys.back().spline = Rest();
    return VectorTrack(keys, loop ? TRACK_LOOPING : TRACK_SINGLE);
}

// ---- rotations ----

QUAT AxisAngle(VEC3 axis, float angle) {
    VEC3 k = Normalise(axis) * std::sin(angle / 2);
    return {k.x, k.y, k.z, std::cos(angle / 2)};
}

QUAT operator*(const QUAT& a, const QUAT& b) {
    return {a.w * b.x + b.w * a.x + a.y * b.z - a.z * b.y,
            a.w * b.y + b.w * a.y + a.z * b.x - a.x * b.z,
            a.w * b.z + b.w * a.z + a.x * b.y - a.y * b.x,
            a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z)};
}

VEC3 Rotate(const QUAT& q, VEC3 v) {
    QUAT p{v.x, v.y, v.z, 0}, inverse{-q.x, -q.y, -q.z, q.w};
    QUAT r = q * p * inverse;
    return {r.x, r.y, r.z};
}

QUAT Orientation(float heading, float pitch, float bank) {
    // Body axes: x forward, y left, z up. Nose up is a negative turn about y.
    return AxisAngle({0, 0, 1}, heading) * AxisAngle({0, 1, 0}, -pitch) * AxisAngle({1, 0, 0}, bank);
}

namespace {
// The reader turns the key's axis into its own, mirrored, axes, where the same
// angle turns the other way: a turn by angle about axis in modelling axes is
// written as angle about -axis.
W3DSROTKEY RotationKey(float frame, float angle, VEC3 axis, W3DSSPLINE spline) {
    VEC3 k = Normalise(axis);
    if (Length(k) < 0.5f) k = {0, 0, 1}, angle = 0;
    return W3DSROTKEY(FrameOf(frame), angle, -k.x, -k.y, -k.z, spline);
}

// The turn from a to b, the shorter way: angle in [0, pi] and its axis.
void TurnBetween(const QUAT& a, const QUAT& b, float* angle, VEC3* axis) {
    QUAT r = b * QUAT{-a.x, -a.y, -a.z, a.w};
    if (r.w < 0) r = {-r.x, -r.y, -r.z, -r.w};
    float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    *angle = 2 * std::atan2(s, r.w);
    *axis = s > 1e-9f ? VEC3{r.x / s, r.y / s, r.z / s} : VEC3{0, 0, 1};
}

// Rotation tracks count frames from their first key (as float tracks do).
void StartAtFrameZero(ROTATIONTRACK* track) {
    if (track->keys.empty() || track->keys.front().frame == 0) return;
    W3DSROTKEY first = track->keys.front();
    first.frame = 0;
    // The first key is absolute; the old first becomes a turn of nothing.
    track->keys.front().angle = 0;
    track->keys.insert(track->keys.begin(), first);
}
}  // namespace

ROTATIONTRACK RotationTrack(const std::vector<QKEY>& keys, uint16_t flags) {
    ROTATIONTRACK track;
    track.flags = flags;
    QUAT previous;
    for (size_t i = 0; i < keys.size(); ++i) {
        float angle;
        VEC3 axis;
        TurnBetween(i == 0 ? QUAT() : previous, keys[i].orientation, &angle, &axis);
        track.keys.push_back(RotationKey(keys[i].frame, angle, axis, keys[i].spline));
        previous = keys[i].orientation;
    }
    StartAtFrameZero(&track);
    return track;
}

ROTATIONTRACK Spin(int firstFrame, int lastFrame, VEC3 axis, float turns, QUAT start,
                   uint16_t flags) {
    ROTATIONTRACK track = RotationTrack({{(float)firstFrame, start}}, flags);
    if (turns < 0) axis = -axis, turns = -turns;
    track.keys.push_back(RotationKey((float)lastFrame, 2 * kPi * turns, axis, {}));
    return track;
}

ROTATIONTRACK HeadingsAlong(const VECTORTRACK& path, float headingOffset) {
    std::vector<QKEY> keys;
    const auto& k = path.keys;
    float heading = 0;
    for (size_t i = 0; i < k.size(); ++i) {
        size_t a = i > 0 ? i - 1 : i, b = i + 1 < k.size() ? i + 1 : i;
        if (a == b) break;
        float dx = k[b].x - k[a].x, dy = k[b].y - k[a].y;
        float wanted = std::atan2(dy, dx) + headingOffset;
        // The nearest equivalent of the wanted heading, so turns stay short.
        if (i > 0) wanted = heading + std::remainder(wanted - heading, 2 * kPi);
        heading = wanted;
        keys.push_back({(float)k[i].frame, AxisAngle({0, 0, 1}, heading), k[i].spline});
    }
    return RotationTrack(keys, path.flags == TRACK_LOOPING ? (uint16_t)TRACK_SINGLE : path.flags);
}

// ---- cameras ----

namespace {
float Effort(const CAMERAKEY& a, const CAMERAKEY& b) {
    return std::max(Length(b.eye - a.eye), 0.5f * Length(b.target - a.target)) + 1e-3f;
}

// Where the camera is at rest: the ends of shots and the holds.
bool StartsShot(const std::vector<CAMERAKEY>& keys, size_t i) {
    return i == 0 || keys[i].cut || keys[i].hold;
}
bool EndsShot(const std::vector<CAMERAKEY>& keys, size_t i) {
    return i + 1 == keys.size() || keys[i + 1].cut || keys[i].hold;
}

// Frames for every key: fixed ones kept, the others shared out by effort
// between them; a cut takes one frame.
std::vector<float> CameraFrames(const std::vector<CAMERAKEY>& keys, int firstFrame, int lastFrame) {
    size_t n = keys.size();
    std::vector<float> frames(n, -1);
    for (size_t i = 0; i < n; ++i)
        if (keys[i].frame >= 0) frames[i] = (float)keys[i].frame;
    if (frames[0] < 0) frames[0] = (float)firstFrame;
    if (frames[n - 1] < 0) frames[n - 1] = (float)lastFrame;
    size_t from = 0;
    for (size_t to = 1; to < n; ++to) {
        if (frames[to] < 0) continue;
        std::vector<float> effort;
        for (size_t i = from; i < to; ++i) {
            float e = keys[i + 1].cut ? 0 : Effort(keys[i], keys[i + 1]);
            if (StartsShot(keys, i)) e *= kRestStretch;
            if (EndsShot(keys, i + 1)) e *= kRestStretch;
            effort.push_back(e);
        }
        std::vector<float> shared = ShareFrames(effort, frames[from], frames[to]);
        for (size_t i = from + 1; i < to; ++i)
            frames[i] = std::min(shared[i - from], frames[to] - (float)(to - i));
        from = to;
    }
    return frames;
}
}  // namespace

CAMERATRACKS CameraMove(const std::vector<CAMERAKEY>& keys, int firstFrame, int lastFrame,
                        float defaultFov) {
    CAMERATRACKS tracks;
    if (keys.empty()) return tracks;
    std::vector<float> frames = CameraFrames(keys, firstFrame, lastFrame);
    std::vector<VKEY> eyes, targets;
    std::vector<FKEY> fovs, rolls;
    bool fovMoves = false, rollMoves = false;
    for (size_t i = 0; i < keys.size(); ++i) {
        bool shotStart = i == 0 || keys[i].cut, shotEnd = i + 1 == keys.size() || keys[i + 1].cut;
        W3DSSPLINE spline;
        if (shotStart || shotEnd || keys[i].hold) spline.tension = 1;
        if ((shotStart && i > 0) || (shotEnd && i + 1 < keys.size())) spline.continuity = -1;
        float fov = keys[i].fov > 0 ? keys[i].fov : defaultFov;
        eyes.push_back({frames[i], keys[i].eye, spline});
        targets.push_back({frames[i], keys[i].target, spline});
        fovs.push_back({frames[i], fov, spline});
        rolls.push_back({frames[i], keys[i].roll, spline});
        fovMoves |= fov != fovs.front().value;
        rollMoves |= keys[i].roll != rolls.front().value;
    }
    tracks.position = VectorTrack(eyes);
    tracks.target = VectorTrack(targets);
    tracks.fov = fovMoves ? FloatTrack(fovs) : FloatTrack({{0, fovs.front().value}});
    tracks.roll = rollMoves ? FloatTrack(rolls) : FloatTrack({{0, rolls.front().value}});
    return tracks;
}
