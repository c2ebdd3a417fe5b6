// The bit cursor of the decoder's hot loops: the same cursor as BITINPUT's byte
// and bit position, held as a 64-bit buffer of upcoming bits, most significant
// first. The input buffer's slack covers it reading up to eight bytes ahead.
#pragma once

#include <cstdint>
#include <cstring>

#include "data/rar_huffman.h"

struct BITREADER {
    const uint8_t* start;
    const uint8_t* next;  // first byte not yet in bits
    uint64_t bits;
    int available;        // valid bits at the top of bits (at least 56 after Fill)

    explicit BITREADER(const BITINPUT& input)
        : start(input.buffer), next(input.buffer + input.bytePosition), bits(0), available(0) {
        Fill();
        Skip(input.bitPosition);
    }

    // Writes the cursor back as byte and bit position.
    void StoreInto(BITINPUT* input) const {
        int64_t offset = BitOffset();
        input->bytePosition = (int32_t)(offset >> 3);
        input->bitPosition = (int32_t)(offset & 7);
    }

    void Fill() {
        uint64_t upcoming;
        memcpy(&upcoming, next, 8);
        bits |= __builtin_bswap64(upcoming) >> available;
        next += (63 - available) >> 3;
        available |= 56;
    }

    int64_t BitOffset() const { return (next - start) * 8 - available; }

    // The fast-table entry for the upcoming bits; 0 for a code too long for it.
    uint32_t Entry(const DECODETABLE& table) const {
        return table.fast[bits >> (64 - DECODETABLE::kFastBits)];
    }

    void Skip(int count) {
        bits <<= count;
        available -= count;
    }

    // Skips the code of a fast-table entry: its length is the entry's low six
    // bits, which is all a 64-bit shift looks at.
    void SkipEntry(uint32_t entry) {
        bits <<= entry & 63;
        available -= (int)(entry & 63);
    }

    uint32_t Take(int count) {
        if (count == 0) return 0;
        uint32_t value = (uint32_t)(bits >> (64 - count));
        Skip(count);
        return value;
    }
};

// The locals of one run of the hot loop.
struct FASTRUN {
    BITREADER reader;
    uint32_t at;         // unpack position
    int64_t remaining;
    uint32_t stop;       // the first position at which no symbol may start
    int64_t lastStart;   // the last bit offset at which a symbol may start
};
