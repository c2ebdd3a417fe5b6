// 16-bit PCM WAV output of the working tool, for listening to and measuring an
// excerpt without the encoder in the way.
#pragma once

#include <string>
#include <vector>

// Writes interleaved stereo float samples (full scale 1.0) at 44.1 kHz.
bool WriteWav(const std::string& path, const std::vector<float>& interleaved, std::string* error);
