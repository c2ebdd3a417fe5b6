// The decoder's input: an 8192-byte buffer of packed bytes read through the
// container (unscrambled and decrypted there), and a bit cursor into it. The
// buffer is refilled by keeping its last 32 bytes and reading 8160 more behind
// them, so the cursor never has to cross a refill inside one symbol.
#pragma once

#include <cstdint>
#include <cstring>

// The member's packed bytes, as the container hands them out.
class PACKEDSOURCE {
public:
    virtual ~PACKEDSOURCE() = default;
    // Reads up to count bytes, never more than remain of the member's packed
    // data; returns how many were read (0 at its end).
    virtual int32_t Read(uint8_t* destination, int32_t count) = 0;
};

struct BITINPUT {
    static constexpr int32_t kSize = 8192;
    static constexpr int32_t kKept = 32;
    // The decoder looks at most three bytes ahead of a cursor that its refill
    // points keep below kSize - 2; the slack keeps even a cursor pushed further
    // by corrupt data inside the block.
    static constexpr int32_t kSlack = 16;

    uint8_t buffer[kSize + kSlack] = {};
    int32_t bytePosition = 0;
    int32_t bitPosition = 0;
    int32_t readTop = 0;

    // The 16 bits from the cursor on.
    uint32_t Peek() const {
        const uint8_t* at = buffer + bytePosition;
        uint32_t bits = (uint32_t)at[0] << 16 | (uint32_t)at[1] << 8 | at[2];
        return (bits >> (8 - bitPosition)) & 0xFFFF;
    }

    void Skip(int32_t bits) {
        bitPosition += bits;
        bytePosition += bitPosition >> 3;
        bitPosition &= 7;
    }

    void FirstFill(PACKEDSOURCE* source) {
        readTop = source->Read(buffer, kSize);
        bytePosition = 0;
    }

    void Refill(PACKEDSOURCE* source) {
        memmove(buffer, buffer + kSize - kKept, kKept);
        bytePosition = (bytePosition % kKept + kKept) % kKept;
        int32_t count = source->Read(buffer + kKept, kSize - kKept);
        readTop = count > 0 ? kKept + count : bytePosition;
    }

    void RefillPast(int32_t threshold, PACKEDSOURCE* source) {
        if (bytePosition > threshold) Refill(source);
    }
};
