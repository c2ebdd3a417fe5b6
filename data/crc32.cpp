// CRC-32 with a byte table, plus a slicing-by-16 loop for long blocks: the
// archive reader checks every extracted member, so this runs over all decoded
// data.
#include "data/crc32.h"

namespace {
// entry[0] is the ordinary byte table; entry[k][b] is the CRC of byte b
// followed by k zero bytes, which lets sixteen bytes be folded in at once.
struct CRCTABLES {
    uint32_t entry[16][256];
    CRCTABLES() {
        for (uint32_t byte = 0; byte < 256; byte++) {
            uint32_t value = byte;
            for (int bit = 0; bit < 8; bit++) value = (value >> 1) ^ (0xEDB88320u & (0u - (value & 1)));
            entry[0][byte] = value;
        }
        for (int k = 1; k < 16; k++)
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
    while (count >= 16) {
        uint32_t word[4];
        for (int i = 0; i < 4; i++)
            word[i] = bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 |
                      (uint32_t)bytes[4 * i + 3] << 24;
        word[0] ^= state;
        state = 0;
        for (int i = 0; i < 4; i++) {
            int k = 15 - 4 * i;
            state ^= t[k][word[i] & 0xFF] ^ t[k - 1][(word[i] >> 8) & 0xFF] ^
                     t[k - 2][(word[i] >> 16) & 0xFF] ^ t[k - 3][word[i] >> 24];
        }
        bytes += 16;
        count -= 16;
    }
    while (count--) state = (state >> 8) ^ t[0][(state ^ *bytes++) & 0xFF];
    return state;
}

uint32_t Crc32(const uint8_t* bytes, size_t count) {
    return ~Crc32Update(0xFFFFFFFFu, bytes, count);
}
