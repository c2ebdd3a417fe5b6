// Finds earlier occurrences of the bytes at a position: hash chains of four-byte
// hashes over the compressor's 1 MiB window, and the latest position of each
// three-byte hash for the short matches that pay only when near.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

struct MATCH {
    uint32_t length = 0;
    uint32_t distance = 0;
};

// Bytes that agree at here and there, known to agree up to from, counted up to
// limit; eight at a time while they last.
inline uint32_t AgreeingBytes(const uint8_t* here, const uint8_t* there, uint32_t from, uint32_t limit) {
    uint32_t length = from;
    while (length + 8 <= limit) {
        uint64_t a, b;
        memcpy(&a, here + length, 8);
        memcpy(&b, there + length, 8);
        if (a != b) return length + (uint32_t)(__builtin_ctzll(a ^ b) >> 3);
        length += 8;
    }
    while (length < limit && here[length] == there[length]) length++;
    return length;
}

class MATCHFINDER {
public:
    static constexpr uint32_t kMaxDistance = (1u << 20) - 1;

    // data is the whole input the encoder works through; positions index it.
    void Reset(const uint8_t* data, uint32_t size);

    // Adds position to the chains; positions must be added in increasing order.
    void Insert(uint32_t position);

    // The longest earlier match at position that starts no earlier than lowest,
    // up to limit bytes, trying at most chainLength candidates (a quarter as many
    // once one of good bytes is found) and stopping at one of nice bytes.
    MATCH Find(uint32_t position, uint32_t lowest, uint32_t limit, int chainLength,
               uint32_t good, uint32_t nice) const;

    // Room for the candidates of one position, as the optimal levels' tree
    // finder reports them.
    static constexpr int kMaxCandidates = 48;

    // Bytes that agree at position and position - distance, up to limit.
    uint32_t MatchLength(uint32_t position, uint32_t distance, uint32_t limit) const;

private:
    static constexpr int kHashBits = 17;
    static constexpr int kTrigramBits = 16;
    uint32_t Hash(uint32_t position) const;
    uint32_t TrigramHash(uint32_t position) const;

    const uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
    std::vector<int32_t> head_;
    std::vector<int32_t> previous_;
    std::vector<int32_t> trigram_;  // the latest position of each three-byte hash
};
