// MP3 files made at test time: a 440 Hz sine tone written as a WAV file and
// encoded with the lame encoder, so no binary fixture lives in the repository.
// Files go to a temporary folder that is removed when the test program ends.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

const double kToneHz = 440.0;

struct ToneMp3 {
    std::string path;  // empty when the file could not be made
    int rate = 0;
    int channels = 0;
    size_t frames = 0;  // sample frames in the encoded tone
};

// Whether the lame encoder can be run; tests that need MP3 files skip without it.
bool LameAvailable();
#define REQUIRE_LAME() \
    if (!LameAvailable()) GTEST_SKIP() << "the lame encoder is not installed"

// The test program's temporary folder, made on first use.
std::string ScratchFolder();

// Writes bytes to a file in the scratch folder and returns its path.
std::string WriteScratchFile(const std::string& name, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> ReadWholeFile(const std::string& path);

// A WAV file of `frames` frames of the tone (every channel the same).
std::string MakeToneWav(const std::string& name, int rate, int channels, size_t frames);
// The same tone encoded as MP3 (made once per name and format).
ToneMp3 MakeToneMp3(const std::string& name, int rate, int channels, size_t frames);

// How many times interleaved samples of channel 0 change sign: about twice the
// tone frequency per second of music, whatever the rate.
size_t CountZeroCrossings(const std::vector<short>& samples, int channels);
