// The RAR 2.0 block cipher: set-up from the password, block encryption (used by
// the set-up and by the archive tool) and block decryption (used by the reader).
#include "data/rar_cipher.h"

#include <cstring>

#include "data/crc32.h"

namespace {
// The format's initial key words.
constexpr uint32_t kInitialKeys[4] = {0xD3A3B879u, 0x3F6D12F7u, 0x7515A235u, 0xA4E7F123u};

// Every shown call passes 11 or 17, so the right shift by 32 - bits stays within 1..31.
uint32_t RotateLeft(uint32_t word, int bits) { return (word << bits) | (word >> (32 - bits)); }

// Little-endian: bytes[0] is the low byte. The top byte is cast first so the shift by 24 is done
// unsigned rather than on a promoted int.
uint32_t LoadWord(const uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | (uint32_t)bytes[3] << 24;
}

void StoreWord(uint8_t* bytes, uint32_t word) {
    bytes[0] = (uint8_t)word;
    bytes[1] = (uint8_t)(word >> 8);
    bytes[2] = (uint8_t)(word >> 16);
    bytes[3] = (uint8_t)(word >> 24);
}
}  // namespace

// The order matters. Key words are reset, the table is shuffled by the password, then spread_ is
// built from the shuffled table, because Substitute reads only spread_. Last, the padded password
// is encrypted block by block, and only the key words that EncryptBlock leaves behind are kept.
void RARCIPHER::SetUp(const char* password) {
    memcpy(key_, kInitialKeys, sizeof key_);
    // The password padded with zeros: an odd length pairs its last byte with 0.
    uint8_t padded[256] = {};
    int length = 0;
    // A null or empty password gives length 0. The table then stays the initial one and no block
    // is encrypted.
    while (password && password[length] && length < kMaxPasswordLength) {
        padded[length] = (uint8_t)password[length];
        length++;
    }
    memcpy(table_, kInitialSubstitution, sizeof table_);
    ShuffleTable(padded, length);
    SpreadTable();
    // A 17-byte password encrypts blocks at 0 and 16, the second mostly padding zeros. The
    // 256-byte pad covers the last block even at length 255.
    for (int i = 0; i < length; i += kCipherBlock) EncryptBlock(padded + i);
}

void RARCIPHER::SpreadTable() {
    for (int i = 0; i < 4; i++)
        for (int x = 0; x < 256; x++) spread_[i][x] = (uint32_t)table_[x] << (8 * i);
}

// For each j and each pair of password bytes, entries are swapped while at walks upward mod 256 to
// target. That takes at most 255 swaps, with a partner i + step further on. For an odd length,
// password[i + 1] reads the zero pad.
void RARCIPHER::ShuffleTable(const uint8_t* password, int length) {
    const uint32_t* crc = Crc32Table();
    for (int j = 0; j < 256; j++)
        for (int i = 0; i < length; i += 2) {
            uint32_t target = crc[(password[i + 1] + j) & 0xFF] & 0xFF;
            uint32_t at = crc[(password[i] - j) & 0xFF] & 0xFF;
            for (int step = 1; at != target; at = (at + 1) & 0xFF, step++) {
                uint8_t& first = table_[at];
                uint8_t& second = table_[(at + i + step) & 0xFF];
                uint8_t kept = first;
                first = second;
                second = kept;
            }
        }
}

// Each byte of the word goes through the table and stays in its own byte position. The spread
// tables spare the shifts.
uint32_t RARCIPHER::Substitute(uint32_t word) const {
    return spread_[0][word & 0xFF] | spread_[1][(word >> 8) & 0xFF] | spread_[2][(word >> 16) & 0xFF] |
           spread_[3][word >> 24];
}

// One round with key word k.
inline void RARCIPHER::Round(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d, uint32_t k) const {
    // The new c and d are mixed from the old ones; a and b take the old c and d.
    uint32_t nextC = *a ^ Substitute((*c + RotateLeft(*d, 11)) ^ k);
    uint32_t nextD = *b ^ Substitute((*d ^ RotateLeft(*c, 17)) + k);
    *a = *c;
    *b = *d;
    *c = nextC;
    *d = nextD;
}

// Decryption runs the rounds backwards: its first step is round 31 with key_[3].
void RARCIPHER::Rounds(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d, bool decrypting) const {
    for (int step = 0; step < 32; step++) {
        int round = decrypting ? 31 - step : step;
        Round(a, b, c, d, key_[round & 3]);
    }
}

