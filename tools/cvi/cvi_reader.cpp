// CVI layout checks and frame lookup.
#include "tools/cvi/cvi_reader.h"

#include "image/cvianim.h"
#include "tools/cvi/cvi_bytes.h"

// Count and sizes are summed in 64 bits, so huge values from a damaged file cannot wrap around and
// seem to fit. Returns a fixed message, or null when header, table and frames all lie inside the
// file.
const char* CviLayoutProblem(const std::vector<uint8_t>& file) {
    if (file.size() < CVI_TABLE_OFFSET) return "header cut short";
    uint64_t count = GetWord(file.data() + CVI_COUNT_OFFSET);
    if (count == 0) return "no frames";
    uint64_t framesStart = CVI_TABLE_OFFSET + 4 * count;
    if (framesStart > file.size()) return "frame table runs past the end of the file";
    uint64_t total = 0;
    for (uint64_t i = 0; i < count; ++i) total += GetWord(file.data() + CVI_TABLE_OFFSET + 4 * i);
    // The subtraction cannot underflow because framesStart is already known to be at most the file
    // size. Trailing bytes after the last frame are allowed.
    if (total > file.size() - framesStart) return "frames run past the end of the file";
    return nullptr;
}

uint32_t CviFrameCount(const std::vector<uint8_t>& file) {
    return GetWord(file.data() + CVI_COUNT_OFFSET);
}

// Frame i starts after the table plus the sizes of frames 0 to i-1. With sizes 100 and 200, frame
// 1 starts 100 bytes after the table ends.
CVIFRAMESPAN CviFrameSpan(const std::vector<uint8_t>& file, uint32_t index) {
    uint32_t count = CviFrameCount(file);
    CVIFRAMESPAN span;
    span.offset = CVI_TABLE_OFFSET + 4 * (size_t)count;
    for (uint32_t i = 0; i < index; ++i)
        span.offset += GetWord(file.data() + CVI_TABLE_OFFSET + 4 * (size_t)i);
    span.size = GetWord(file.data() + CVI_TABLE_OFFSET + 4 * (size_t)index);
    return span;
}
