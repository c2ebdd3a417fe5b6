// Bits written most significant first, the order the decoder reads them in.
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
        while (pendingBits_ >= 8) {
            pendingBits_ -= 8;
            bytes_.push_back((uint8_t)(pending_ >> pendingBits_));
        }
    }

    // Bits written so far.
    uint64_t BitCount() const { return bytes_.size() * 8ull + pendingBits_; }

    // Pads the last byte with zero bits and hands over the bytes.
    std::vector<uint8_t> Finish() {
        if (pendingBits_) Write(0, 8 - pendingBits_);
        pending_ = 0;
        return std::move(bytes_);
    }

private:
    std::vector<uint8_t> bytes_;
    uint64_t pending_ = 0;
    int pendingBits_ = 0;
};
