// The decoder's input: an 8192-byte buffer of packed bytes read through the
// container (unscrambled and decrypted there), and a bit cursor into it. The
// buffer is refilled by keeping its last 32 bytes and reading 8160 more behind
// them, so the cursor never has to cross a refill inside one symbol.
//
// It also knows where the member's packed data ends: once the source has run
// dry, the bytes after its last one read as zeros, and RanOut tells when the
// cursor has gone further past that end than any real archive reaches.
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

    // Archivers end a member's packed data as soon as its last code is written,
    // so the last symbols may be decoded from bits past the end: real archives
    // reach a byte or two beyond it. Past this many bytes the data has run out.
    static constexpr int32_t kPastEnd = 4;

    uint8_t buffer[kSize + kSlack] = {};
    int32_t bytePosition = 0;
    int32_t bitPosition = 0;
    int32_t readTop = 0;
    // Where the member's packed data ends, in buffer positions: bytes up to
    // there came from the source. It moves down with every refill.
    int64_t dataEnd = 0;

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
        dataEnd = readTop > 0 ? readTop : 0;
        ClearPastData();
    }

    void Refill(PACKEDSOURCE* source) {
        memmove(buffer, buffer + kSize - kKept, kKept);
        bytePosition = (bytePosition % kKept + kKept) % kKept;
        int32_t count = source->Read(buffer + kKept, kSize - kKept);
        readTop = count > 0 ? kKept + count : bytePosition;
        dataEnd = count > 0 ? kKept + count : dataEnd - (kSize - kKept);
        ClearPastData();
    }

    // The bytes after the packed data's end (none while a whole buffer came):
    // zeros rather than whatever an earlier fill left there.
    void ClearPastData() {
        int64_t from = dataEnd < 0 ? 0 : dataEnd;
        if (from < (int64_t)sizeof buffer) memset(buffer + from, 0, sizeof buffer - (size_t)from);
    }

    // The cursor has gone more than kPastEnd bytes past the packed data.
    bool RanOut() const { return bytePosition > dataEnd + kPastEnd; }

    // The last bit offset from the buffer's start at which a symbol may start
    // before the data has run out.
    int64_t LastBitInData() const { return (dataEnd + kPastEnd) * 8 + 7; }

    void RefillPast(int32_t threshold, PACKEDSOURCE* source) {
        if (bytePosition > threshold) Refill(source);
    }
};
