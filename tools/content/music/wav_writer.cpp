// 16-bit PCM WAV output (see wav_writer.h).
#include "tools/content/music/wav_writer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "tools/content/music/dsp_constants.h"

namespace {
// Least significant byte first, as WAV requires.
void PutLittleEndian(std::vector<unsigned char>* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back((unsigned char)(value >> (8 * i)));
}
void PutText(std::vector<unsigned char>* out, const char* text) { out->insert(out->end(), text, text + 4); }

std::vector<unsigned char> Header(uint32_t dataBytes) {
    std::vector<unsigned char> header;
    PutText(&header, "RIFF");
    // The RIFF size counts everything after this field: the 36 remaining header bytes plus the
    // data.
    PutLittleEndian(&header, 36 + dataBytes, 4);
    PutText(&header, "WAVE");
    PutText(&header, "fmt ");
    PutLittleEndian(&header, 16, 4);
    PutLittleEndian(&header, 1, 2);  // PCM
    PutLittleEndian(&header, 2, 2);
    PutLittleEndian(&header, kSampleRate, 4);
    // Byte rate and block align assume 2 channels of 2 bytes, i.e. 4 bytes per frame.
    PutLittleEndian(&header, kSampleRate * 4, 4);
    PutLittleEndian(&header, 4, 2);
    PutLittleEndian(&header, 16, 2);
    PutText(&header, "data");
    PutLittleEndian(&header, dataBytes, 4);
    return header;
}
}  // namespace

bool WriteWav(const std::string& path, const std::vector<float>& interleaved, std::string* error) {
    // Two bytes per interleaved sample.
    std::vector<unsigned char> bytes = Header((uint32_t)(interleaved.size() * 2));
    bytes.reserve(bytes.size() + interleaved.size() * 2);
    for (float sample : interleaved) {
        float clamped = std::fmax(-1.0f, std::fmin(1.0f, sample));
        // Out-of-range samples are clamped first. 1.0 maps to 32767 and -1.0 to -32767; the int16
        // to uint16 cast yields the two's-complement bytes.
        PutLittleEndian(&bytes, (uint16_t)(int16_t)std::lround(clamped * 32767.0f), 2);
    }
    FILE* file = fopen(path.c_str(), "wb");
    bool ok = file && fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // A failed close also counts as a failed write, since buffered bytes may not have reached the
    // file.
    if (file && fclose(file) != 0) ok = false;
    if (!ok) *error = "cannot write " + path;
    return ok;
}
