// MP3 decoding for the platform layer: one MP3 held in memory, decoded frame by
// frame to interleaved signed 16-bit samples at the file's own rate and channel
// count. libmpg123 does the decoding; this header keeps it out of its users.
//
// Open fails (false) for data that holds no MPEG audio frame. Read returns 0 at
// the end of the data, after a decoding error, and when the rate or channel
// count changes part-way (the stream ends there), so a caller never gets
// samples of a format it did not ask about.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct mpg123_handle_struct;

namespace platform {

class Mp3Decoder {
public:
    Mp3Decoder();
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    // Takes the bytes of an MP3 file and reads its first frame header.
    bool Open(std::vector<unsigned char> bytes);
    int Rate() const { return m_Rate; }
    int Channels() const { return m_Channels; }
    // Decodes up to maxFrames sample frames (Channels() samples each) into out.
    size_t Read(int16_t* out, size_t maxFrames);
    // Back to the first sample; false when the decoder is not open.
    bool Rewind();

    // The bytes being decoded and the read position of libmpg123's I/O.
    struct Source;

private:
    std::unique_ptr<Source> m_Source;
    mpg123_handle_struct* m_Handle = nullptr;
    int m_Rate = 0;
    int m_Channels = 0;
    bool m_Ended = false;

    void Close();
    bool FormatUnchanged();
};

// Reads part of a file: length bytes from offset, or everything from offset when
// length is 0. False when the file cannot be read or the part lies outside it.
bool ReadFilePart(const char* path, uint64_t offset, uint64_t length,
                  std::vector<unsigned char>* bytes);

}  // namespace platform
