// The RAR 2.0 cipher: a 128-bit block cipher of 32 rounds whose four key words
// change after every block, set up from the password by a key-dependent shuffle
// of a substitution table. The reader decrypts members with it; the archive tool
// encrypts with the same object, so both sides share one definition.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kCipherBlock = 16;
constexpr int kMaxPasswordLength = 255;

class RARCIPHER {
public:
    // Keys and table from the password (at most 255 bytes are used).
    void SetUp(const char* password);

    // One 16-byte block in place; both advance the keys by the ciphertext.
    void EncryptBlock(uint8_t* block);
    void DecryptBlock(uint8_t* block);

    // Whole blocks in place, in order: count must be a multiple of 16.
    void Encrypt(uint8_t* bytes, size_t count);
    void Decrypt(uint8_t* bytes, size_t count);

private:
    // Blocks decrypted side by side: the keys of each follow from the
    // ciphertext before it, so their rounds need not wait for one another.
    static constexpr int kSideBySide = 4;

    void ShuffleTable(const uint8_t* password, int length);
    void SpreadTable();
    uint32_t Substitute(uint32_t word) const;
    void Round(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d, uint32_t k) const;
    void Rounds(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d, bool decrypting) const;
    void UpdateKeys(const uint8_t* block);
    void DecryptSideBySide(uint8_t* blocks);

    uint32_t key_[4] = {};
    uint8_t table_[256] = {};
    // The table once per byte of a word: spread_[i][x] = table_[x] << 8 i.
    uint32_t spread_[4][256] = {};
};

// The format's initial substitution table, the permutation every set-up starts
// from (rar_cipher_table.cpp).
extern const uint8_t kInitialSubstitution[256];

