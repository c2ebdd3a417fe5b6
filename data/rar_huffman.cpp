// Building decode tables and the slow path of symbol decoding.
#include "data/rar_huffman.h"

#include <algorithm>

void DECODETABLE::Build(const uint8_t* lengths, int count) {
    symbolCount = (uint32_t)std::min(count, kCapacity);
    uint32_t lengthCount[16] = {};
    for (uint32_t i = 0; i < symbolCount; i++) lengthCount[lengths[i] & 15]++;
    lengthCount[0] = 0;
    // 64-bit: an over-full set of lengths makes the running code count large
    // before the 0xFFFF cap applies.
    uint64_t codes = 0;
    limit[0] = 0;
    start[0] = 0;
    for (int length = 1; length < 16; length++) {
        codes = 2 * (codes + lengthCount[length]);
        uint64_t bound = codes << (15 - length);
        limit[length] = (uint32_t)std::min<uint64_t>(bound, 0xFFFF);
        start[length] = start[length - 1] + lengthCount[length - 1];
    }
    uint32_t next[16];
    std::copy(start, start + 16, next);
    for (uint32_t i = 0; i < symbolCount; i++) {
        int length = lengths[i] & 15;
        if (length) symbols[next[length]++] = (uint16_t)i;
    }
    BuildFast();
}

// The fast entry of a prefix is the code CodeLength and SymbolAt find for it.
// The limits never decrease with the length, so the prefixes of each length
// follow those of the shorter ones, and an aligned block of 2^(kFastBits -
// length) of them shares one code: one SymbolAt per code fills the table.
void DECODETABLE::BuildFast() {
    constexpr int kShift = 16 - kFastBits;
    uint32_t prefix = 0;
    for (int length = 1; length <= kFastBits; length++) {
        // The first prefix whose bits reach this length's limit.
        uint32_t end = std::min(kFastSize, (limit[length] + (1u << kShift) - 1) >> kShift);
        uint32_t block = 1u << (kFastBits - length);
        while (prefix < end) {
            uint32_t blockEnd = std::min((prefix | (block - 1)) + 1, end);
            uint32_t symbol = SymbolAt(prefix << kShift, length);
            std::fill(fast + prefix, fast + blockEnd, (uint16_t)(symbol << kSymbolShift | length));
            prefix = blockEnd;
        }
    }
    std::fill(fast + prefix, fast + kFastSize, (uint16_t)0);
}

int DECODETABLE::CodeLength(uint32_t bits) const {
    bits &= 0xFFFE;
    for (int length = 1; length < 15; length++)
        if (bits < limit[length]) return length;
    return 15;
}

uint32_t DECODETABLE::SymbolAt(uint32_t bits, int length) const {
    bits &= 0xFFFE;
    uint32_t slot = start[length] + ((bits - limit[length - 1]) >> (16 - length));
    if (slot >= symbolCount) slot = 0;
    return symbols[slot];
}

uint32_t DECODETABLE::DecodeLong(BITINPUT* input, uint32_t bits) const {
    int length = CodeLength(bits);
    input->Skip(length);
    return SymbolAt(bits, length);
}
