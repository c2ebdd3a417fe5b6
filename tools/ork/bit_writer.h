// Bits written most significant first, the order the decoder reads them in.
// They gather in a 64-bit accumulator and leave it four bytes at a time.
#pragma once

#include <cstdint>
#include <vector>

class BITWRITER {
public:
    // Appends the low `count` bits of value (count at most 24).
    void Write(uint32_t value, int count) {
        if (count == 0) return;
        pending_ = pending_ << count | (value & ((1u << count) - 1));
        pendingBits_ += count;
        if (pendingBits_ >= 32) {
            pendingBits_ -= 32;
            uint32_t word = (uint32_t)(pending_ >> pendingBits_);
            uint8_t bytes[4] = {(uint8_t)(word >> 24), (uint8_t)(word >> 16), (uint8_t)(word >> 8), (uint8_t)word};
            bytes_.insert(bytes_.end(), bytes, bytes + 4);
        }
    }

    // Bits written so far.
    uint64_t BitCount() const { return bytes_.size() * 8ull + pendingBits_; }

    // Pads the last byte with zero bits and hands over the bytes.
    std::vector<uint8_t> Finish() {
        if (pendingBits_ & 7) Write(0, 8 - (pendingBits_ & 7));
        while (pendingBits_ > 0) {
            pendingBits_ -= 8;
            bytes_.push_back((uint8_t)(pending_ >> pendingBits_));
        }
        pending_ = 0;
        return std::move(bytes_);
    }

private:
    std::vector<uint8_t> bytes_;
    uint64_t pending_ = 0;
    int pendingBits_ = 0;
};
