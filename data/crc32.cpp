// CRC-32 with a byte table, plus a slicing-by-16 loop for long blocks, and on
// processors with carry-less multiplication (chosen at run time) a loop that
// folds 64 bytes at a time: the archive reader checks every extracted member,
// so this runs over all decoded data.
#include "data/crc32.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUILLON_CRC_CLMUL 1
#endif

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

uint32_t Crc32UpdatePortable(uint32_t state, const uint8_t* bytes, size_t count) {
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

#ifdef QUILLON_CRC_CLMUL
namespace {
// Folds a multiple of 16 bytes, at least 64, into the state with carry-less
// multiplication: four 128-bit lanes are each multiplied forward by x^512 (mod
// the polynomial) and the next 64 bytes added, then the lanes are folded into
// one, that one down to 64 bits and reduced to 32 (Barrett). The constants are
// powers of x modulo the bit-reflected polynomial.
#define QUILLON_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))
QUILLON_CLMUL_TARGET inline __m128i load(const uint8_t* at) { return _mm_loadu_si128((const __m128i*)at); }

// lane times the two factors in k (its low half by k's low, its high by
// k's high), plus next.
QUILLON_CLMUL_TARGET inline __m128i fold(__m128i lane, __m128i k, __m128i next) {
    __m128i low = _mm_clmulepi64_si128(lane, k, 0x00);
    __m128i high = _mm_clmulepi64_si128(lane, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(high, low), next);
}

// Where the folded bytes go as well, if anywhere: a copy that costs no
// second read.
struct NOCOPY {
    QUILLON_CLMUL_TARGET __m128i operator()(const uint8_t* at) const { return load(at); }
};
struct COPYTO {
    uint8_t* target;
    const uint8_t* source;
    QUILLON_CLMUL_TARGET __m128i operator()(const uint8_t* at) const {
        __m128i bytes = load(at);
        _mm_storeu_si128((__m128i*)(target + (at - source)), bytes);
        return bytes;
    }
};

template <typename READ>
QUILLON_CLMUL_TARGET uint32_t FoldClmul(uint32_t state, const uint8_t* bytes, size_t count, READ read) {
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    __m128i x1 = _mm_xor_si128(read(bytes), _mm_cvtsi32_si128((int)state));
    __m128i x2 = read(bytes + 16), x3 = read(bytes + 32), x4 = read(bytes + 48);
    bytes += 64;
    count -= 64;
    while (count >= 64) {
        x1 = fold(x1, k1k2, read(bytes));
        x2 = fold(x2, k1k2, read(bytes + 16));
        x3 = fold(x3, k1k2, read(bytes + 32));
        x4 = fold(x4, k1k2, read(bytes + 48));
        bytes += 64;
        count -= 64;
    }
    x1 = fold(x1, k3k4, x2);
    x1 = fold(x1, k3k4, x3);
    x1 = fold(x1, k3k4, x4);
    for (; count >= 16; bytes += 16, count -= 16) x1 = fold(x1, k3k4, read(bytes));
    // 128 bits to 64.
    __m128i x = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), k5, 0x00), _mm_srli_si128(x, 4));
    // Barrett reduction to 32 bits.
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, low32), poly, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), poly, 0x00);
    return (uint32_t)_mm_extract_epi32(_mm_xor_si128(x, t), 1);
}

bool HaveClmul() {
    static const bool have = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return have;
}
}  // namespace
#endif

uint32_t Crc32Update(uint32_t state, const uint8_t* bytes, size_t count) {
#ifdef QUILLON_CRC_CLMUL
    if (count >= 64 && HaveClmul()) {
        size_t folded = count & ~(size_t)15;
        state = FoldClmul(state, bytes, folded, NOCOPY());
        bytes += folded;
        count -= folded;
    }
#endif
    return Crc32UpdatePortable(state, bytes, count);
}

uint32_t Crc32UpdateCopy(uint32_t state, uint8_t* target, const uint8_t* bytes, size_t count) {
#ifdef QUILLON_CRC_CLMUL
    if (count >= 64 && HaveClmul()) {
        size_t folded = count & ~(size_t)15;
        state = FoldClmul(state, bytes, folded, COPYTO{target, bytes});
        bytes += folded;
        target += folded;
        count -= folded;
    }
#endif
    if (count) memcpy(target, bytes, count);
    return Crc32UpdatePortable(state, bytes, count);
}

uint32_t Crc32(const uint8_t* bytes, size_t count) {
    return ~Crc32Update(0xFFFFFFFFu, bytes, count);
}
