// Finds earlier occurrences of the bytes at a position: hash chains of four-byte
// hashes over the compressor's 1 MiB window, and the latest position of each
// three-byte hash for the short matches that pay only when near.
#pragma once

#include <cstdint>
#include <vector>

struct MATCH {
    uint32_t length = 0;
    uint32_t distance = 0;
};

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
