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
    // Leading bits that settle the code within kFastBits bits settle it for
    // every value that starts with them.
    for (uint32_t prefix = 0; prefix < (1u << kFastBits); prefix++) {
        uint32_t bits = prefix << (16 - kFastBits);
        int length = CodeLength(bits);
        fast[prefix] = length <= kFastBits ? (uint16_t)(length << 9 | SymbolAt(bits, length)) : 0;
    }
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
