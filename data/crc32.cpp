// CRC-32 with a byte table, plus a slicing-by-8 loop for long blocks: the archive
// reader checks every extracted member, so this runs over all decoded data.
#include "data/crc32.h"

namespace {
// kTables[0] is the ordinary byte table; kTables[k][b] is the CRC of byte b
// followed by k zero bytes, which lets eight bytes be folded in at once.
struct CRCTABLES {
    uint32_t entry[8][256];
    CRCTABLES() {
        for (uint32_t byte = 0; byte < 256; byte++) {
            uint32_t value = byte;
            for (int bit = 0; bit < 8; bit++) value = (value >> 1) ^ (0xEDB88320u & (0u - (value & 1)));
            entry[0][byte] = value;
        }
        for (int k = 1; k < 8; k++)
            for (int byte = 0; byte < 256; byte++) {
                uint32_t previous = entry[k - 1][byte];
                entry[k][byte] = (previous >> 8) ^ entry[0][previous & 0xFF];
            }
    }
};

const CRCTABLES& Tables() {
    static const CRCTABLES tables;
    return tables;
}
}  // namespace

const uint32_t* Crc32Table() { return Tables().entry[0]; }

uint32_t Crc32Update(uint32_t state, const uint8_t* bytes, size_t count) {
    const auto& t = Tables().entry;
    while (count >= 8) {
        uint32_t low = state ^ (bytes[0] | bytes[1] << 8 | bytes[2] << 16 | (uint32_t)bytes[3] << 24);
        uint32_t high = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | (uint32_t)bytes[7] << 24;
        state = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^
                t[4][low >> 24] ^ t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^
                t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
        bytes += 8;
        count -= 8;
    }
    while (count--) state = (state >> 8) ^ t[0][(state ^ *bytes++) & 0xFF];
    return state;
}

uint32_t Crc32(const uint8_t* bytes, size_t count) {
    return ~Crc32Update(0xFFFFFFFFu, bytes, count);
}
