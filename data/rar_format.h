// Facts of the RAR 2.0 archive format that the reader and the archive tool share:
// block types and flags, the header layout, the compressor's window and its
// constant tables. One definition each, so the writer cannot drift from the reader.
#pragma once

#include <cstdint>

namespace rar {

// The 7-byte marker that opens an archive, and the alternative the engine's own
// tool may write instead.
constexpr uint8_t kMarker[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
constexpr uint8_t kAltMarker[7] = {'K', 'e', 's', 't', 'a', 'L', '!'};

// A scrambled archive starts with a prefix of at most this many bytes whose last
// byte is the first kPrefixEnd in the file.
constexpr int kMaxScramblePrefix = 256;
constexpr uint8_t kPrefixEnd = 0xFA;

// Block types.
constexpr uint8_t kMainHeader = 0x73;
constexpr uint8_t kFileHeader = 0x74;
constexpr uint8_t kSubblock = 0x77;
constexpr uint8_t kEndOfArchive = 0x7B;

// Main-header flags.
constexpr uint16_t kSolidArchive = 0x0008;

// Block and file-header flags.
constexpr uint16_t kDataFollows = 0x8000;       // a 32-bit data size sits at offset 7
constexpr uint16_t kEncrypted = 0x0004;
constexpr uint16_t kSolidContinuation = 0x0010;
constexpr uint16_t kDictionaryBits = 0x00E0;    // all three set: a directory entry
constexpr uint16_t kDictionary1M = 0x0080;

constexpr int kMainHeaderSize = 13;
constexpr int kFileHeaderSize = 32;   // fixed part, the name follows
constexpr int kCommonHeaderSize = 7;  // CRC, type, flags, size

constexpr uint8_t kMethodStored = 0x30;
constexpr uint8_t kMethodBest = 0x35;
constexpr uint8_t kMinVersion = 13;
constexpr uint8_t kMaxVersion = 20;
constexpr uint8_t kCipherVersion = 20;  // members of this version or later decrypt

constexpr int kMaxNameLength = 259;

// ---- the compressor ---------------------------------------------------------
constexpr uint32_t kWindowSize = 1u << 20;
constexpr uint32_t kWindowMask = kWindowSize - 1;

constexpr int kLiteralSymbols = 298;  // 0-255 literals, 256-297 commands
constexpr int kDistanceSymbols = 48;
constexpr int kRepeatSymbols = 28;
constexpr int kAudioSymbols = 257;    // 0-255 deltas, 256 new table set
constexpr int kBitLengthSymbols = 19;
constexpr int kTableSize = kLiteralSymbols + kDistanceSymbols + kRepeatSymbols;  // 374
constexpr int kMaxChannels = 4;
constexpr int kMaxTableSize = kAudioSymbols * kMaxChannels;  // 1028
constexpr int kMaxCodeLength = 15;

// Literal-table commands.
constexpr int kRepeatLast = 256;       // the last match again
constexpr int kFirstRepeat = 257;      // 257-260: one of the four previous distances
constexpr int kFirstShort = 261;       // 261-268: length 2 at a short distance
constexpr int kNewTables = 269;
constexpr int kFirstLength = 270;      // 270-297: a match with its own distance
constexpr int kAudioNewTables = 256;

constexpr uint8_t kLengthBits[28] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2,
                                     2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
constexpr uint8_t kLengthBase[28] = {0,  1,  2,  3,  4,  5,  6,   7,   8,   10,
                                     12, 14, 16, 20, 24, 28, 32,  40,  48,  56,
                                     64, 80, 96, 112, 128, 160, 192, 224};

constexpr uint8_t kDistanceBits[48] = {0,  0,  0,  0,  1,  1,  2,  2,  3,  3,  4,  4,
                                       5,  5,  6,  6,  7,  7,  8,  8,  9,  9,  10, 10,
                                       11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16,
                                       16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16};
constexpr uint32_t kDistanceBase[48] = {
    0,      1,      2,      3,      4,      6,      8,      12,     16,     24,
    32,     48,     64,     96,     128,    192,    256,    384,    512,    768,
    1024,   1536,   2048,   3072,   4096,   6144,   8192,   12288,  16384,  24576,
    32768,  49152,  65536,  98304,  131072, 196608, 262144, 327680, 393216, 458752,
    524288, 589824, 655360, 720896, 786432, 851968, 917504, 983040};

constexpr uint8_t kShortBase[8] = {0, 4, 8, 16, 32, 64, 128, 192};
constexpr uint8_t kShortBits[8] = {2, 2, 3, 4, 5, 6, 6, 6};

// A match at least this far back is one byte longer than its coded length; a
// repeated distance gains one more byte from kRepeatBonus on.
constexpr uint32_t kFarBonus = 0x2000;
constexpr uint32_t kFarthestBonus = 0x40000;
constexpr uint32_t kRepeatBonus = 0x101;

}  // namespace rar
