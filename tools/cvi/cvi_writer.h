// Writing CVI frame animations in memory: the checks every frame must pass for
// the engine to play it, and the file layout (image/cvianim.h). The cvi tool
// and the content generator both build their files here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Playback rate kept in the header: frames per seconds (25 / 1, 30000 / 1001).
struct CVIRATE {
    uint32_t frames = 25;
    uint32_t seconds = 1;
};

// The size every frame of a file must share: frame 0's.
struct CVIFRAMESIZE {
    int32_t width = 0;
    int32_t height = 0;
};

// Checks one JPEG frame the way the engine will decode it: it decodes without
// error or warning, is colour or greyscale, at most 256 x 256, and has the size
// of *size. For the first frame (first true) *size is set from it instead.
// On failure returns false with the reason in *problem.
bool CheckCviFrame(const uint8_t* bytes, size_t size, bool first, CVIFRAMESIZE* frameSize,
                   std::string* problem);

// The file's bytes: header (magic, layout version, size, rate), frame count,
// size table and the frames, in order. The frames are taken as already checked.
std::vector<uint8_t> LayCviFile(const std::vector<std::vector<uint8_t>>& frames,
                                const CVIFRAMESIZE& frameSize, const CVIRATE& rate);

// Checks every frame and lays out the file. False, with "frame N: reason" in
// *problem, when a frame fails, there are no frames, or the file would pass
// the engine's 2 GiB file limit.
bool BuildCviFile(const std::vector<std::vector<uint8_t>>& frames, const CVIRATE& rate,
                  std::vector<uint8_t>* file, std::string* problem);

// The largest file the engine can hold in one block (a 32-bit signed size).
constexpr uint64_t CVI_MAX_FILE_BYTES = 0x7FFFFFFF;
