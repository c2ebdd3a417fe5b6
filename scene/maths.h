// The small value types the scene code shares, and the operations on them that
// more than one part of the engine uses.
#pragma once

struct VECTOR {
    float x, y, z;
};

// (x, y, z) the vector part, w the scalar; identity (0, 0, 0, 1).
struct QUATERNION {
    float x, y, z, w;
};

// Sixteen floats in OpenGL element order: element 4c + r holds row r, column c;
// elements 12 to 14 the translation. Hand it to glLoadMatrixf unchanged.
struct MATRIX {
    float m[16];
};

// The rotation matrix of a unit quaternion.
MATRIX ToMatrix(const QUATERNION& q);
// Replaces q, whose (x, y, z) is a rotation vector (w ignored), by its exponential.
void Exp(QUATERNION* q);
// The product A.B: B applied first, then A.
MATRIX Multiply(const MATRIX& a, const MATRIX& b);