// Each key word takes the CRC entries of four bytes: key_[0] those at 0, 4, 8 and 12.
void RARCIPHER::UpdateKeys(const uint8_t* block) {
    const uint32_t* crc = Crc32Table();
    for (int g = 0; g < 16; g += 4) {
        key_[0] ^= crc[block[g]];
        key_[1] ^= crc[block[g + 1]];
        key_[2] ^= crc[block[g + 2]];
        key_[3] ^= crc[block[g + 3]];
    }
}

void RARCIPHER::EncryptBlock(uint8_t* block) {
    uint32_t a = LoadWord(block) ^ key_[0], b = LoadWord(block + 4) ^ key_[1];
    uint32_t c = LoadWord(block + 8) ^ key_[2], d = LoadWord(block + 12) ^ key_[3];
    Rounds(&a, &b, &c, &d, false);
    // The halves leave swapped, c and d first, undoing the pairing that Round shifts.
    StoreWord(block, c ^ key_[0]);
    StoreWord(block + 4, d ^ key_[1]);
    StoreWord(block + 8, a ^ key_[2]);
    StoreWord(block + 12, b ^ key_[3]);
    // Keys advance by the ciphertext just written, which the decrypting side also sees.
    UpdateKeys(block);
}

void RARCIPHER::DecryptBlock(uint8_t* block) {
    // The block is overwritten in place, so its ciphertext is kept for UpdateKeys.
    uint8_t ciphertext[kCipherBlock];
    memcpy(ciphertext, block, kCipherBlock);
    uint32_t a = LoadWord(block) ^ key_[0], b = LoadWord(block + 4) ^ key_[1];
    uint32_t c = LoadWord(block + 8) ^ key_[2], d = LoadWord(block + 12) ^ key_[3];
    Rounds(&a, &b, &c, &d, true);
    StoreWord(block, c ^ key_[0]);
    StoreWord(block + 4, d ^ key_[1]);
    StoreWord(block + 8, a ^ key_[2]);
    StoreWord(block + 12, b ^ key_[3]);
    UpdateKeys(ciphertext);
}

void RARCIPHER::Encrypt(uint8_t* bytes, size_t count) {
    // A trailing part shorter than 16 bytes is left as it is.
    for (size_t i = 0; i + kCipherBlock <= count; i += kCipherBlock) EncryptBlock(bytes + i);
}

void RARCIPHER::Decrypt(uint8_t* bytes, size_t count) {
    size_t i = 0;
    // For 80 bytes: one group of four blocks, then one single block.
    for (; i + kSideBySide * kCipherBlock <= count; i += kSideBySide * kCipherBlock) DecryptSideBySide(bytes + i);
    for (; i + kCipherBlock <= count; i += kCipherBlock) DecryptBlock(bytes + i);
}

// kSideBySide blocks as DecryptBlock decrypts them one after the other: first
// the keys of each from the ciphertext before it, then the rounds of all in
// one loop.
void RARCIPHER::DecryptSideBySide(uint8_t* blocks) {
    uint32_t keys[kSideBySide][4];
    // keys[n] is the key state before block n. All updates read the ciphertext before any block is
    // overwritten, leaving key_ as after all four blocks.
    for (int n = 0; n < kSideBySide; n++) {
        memcpy(keys[n], key_, sizeof key_);
        UpdateKeys(blocks + n * kCipherBlock);
    }
    uint32_t a[kSideBySide], b[kSideBySide], c[kSideBySide], d[kSideBySide];
    for (int n = 0; n < kSideBySide; n++) {
        const uint8_t* block = blocks + n * kCipherBlock;
        a[n] = LoadWord(block) ^ keys[n][0];
        b[n] = LoadWord(block + 4) ^ keys[n][1];
        c[n] = LoadWord(block + 8) ^ keys[n][2];
        d[n] = LoadWord(block + 12) ^ keys[n][3];
    }
    // The rounds 31 down to 0 of every block are interleaved, giving what Rounds gives when
    // decrypting.
    for (int round = 31; round >= 0; round--)
        for (int n = 0; n < kSideBySide; n++) Round(&a[n], &b[n], &c[n], &d[n], keys[n][round & 3]);
    for (int n = 0; n < kSideBySide; n++) {
        uint8_t* block = blocks + n * kCipherBlock;
        StoreWord(block, c[n] ^ keys[n][0]);
        StoreWord(block + 4, d[n] ^ keys[n][1]);
        StoreWord(block + 8, a[n] ^ keys[n][2]);
        StoreWord(block + 12, b[n] ^ keys[n][3]);
    }
}
