// The levels' hash-chain finder: with no bound on its walk it finds the
// longest match of four bytes or more, on inputs whose sizes fall on and just
// beside the powers of two its chain links are sized by (the links are as
// many as the input has positions, up to the window's worth).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tools/ork/lz_symbols.h"
#include "tools/ork/match_finder.h"

namespace {

uint32_t Agree(const std::vector<uint8_t>& bytes, uint32_t position, uint32_t distance, uint32_t limit) {
    uint32_t length = 0;
    while (length < limit && bytes[position + length] == bytes[position - distance + length]) length++;
    return length;
}

class MatchFinder : public testing::TestWithParam<uint32_t> {};

TEST_P(MatchFinder, FindsTheLongestMatchAtEveryPosition) {
    const uint32_t size = GetParam();
    // Repeats of random length at random distances, over a small alphabet.
    std::mt19937 random(size);
    std::vector<uint8_t> bytes(size);
    for (uint32_t i = 0; i < size; i++)
        bytes[i] = i >= 16 && random() % 4 ? bytes[i - 1 - random() % 16] : (uint8_t)"abc"[random() % 3];
    MATCHFINDER finder;
    finder.Reset(bytes.data(), size);
    for (uint32_t position = 0; position < size; position++) {
        uint32_t limit = std::min(kMaxMatch, size - position);
        MATCH found = finder.Find(position, 0, limit, 1 << 30, ~0u, ~0u);
        uint32_t longest = 0;
        for (uint32_t from = 0; from < position; from++)
            longest = std::max(longest, Agree(bytes, position, position - from, limit));
        if (found.length) {
            ASSERT_LE(found.distance, position) << "at " << position;
            ASSERT_EQ(Agree(bytes, position, found.distance, limit), found.length) << "at " << position;
        }
        if (longest >= 4) {
            ASSERT_EQ(found.length, longest) << "at " << position;
        }
        finder.Insert(position);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MatchFinder, testing::Values(1u, 2u, 3u, 4u, 5u, 8u, 9u, 1023u, 1024u, 1025u));

}  // namespace
