// The scene maths: Exp of a rotation vector, quaternion to matrix, matrix product.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/maths.h"

namespace {

const float PI = 3.1415927f;
const float R = 0.70710677f;  // sin and cos of a quarter turn's half

// The 16 elements are read as column * 4 + row, so 0, 5, 10 and 15 are the diagonal.
MATRIX Identity() {
    MATRIX m = {};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1;
    return m;
}

// Elements 12 to 14 are the last column, which Apply adds to every point.
MATRIX Translation(float x, float y, float z) {
    MATRIX m = Identity();
    m.m[12] = x, m.m[13] = y, m.m[14] = z;
    return m;
}

// The matrix applied to the point (x, y, z, 1).
VECTOR Apply(const MATRIX& m, VECTOR p) {
    // Only the first three rows are computed; the w row (elements 3, 7, 11, 15) is never read.
    return {m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12],
            m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
            m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14]};
}

void ExpectNear(VECTOR actual, VECTOR expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

struct ExpCase {
    const char* what;
    QUATERNION in;
    QUATERNION out;
};

// Exp reads (x, y, z) as a rotation vector of length θ and gives (x, y, z) · sin θ / θ with w =
// cos θ; the input w is ignored. Example: (0, 0, π/4) has θ = π/4, so z = sin(π/4) = R and w =
// cos(π/4) = R. For (0.3, 0.4, 0), θ = 0.5.
const ExpCase kExpCases[] = {
    {"zero vector, w ignored", {0, 0, 0, 7}, {0, 0, 0, 1}},
    {"quarter turn's half about z", {0, 0, PI / 4, 0}, {0, 0, R, R}},
    {"length 2 about y", {0, 2, 0, 0}, {0, std::sin(2.0f), 0, std::cos(2.0f)}},
    {"length pi: sine too small, left unscaled", {PI, 0, 0, 0}, {PI, 0, 0, -1}},
    {"tiny vector left unscaled", {0.0001f, 0, 0, 0}, {0.0001f, 0, 0, 1}},
    {"diagonal vector", {0.3f, 0.4f, 0, 0}, {0.3f * std::sin(0.5f) / 0.5f, 0.4f * std::sin(0.5f) / 0.5f, 0, std::cos(0.5f)}},
};

TEST(Exp, TurnsARotationVectorIntoAQuaternion) {
    for (const ExpCase& c : kExpCases) {
        SCOPED_TRACE(c.what);
        QUATERNION q = c.in;
        Exp(&q);
        EXPECT_NEAR(q.x, c.out.x, 1e-6f);
        EXPECT_NEAR(q.y, c.out.y, 1e-6f);
        EXPECT_NEAR(q.z, c.out.z, 1e-6f);
        EXPECT_NEAR(q.w, c.out.w, 1e-6f);
    }
}

// Exact comparison: the identity quaternion must give exact zeros and ones, not near values.
TEST(ToMatrix, IdentityQuaternionGivesIdentityMatrix) {
    MATRIX m = ToMatrix({0, 0, 0, 1});
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], Identity().m[i]) << "element " << i;
}

struct RotationCase {
    const char* what;
    QUATERNION q;
    VECTOR in, out;
};

// Quarter turns about each axis, counter-clockwise seen from the axis' tip.
const RotationCase kRotations[] = {
    {"about x: y to z", {R, 0, 0, R}, {0, 1, 0}, {0, 0, 1}},
    {"about y: z to x", {0, R, 0, R}, {0, 0, 1}, {1, 0, 0}},
    {"about z: x to y", {0, 0, R, R}, {1, 0, 0}, {0, 1, 0}},
    {"half turn about z", {0, 0, 1, 0}, {1, 2, 3}, {-1, -2, 3}},
};

// Elements 3, 7 and 11 are the w row of the first three columns, and 12 to 14 are the translation;
// a pure rotation leaves all six at exactly 0.
TEST(ToMatrix, RotatesAsTheQuaternionDoesWithNoTranslation) {
    for (const RotationCase& c : kRotations) {
        SCOPED_TRACE(c.what);
        MATRIX m = ToMatrix(c.q);
        ExpectNear(Apply(m, c.in), c.out);
        for (int i : {3, 7, 11, 12, 13, 14}) EXPECT_EQ(m.m[i], 0) << "element " << i;
        EXPECT_EQ(m.m[15], 1);
    }
}

TEST(Multiply, IdentityOnEitherSideLeavesTheOtherOperand) {
    // The w value makes the quaternion close to unit length: 0.01 + 0.04 + 0.09 + 0.927362² ≈ 1.
    // Multiplying by ones and adding zeros is exact in float, so EXPECT_EQ can be used.
    MATRIX a = Multiply(ToMatrix({0.1f, 0.2f, 0.3f, 0.927362f}), Translation(4, 5, 6));
    for (const MATRIX& product : {Multiply(Identity(), a), Multiply(a, Identity())})
        for (int i = 0; i < 16; ++i) EXPECT_EQ(product.m[i], a.m[i]) << "element " << i;
}

// Traced for (1, 0, 0): turn gives (0, 1, 0), then move adds (1, 2, 3) for (1, 3, 3). Move first
// gives (2, 2, 3), then turn maps (x, y) to (−y, x) for (−2, 2, 3).
TEST(Multiply, AppliesTheRightOperandFirst) {
    const MATRIX move = Translation(1, 2, 3);
    const MATRIX turn = ToMatrix({0, 0, R, R});  // x to y
    ExpectNear(Apply(Multiply(move, turn), {1, 0, 0}), {1, 3, 3});   // turn, then move
    ExpectNear(Apply(Multiply(turn, move), {1, 0, 0}), {-2, 2, 3});  // move, then turn
}

}  // namespace
