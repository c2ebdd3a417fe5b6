// MP3 encoding with LAME: 44.1 kHz joint stereo at a constant 192 kbps. No ID3
// tag is written (nothing in the file depends on when it was made); the LAME
// info frame at the start carries the encoder delay and padding, so decoders
// that honour it give back exactly the samples that went in.
#pragma once

#include <string>
#include <vector>

// Encodes interleaved stereo float samples (full scale 1.0) at 44.1 kHz.
// False, with the reason in *error, when LAME refuses.
bool EncodeMp3(const std::vector<float>& interleaved, std::vector<unsigned char>* mp3, std::string* error);
