// The operations on the scene's small value types: quaternion to rotation matrix,
// the exponential of a rotation vector, and the matrix product.
#include "scene/maths.h"

#include <cmath>

MATRIX ToMatrix(const QUATERNION& q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    MATRIX result = {};
    result.m[0] = 1 - 2 * (y * y + z * z);
    result.m[1] = 2 * (x * y + w * z);
    result.m[2] = 2 * (x * z - w * y);
    result.m[4] = 2 * (x * y - w * z);
    result.m[5] = 1 - 2 * (x * x + z * z);
    result.m[6] = 2 * (y * z + w * x);
    result.m[8] = 2 * (x * z + w * y);
    result.m[9] = 2 * (y * z - w * x);
    result.m[10] = 1 - 2 * (x * x + y * y);
    result.m[15] = 1;
    return result;
}

void Exp(QUATERNION* q) {
    const float theta = std::sqrt(q->x * q->x + q->y * q->y + q->z * q->z);
    const float sine = std::sin(theta);
    q->w = std::cos(theta);
    // Near a multiple of pi the scale sin(theta)/theta is left out: at zero it
    // would divide by zero, and the vector is then taken as it stands.
    if (std::fabs(sine) >= 0.001f) {
        const float scale = sine / theta;
        q->x *= scale;
        q->y *= scale;
        q->z *= scale;
    }
}

MATRIX Multiply(const MATRIX& a, const MATRIX& b) {
    MATRIX result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            result.m[4 * column + row] = a.m[row] * b.m[4 * column] +
                                         a.m[4 + row] * b.m[4 * column + 1] +
                                         a.m[8 + row] * b.m[4 * column + 2] +
                                         a.m[12 + row] * b.m[4 * column + 3];
        }
    }
    return result;
}
