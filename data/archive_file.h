// The archive file as the reader sees it: a file opened for binary reading,
// with the scramble layer that adds the scramble constant back to every byte
// read after the prefix of a scrambled archive.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

class ARCHIVEFILE {
public:
    ~ARCHIVEFILE() { Close(); }

    bool Open(const char* path);
    void Close();

    // Reads up to count bytes as stored, without the scramble layer.
    int32_t ReadRaw(uint8_t* destination, int32_t count);
    // Reads up to count bytes through the scramble layer.
    int32_t Read(uint8_t* destination, int32_t count);

    bool Seek(int64_t position);
    int64_t Tell() const;
    int64_t Size() const { return size_; }

    void SetScrambled(bool scrambled, uint8_t constant) {
        scrambled_ = scrambled;
        constant_ = constant;
    }
    bool Scrambled() const { return scrambled_; }

private:
    static constexpr size_t kBufferSize = 64 * 1024;
    FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;  // the stream's buffer
    int64_t size_ = 0;
    bool scrambled_ = false;
    uint8_t constant_ = 0;
};
