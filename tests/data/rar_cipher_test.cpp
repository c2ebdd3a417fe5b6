// The archive cipher and the CRC-32 it mixes with.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>

#include "data/crc32.h"
#include "data/rar_cipher.h"
#include "tests/data/archive_fixture.h"

namespace {

BYTES Pattern(size_t count) {
    BYTES bytes(count);
    for (size_t i = 0; i < count; i++) bytes[i] = (uint8_t)(i * 7 + i / 256);
    return bytes;
}

BYTES Encrypted(const std::string& password, BYTES bytes) {
    RARCIPHER cipher;
    cipher.SetUp(password.c_str());
    cipher.Encrypt(bytes.data(), bytes.size());
    return bytes;
}

BYTES Decrypted(const std::string& password, BYTES bytes) {
    RARCIPHER cipher;
    cipher.SetUp(password.c_str());
    cipher.Decrypt(bytes.data(), bytes.size());
    return bytes;
}

class PasswordLength : public testing::TestWithParam<int> {};

TEST_P(PasswordLength, DecryptionUndoesEncryptionAcrossChainedBlocks) {
    std::string password(GetParam(), 'k');
    for (size_t i = 0; i < password.size(); i++) password[i] = (char)('A' + i % 26);
    BYTES plain = Pattern(5 * 16);
    BYTES cipher = Encrypted(password, plain);
    EXPECT_NE(cipher, plain);
    EXPECT_EQ(Decrypted(password, cipher), plain);
    // The last password byte counts: it changes the shuffle or the keys.
    std::string other = password;
    other.back() ^= 1;
    EXPECT_NE(Encrypted(other, plain), cipher);
}

// One character pairs with the terminating zero; 16 fill one key block, 17 need
// a second; 255 is the longest password the cipher uses.
INSTANTIATE_TEST_SUITE_P(Cipher, PasswordLength, testing::Values(1, 2, 15, 16, 17, 32, 255));

TEST(Cipher, PasswordsBeyond255BytesAreCut) {
    std::string longest(255, 'p');
    BYTES plain = Pattern(32);
    EXPECT_EQ(Encrypted(longest + "ignored", plain), Encrypted(longest, plain));
}

TEST(Cipher, EachSetUpStartsAfresh) {
    BYTES plain = Pattern(48);
    EXPECT_EQ(Encrypted("marbloom", plain), Encrypted("marbloom", plain));
    RARCIPHER cipher;
    cipher.SetUp("marbloom");
    BYTES once = plain;
    cipher.Encrypt(once.data(), once.size());
    cipher.SetUp("marbloom");
    BYTES again = plain;
    cipher.Encrypt(again.data(), again.size());
    EXPECT_EQ(once, again);
}

TEST(Cipher, KeysFollowTheCiphertextOfEveryEarlierBlock) {
    BYTES cipher = Encrypted("password", Pattern(48));
    BYTES altered = cipher;
    altered[3] ^= 0x40;  // first block only
    BYTES plain = Decrypted("password", cipher);
    BYTES plainAltered = Decrypted("password", altered);
    EXPECT_NE(BYTES(plain.begin() + 16, plain.begin() + 32),
              BYTES(plainAltered.begin() + 16, plainAltered.begin() + 32));
}

// Blocks are decrypted several at a time where a read holds enough of them;
// reads of every length up to past two such groups, one block at a time and
// all at once, give the same bytes.
TEST(Cipher, OnlyTheOrderOfBlocksMattersNotHowReadsSplitThem) {
    BYTES cipher = Encrypted("password", Pattern(8192));
    BYTES whole = cipher;
    RARCIPHER a;
    a.SetUp("password");
    a.Decrypt(whole.data(), 8192);
    EXPECT_EQ(whole, Pattern(8192));
    for (size_t blocks = 1; blocks <= 10; blocks++) {
        BYTES split = cipher;
        RARCIPHER b;
        b.SetUp("password");
        size_t at = 0;
        for (size_t piece = 1; at < split.size(); piece = piece % blocks + 1) {
            size_t count = std::min(piece * kCipherBlock, split.size() - at);
            b.Decrypt(split.data() + at, count);
            at += count;
        }
        EXPECT_EQ(whole, split) << "reads of 1 to " << blocks << " blocks";
    }
}

TEST(Crc32, MatchesTheStandardCheckValue) {
    const char* check = "123456789";
    EXPECT_EQ(Crc32((const uint8_t*)check, 9), 0xCBF43926u);
    EXPECT_EQ(Crc32(nullptr, 0), 0u);
    EXPECT_EQ(Crc32Table()[1], 0x77073096u);
}

// The folding loop chosen on processors that multiply without carries agrees
// with the tables at every length around its 16- and 64-byte steps, from any
// alignment and any running state.
TEST(Crc32, EveryLengthAgreesWithTheTables) {
    BYTES bytes = Pattern(1200);
    for (size_t start = 0; start < 17; start += 3)
        for (size_t count = 0; start + count <= bytes.size(); count += count < 200 ? 1 : 61)
            for (uint32_t state : {0xFFFFFFFFu, 0x12345678u})
                ASSERT_EQ(Crc32Update(state, bytes.data() + start, count),
                          Crc32UpdatePortable(state, bytes.data() + start, count))
                    << start << " " << count;
}

// The copy that takes the CRC on the way copies every byte, and only those,
// at every length and alignment of source and target.
TEST(Crc32, CopyingAgreesWithTheTablesAndCopiesExactly) {
    BYTES bytes = Pattern(1200);
    for (size_t start = 0; start < 17; start += 5)
        for (size_t to = 0; to < 17; to += 7)
            for (size_t count = 0; start + count <= bytes.size(); count += count < 200 ? 1 : 61) {
                BYTES target(count + 40, 0xA5);
                uint32_t state = Crc32UpdateCopy(0x12345678u, target.data() + to, bytes.data() + start, count);
                ASSERT_EQ(state, Crc32UpdatePortable(0x12345678u, bytes.data() + start, count)) << start << " " << count;
                BYTES expected(count + 40, 0xA5);
                std::copy(bytes.begin() + start, bytes.begin() + start + count, expected.begin() + to);
                ASSERT_EQ(target, expected) << start << " " << to << " " << count;
            }
}

TEST(Crc32, PiecesGiveTheSameCrcAsTheWhole) {
    BYTES bytes = Pattern(100);
    for (size_t start = 0; start < 9; start++)
        for (size_t count = 0; start + count <= bytes.size(); count += 7) {
            uint32_t whole = Crc32(bytes.data() + start, count);
            uint32_t state = 0xFFFFFFFF;
            for (size_t i = 0; i < count; i++) state = Crc32Update(state, bytes.data() + start + i, 1);
            EXPECT_EQ(~state, whole) << start << " " << count;
        }
}

}  // namespace
