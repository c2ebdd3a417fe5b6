// Bounded access to the chunks of a loaded 3DS file. A chunk is a 6-byte header
// (id, length) followed by its own data and its children. Every CHUNK handed
// out here has its length already cut to what its parent holds, so nothing that
// reads within [data, data + size) can leave the file, whatever the file says.
#pragma once

#include <cstdint>

struct CHUNK {
    const uint8_t* data = nullptr;  // the chunk's first byte (its id)
    uint32_t size = 0;              // bytes of the chunk, header included
    uint16_t id = 0;
};

// The top chunk of a file of `size` bytes: its length is cut to the file. False
// when the file is too short to hold a chunk header.
bool TopChunk(const uint8_t* file, uint32_t size, CHUNK* top);

// Walks the direct children of a chunk, starting at `offset` from its first
// byte (6 for chunks without data of their own). A child whose length runs past
// its parent is cut at the parent's end; a child whose length is below the
// header size ends the walk, since the next child cannot be found after it.
class CHUNKWALK {
public:
    CHUNKWALK(const CHUNK& parent, uint32_t offset) : m_Parent(parent), m_Offset(offset) {}
    bool Next(CHUNK* child);

private:
    CHUNK m_Parent;
    uint32_t m_Offset;
};

// The n-th direct child (counting from 0) with this id, walking from offset 6.
bool FindChunk(const CHUNK& chunk, uint16_t id, uint32_t n, CHUNK* found);

// Little-endian fields at an offset within the chunk; false (and *out left
// alone) when the field does not fit.
bool ReadU16(const CHUNK& chunk, uint32_t offset, uint16_t* out);
bool ReadU32(const CHUNK& chunk, uint32_t offset, uint32_t* out);
bool ReadFloat(const CHUNK& chunk, uint32_t offset, float* out);
bool ReadFloats(const CHUNK& chunk, uint32_t offset, float* out, uint32_t count);

// The NUL-terminated text at offset, cut to capacity - 1 characters and
// terminated. A text without NUL ends at the chunk's end. Returns the offset
// right after the text's NUL (the chunk size when there is none).
uint32_t ReadName(const CHUNK& chunk, uint32_t offset, char* out, uint32_t capacity);

// The length of the text at offset, up to its NUL or the chunk's end.
uint32_t TextLength(const CHUNK& chunk, uint32_t offset);

// How many records of recordSize bytes fit from offset to the chunk's end, at
// most `announced`: counts that run past their chunk are cut to what it holds.
uint32_t FittingCount(const CHUNK& chunk, uint32_t offset, uint32_t recordSize,
                      uint32_t announced);
