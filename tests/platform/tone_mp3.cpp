/*
 * Synthesises a sine tone as a 16-bit PCM WAV file and runs the external lame encoder on it to
 * make MP3 files for the platform tests. ScratchFolder creates one temporary folder per process on
 * its first call, and every file written here goes into it; a function-static owner deletes the
 * folder and all its contents at normal program exit. MakeToneMp3 reuses an MP3 already in the
 * folder under the same name, so repeated requests encode only once. LameAvailable runs the
 * encoder's version check once and caches the answer.
 */
#include "tests/platform/tone_mp3.h"

#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
// Deletes the scratch folder as a static object at exit; removal errors are ignored, and an empty
// path (mkdtemp failed) deletes nothing.
struct ScratchFolderOwner {
    std::string path;
    ~ScratchFolderOwner() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

// Least significant byte first, as WAV requires: value 0x1234 with bytes 2 pushes 0x34 then 0x12.
void PutLittleEndian(std::vector<unsigned char>* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back((unsigned char)(value >> (8 * i)));
}

// Builds a 44-byte canonical header plus samples; the RIFF size is the file size minus 8, so 8000
// stereo frames give dataBytes 32000 and a RIFF size of 32036.
std::vector<unsigned char> ToneWavBytes(int rate, int channels, size_t frames) {
    const uint32_t dataBytes = (uint32_t)(frames * channels * 2);
    std::vector<unsigned char> wav;
    auto text = [&wav](const char* s) { wav.insert(wav.end(), s, s + 4); };
    text("RIFF");
    PutLittleEndian(&wav, 36 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    PutLittleEndian(&wav, 16, 4);
    PutLittleEndian(&wav, 1, 2);  // PCM
    PutLittleEndian(&wav, (uint32_t)channels, 2);
    PutLittleEndian(&wav, (uint32_t)rate, 4);
    // Byte rate and block align: 44100 Hz stereo gives 176400 bytes a second and 4 bytes a frame.
    PutLittleEndian(&wav, (uint32_t)(rate * channels * 2), 4);
    PutLittleEndian(&wav, (uint32_t)(channels * 2), 2);
    PutLittleEndian(&wav, 16, 2);
    text("data");
    PutLittleEndian(&wav, dataBytes, 4);
    for (size_t i = 0; i < frames; ++i) {
        double phase = 2.0 * M_PI * kToneHz * (double)i / rate;
        // An amplitude of 12000 stays well inside the 16-bit range, so encoding never clips; every
        // channel gets the same sample.
        int16_t sample = (int16_t)std::lround(12000.0 * std::sin(phase));
        // Casting through uint16_t writes negative samples in two's complement.
        for (int c = 0; c < channels; ++c) PutLittleEndian(&wav, (uint16_t)sample, 2);
    }
    return wav;
}
}  // namespace

bool LameAvailable() {
    // The static makes the shell command run only on the first call.
    static const bool available = std::system("lame --version > /dev/null 2>&1") == 0;
    return available;
}

std::string ScratchFolder() {
    static ScratchFolderOwner folder;
    // A failed mkdtemp leaves the path empty, so the next call tries again.
    if (folder.path.empty()) {
        // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/quillon-platform-XXXXXX";
        if (mkdtemp(pattern)) folder.path = pattern;
    }
    return folder.path;
}

std::string WriteScratchFile(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::string path = ScratchFolder() + "/" + name;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    return path;
}

std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // istreambuf_iterator copies raw bytes without skipping whitespace; a file that cannot be
    // opened yields an empty vector.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file),
                                      std::istreambuf_iterator<char>());
}

std::string MakeToneWav(const std::string& name, int rate, int channels, size_t frames) {
    return WriteScratchFile(name, ToneWavBytes(rate, channels, frames));
}

ToneMp3 MakeToneMp3(const std::string& name, int rate, int channels, size_t frames) {
    ToneMp3 tone;
    std::string mp3 = ScratchFolder() + "/" + name + ".mp3";
    // An existing MP3 of this name is reused as it stands, without checking its rate or length.
    if (!std::filesystem::exists(mp3)) {
        std::string wav = MakeToneWav(name + ".wav", rate, channels, frames);
        // At 128 kbps every rate's first frame is big enough for the encoder's
        // info tag, which tells the decoder how much padding to drop.
        std::string command = "lame --quiet -b 128 --resample " + std::to_string(rate / 1000.0) +
                              " " + (channels == 1 ? "-m m " : "-m j ") + wav + " " + mp3;
        // On encoder failure the returned tone has an empty path, which callers check before using
        // it.
        if (std::system(command.c_str()) != 0) return tone;
    }
    tone.path = mp3;
    tone.rate = rate;
    tone.channels = channels;
    tone.frames = frames;
    return tone;
}

size_t CountZeroCrossings(const std::vector<short>& samples, int channels) {
    size_t crossings = 0;
    // Steps one frame at a time and compares only the first channel; zero counts as positive, so a
    // move from -1 to 0 counts as a crossing.
    for (size_t i = (size_t)channels; i < samples.size(); i += (size_t)channels)
        if ((samples[i - (size_t)channels] < 0) != (samples[i] < 0)) ++crossings;
    return crossings;
}
