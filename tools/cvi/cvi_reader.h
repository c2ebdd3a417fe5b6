// Reading CVI files in memory without trusting them: whether the engine would
// accept the layout, and where each frame lies. The cvi tool lists files with
// it; the content generator's tests read their animations back with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Why the engine would refuse the file's layout (header cut short, no frames,
// a size table or frames that run past the end), or null when it is sound.
const char* CviLayoutProblem(const std::vector<uint8_t>& file);

// Frame count of a file whose layout is sound.
uint32_t CviFrameCount(const std::vector<uint8_t>& file);

// Where one frame's JPEG stream lies in the file.
struct CVIFRAMESPAN {
    size_t offset = 0;
    uint32_t size = 0;
};
// Frame index (below the frame count) of a file whose layout is sound.
CVIFRAMESPAN CviFrameSpan(const std::vector<uint8_t>& file, uint32_t index);
