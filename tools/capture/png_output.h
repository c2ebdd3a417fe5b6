// Pictures of the capture as PNG files (--shot and --png).
#pragma once

#include <cstdint>
#include <string>

// Writes a picture of RGBA rows, bottom row first as GL reads them, as an RGB
// PNG file; false with the reason when the file cannot be written.
bool WritePicturePng(const std::string& path, int32_t width, int32_t height,
                     const uint8_t* rgbaBottomUp, std::string* problem);

// The file of timeline frame k in a --png folder: DIR/frame-NNNNNN.png.
std::string FramePngPath(const std::string& folder, int64_t frame);
