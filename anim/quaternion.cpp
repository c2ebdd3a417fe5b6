// The quaternion operations of the rotation track: the Hamilton product and a
// spherical interpolation that keeps the arc it is given.
#include <cmath>

#include "anim/track.h"

namespace {

const float HALF_PI = 1.5707964f;
const float SLERP_THRESHOLD = 0.000001f;

QUATERNION Blend(const QUATERNION& p, float s0, const QUATERNION& q, float s1) {
    return {s0 * p.x + s1 * q.x, s0 * p.y + s1 * q.y, s0 * p.z + s1 * q.z, s0 * p.w + s1 * q.w};
}

}  // namespace

QUATERNION QuatMultiply(const QUATERNION& a, const QUATERNION& b) {
    return {a.w * b.x + b.w * a.x + a.y * b.z - a.z * b.y,
            a.w * b.y + b.w * a.y + a.z * b.x - a.x * b.z,
            a.w * b.z + b.w * a.z + a.x * b.y - a.y * b.x,
            a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z)};
}

// Never turns q toward the shorter arc and never normalises: a key pair whose
// quaternions point apart is joined the long way round, which is how a relative
// rotation of more than half a turn is kept.
QUATERNION Slerp(const QUATERNION& p, const QUATERNION& q, float t) {
    const float d = p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w;
    if (d + 1 > SLERP_THRESHOLD) {
        if (1 - d > SLERP_THRESHOLD) {
            const float omega = std::acos(d);
            const float sine = std::sin(omega);
            return Blend(p, std::sin((1 - t) * omega) / sine, q, std::sin(t * omega) / sine);
        }
        return Blend(p, 1 - t, q, t);  // nearly equal: a straight line is as good
    }
    // Nearly opposite: the arc through a quaternion perpendicular to p.
    const QUATERNION perpendicular = {-p.y, p.x, -p.w, p.z};
    return Blend(p, std::sin((1 - t) * HALF_PI), perpendicular, std::sin(t * HALF_PI));
}
