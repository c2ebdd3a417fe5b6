// The corrections the 3DS reader applies to a mesh while it reads it: face and
// vertex normals, the file's mapping coordinates, generated mapping, the U-wrap
// correction, the local-frame correction and the bounding box.
#pragma once

#include <cstdint>

#include "scene/chunk.h"
#include "scene/scene.h"

// The face's normal from its corners' base positions (see the .cpp for the form).
void ComputeFaceNormal(FACE* face);

// Applies a 0x4140 mapping chunk to every corner of the object's faces: (u, 1 - v)
// of the entry at the corner's vertex index; the vertex becomes mapped. Corners
// whose index lies beyond the chunk's entries are left as they are.
void ApplyMapping(OBJECT* object, const CHUNK& mapping);

// Vertex normal = minus the normalised sum of the normals of the faces that use it.
void ComputeVertexNormals(OBJECT* object);

// Corners of still unmapped vertices get (nx * 0.5 + 0.5, ny * 0.5 + 0.5).
void GenerateMapping(OBJECT* object);

// For faces flagged FACE_WRAPS_U: pulls a corner's u back by 7 when it lies more
// than 5.6875 from the previous corner's.
void CorrectUWrap(OBJECT* object);

// Moves the first `count` vertices of the object into the frame given by a 0x4160
// chunk's twelve floats (X axis, Y axis, Z axis, origin; file axes).
void ApplyLocalFrame(OBJECT* object, uint32_t count, const float frame[12]);

// Componentwise bounds of the base positions; zeros for an object without vertices.
void ComputeBoundingBox(OBJECT* object);
