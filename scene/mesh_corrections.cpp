// Mesh corrections of the 3DS reader.
#include "scene/mesh_corrections.h"

#include <cmath>

namespace {
VECTOR Subtract(const VECTOR& a, const VECTOR& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

VECTOR Cross(const VECTOR& a, const VECTOR& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Length(const VECTOR& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The U-wrap threshold and step: a span of more than 5.6875 is taken as a wrap.
const float kWrapThreshold = 5.6875f;
const float kWrapStep = 7.0f;

void PullBack(float reference, float* u) {
    float d = *u - reference;
    if (std::fabs(d) > kWrapThreshold) *u += d > 0 ? -kWrapStep : kWrapStep;
}
}  // namespace

// The unit normal of (b - a) x (c - a). Swapping the file's y and z mirrors the
// scene, so for the file's counter-clockwise faces this normal points inward;
// the vertex normals negate the sum and so point outward. A degenerate face
// gets (0, 0, 0).
void ComputeFaceNormal(FACE* face) {
    const VECTOR& a = face->corner[0]->basePosition;
    VECTOR n = Cross(Subtract(face->corner[1]->basePosition, a),
                     Subtract(face->corner[2]->basePosition, a));
    float length = Length(n);
    if (length > 0 && std::isfinite(length)) {
        n.x /= length;
        n.y /= length;
        n.z /= length;
    } else {
        n = {0, 0, 0};
    }
    face->normal = n;
}

void ApplyMapping(OBJECT* object, const CHUNK& mapping) {
    uint16_t announced = 0;
    ReadU16(mapping, 6, &announced);
    uint32_t count = FittingCount(mapping, 8, 8, announced);
    for (uint32_t f = 0; f < object->faceCount; ++f) {
        FACE& face = object->faces[f];
        for (int k = 0; k < 3; ++k) {
            uint32_t index = face.cornerIndex[k];
            if (index >= count) continue;
            float uv[2];
            ReadFloats(mapping, 8 + 8 * index, uv, 2);
            face.mapping[k][0] = uv[0];
            face.mapping[k][1] = 1.0f - uv[1];
            face.corner[k]->unmapped = 0;
        }
    }
}

void ComputeVertexNormals(OBJECT* object) {
    for (uint32_t v = 0; v < object->vertexCount; ++v) object->vertices[v].normal = {0, 0, 0};
    // Each face adds its normal once to each distinct corner vertex.
    for (uint32_t f = 0; f < object->faceCount; ++f) {
        const FACE& face = object->faces[f];
        for (int k = 0; k < 3; ++k) {
            VERTEX* vertex = face.corner[k];
            if ((k > 0 && vertex == face.corner[0]) || (k > 1 && vertex == face.corner[1]))
                continue;
            vertex->normal.x += face.normal.x;
            vertex->normal.y += face.normal.y;
            vertex->normal.z += face.normal.z;
        }
    }
    for (uint32_t v = 0; v < object->vertexCount; ++v) {
        VECTOR& n = object->vertices[v].normal;
        float length = Length(n);
        if (length >= 0.001f) {
            n.x /= length;
            n.y /= length;
            n.z /= length;
        }
        n = {-n.x, -n.y, -n.z};
    }
}

void GenerateMapping(OBJECT* object) {
    for (uint32_t f = 0; f < object->faceCount; ++f) {
        FACE& face = object->faces[f];
        for (int k = 0; k < 3; ++k) {
            const VERTEX* vertex = face.corner[k];
            if (!vertex->unmapped) continue;
            face.mapping[k][0] = vertex->normal.x * 0.5f + 0.5f;
            face.mapping[k][1] = vertex->normal.y * 0.5f + 0.5f;
        }
    }
}

void CorrectUWrap(OBJECT* object) {
    for (uint32_t f = 0; f < object->faceCount; ++f) {
        FACE& face = object->faces[f];
        if (!(face.flags & FACE_WRAPS_U)) continue;
        PullBack(face.mapping[0][0], &face.mapping[1][0]);
        PullBack(face.mapping[1][0], &face.mapping[2][0]);
        PullBack(face.mapping[2][0], &face.mapping[0][0]);
    }
}

// base = A^-1 (base - o), where A's columns are the swapped X, Z and Y axes and
// o the swapped origin. A^-1 comes from the adjugate and the determinant; a
// nearly singular frame (|det| < 0.001) uses the adjugate alone, undivided.
void ApplyLocalFrame(OBJECT* object, uint32_t count, const float frame[12]) {
    VECTOR x = {frame[0], frame[2], frame[1]};
    VECTOR y = {frame[3], frame[5], frame[4]};
    VECTOR z = {frame[6], frame[8], frame[7]};
    VECTOR origin = {frame[9], frame[11], frame[10]};
    // Columns of A in order: x, z, y. The rows of the adjugate are the cross
    // products of pairs of columns.
    VECTOR c0 = x, c1 = z, c2 = y;
    VECTOR r0 = Cross(c1, c2), r1 = Cross(c2, c0), r2 = Cross(c0, c1);
    float det = c0.x * r0.x + c0.y * r0.y + c0.z * r0.z;
    float scale = std::fabs(det) < 0.001f ? 1.0f : 1.0f / det;
    if (count > object->vertexCount) count = object->vertexCount;
    for (uint32_t v = 0; v < count; ++v) {
        VECTOR p = Subtract(object->vertices[v].basePosition, origin);
        object->vertices[v].basePosition = {
            (r0.x * p.x + r0.y * p.y + r0.z * p.z) * scale,
            (r1.x * p.x + r1.y * p.y + r1.z * p.z) * scale,
            (r2.x * p.x + r2.y * p.y + r2.z * p.z) * scale,
        };
    }
}

void ComputeBoundingBox(OBJECT* object) {
    if (object->vertexCount == 0) {
        object->boxMinimum = object->boxMaximum = {0, 0, 0};
        return;
    }
    VECTOR low = object->vertices[0].basePosition, high = low;
    for (uint32_t v = 1; v < object->vertexCount; ++v) {
        const VECTOR& p = object->vertices[v].basePosition;
        low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z)};
        high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z)};
    }
    object->boxMinimum = low;
    object->boxMaximum = high;
}
