// Bounded chunk walking and field reading for the 3DS reader.
#include "scene/chunk.h"

#include <cstring>

namespace {
// Two bytes of id and four of length.
const uint32_t kHeaderSize = 6;

uint32_t LittleU32(const uint8_t* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

bool Fits(const CHUNK& chunk, uint32_t offset, uint32_t bytes) {
    // Written as a subtraction so that offset + bytes cannot overflow: with size 10, offset 8 and
    // bytes 4, the test 4 <= 2 fails.
    return offset <= chunk.size && bytes <= chunk.size - offset;
}
}  // namespace

bool TopChunk(const uint8_t* file, uint32_t size, CHUNK* top) {
    if (!file || size < kHeaderSize) return false;
    uint32_t length = LittleU32(file + 2);
    top->data = file;
    // A file of 100 bytes whose top chunk claims 200 gets a size of 100.
    top->size = length < size ? length : size;
    // A top chunk that claims less than its header still holds no children.
    if (top->size < kHeaderSize) top->size = kHeaderSize;
    top->id = (uint16_t)(file[0] | file[1] << 8);
    return true;
}

bool CHUNKWALK::Next(CHUNK* child) {
    if (!Fits(m_Parent, m_Offset, kHeaderSize)) return false;
    const uint8_t* start = m_Parent.data + m_Offset;
    uint32_t length = LittleU32(start + 2);
    // Parking the offset at the end makes every later call return false too; an accepted child is
    // at least 6 bytes, so each step advances.
    if (length < kHeaderSize) {
        m_Offset = m_Parent.size;
        return false;
    }
    uint32_t room = m_Parent.size - m_Offset;
    child->data = start;
    child->size = length < room ? length : room;
    child->id = (uint16_t)(start[0] | start[1] << 8);
    m_Offset += child->size;
    return true;
}

bool FindChunk(const CHUNK& chunk, uint16_t id, uint32_t n, CHUNK* found) {
    // n counts only children with this id; the walk skips the parent's own 6-byte header.
    CHUNKWALK walk(chunk, kHeaderSize);
    CHUNK child;
    while (walk.Next(&child)) {
        if (child.id != id) continue;
        if (n == 0) {
            *found = child;
            return true;
        }
        --n;
    }
    return false;
}

bool ReadU16(const CHUNK& chunk, uint32_t offset, uint16_t* out) {
    if (!Fits(chunk, offset, 2)) return false;
    const uint8_t* p = chunk.data + offset;
    *out = (uint16_t)(p[0] | p[1] << 8);
    return true;
}

bool ReadU32(const CHUNK& chunk, uint32_t offset, uint32_t* out) {
    if (!Fits(chunk, offset, 4)) return false;
    *out = LittleU32(chunk.data + offset);
    return true;
}

bool ReadFloat(const CHUNK& chunk, uint32_t offset, float* out) {
    uint32_t bits;
    if (!ReadU32(chunk, offset, &bits)) return false;
    memcpy(out, &bits, sizeof bits);
    return true;
}

bool ReadFloats(const CHUNK& chunk, uint32_t offset, float* out, uint32_t count) {
    // The whole range is checked once, so each ReadFloat within it succeeds.
    if (!Fits(chunk, offset, 4 * count)) return false;
    for (uint32_t i = 0; i < count; ++i) ReadFloat(chunk, offset + 4 * i, &out[i]);
    return true;
}

uint32_t TextLength(const CHUNK& chunk, uint32_t offset) {
    if (offset >= chunk.size) return 0;
    const void* nul = memchr(chunk.data + offset, 0, chunk.size - offset);
    if (!nul) return chunk.size - offset;
    return (uint32_t)((const uint8_t*)nul - (chunk.data + offset));
}

uint32_t ReadName(const CHUNK& chunk, uint32_t offset, char* out, uint32_t capacity) {
    uint32_t length = TextLength(chunk, offset);
    // Capacity must be at least 1 for the terminator to fit.
    uint32_t kept = length < capacity - 1 ? length : capacity - 1;
    if (kept) memcpy(out, chunk.data + offset, kept);
    out[kept] = '\0';
    if (offset >= chunk.size) return chunk.size;
    // With size 20, offset 6 and the text ab followed by NUL, the length is 2 and the result 9.
    uint32_t end = offset + length;
    return end < chunk.size ? end + 1 : chunk.size;
}

uint32_t FittingCount(const CHUNK& chunk, uint32_t offset, uint32_t recordSize,
                      uint32_t announced) {
    if (offset >= chunk.size) return 0;
    // recordSize must be non-zero; with size 50, offset 8, 12-byte records and 10 announced, 3 fit
    // and 3 are returned.
    uint32_t fitting = (chunk.size - offset) / recordSize;
    return announced < fitting ? announced : fitting;
}
