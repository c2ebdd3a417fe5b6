// The optimal levels' tree of strings: every candidate it reports is a real
// match inside the stream and the limit, lengths only grow, and with no bound
// on its walk it finds the longest match there is, on inputs whose trees get
// deep (runs, periods, small alphabets) and across members' ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tools/ork/lz_symbols.h"
#include "tools/ork/tree_finder.h"

namespace {

struct INPUT {
    const char* name;
    std::vector<uint8_t> bytes;
};

void PrintTo(const INPUT& input, std::ostream* out) { *out << input.name; }

std::vector<INPUT> Inputs() {
    const size_t size = 3000;
    std::mt19937 random(7);
    std::vector<INPUT> inputs;
    inputs.push_back({"one byte repeated", std::vector<uint8_t>(size, 'a')});
    std::vector<uint8_t> two(size), four(size), any(size), periodic(size), mixed(size);
    for (size_t i = 0; i < size; i++) {
        two[i] = "ab"[random() % 2];
        four[i] = "acgt"[random() % 4];
        any[i] = (uint8_t)random();
        periodic[i] = "the tree of strings "[i % 20];
        // Long repeats broken by single changes: matches longer than the
        // longest match, and near-misses just past it.
        mixed[i] = i % 700 == 350 ? 'x' : (uint8_t)"0123456789"[i % 10];
    }
    inputs.push_back({"two letters", two});
    inputs.push_back({"four letters", four});
    inputs.push_back({"any bytes", any});
    inputs.push_back({"a period of 20", periodic});
    inputs.push_back({"long repeats with changes", mixed});
    return inputs;
}

uint32_t Agree(const std::vector<uint8_t>& bytes, uint32_t position, uint32_t distance, uint32_t limit) {
    uint32_t length = 0;
    while (length < limit && bytes[position + length] == bytes[position - distance + length]) length++;
    return length;
}

// The longest match at position from no earlier than lowest, up to limit.
uint32_t Longest(const std::vector<uint8_t>& bytes, uint32_t position, uint32_t lowest, uint32_t limit) {
    uint32_t best = 0;
    for (uint32_t from = lowest; from < position; from++)
        best = std::max(best, Agree(bytes, position, position - from, limit));
    return best;
}

class TreeFinder : public testing::TestWithParam<INPUT> {};

// Members end at these offsets (a solid stream's members share the tree); a
// new stream starts at the second, so nothing before it may be offered after.
TEST_P(TreeFinder, OffersRealMatchesAndFindsTheLongest) {
    const std::vector<uint8_t>& bytes = GetParam().bytes;
    const uint32_t size = (uint32_t)bytes.size();
    const uint32_t ends[] = {700, 1500, 2200, size};
    const uint32_t streamStart = 1500;
    TREEFINDER tree;
    tree.Reset(bytes.data(), size);
    MATCH found[MATCHFINDER::kMaxCandidates];
    uint32_t end = ends[0];
    for (uint32_t position = 0; position < size; position++) {
        if (position == end) end = *std::upper_bound(std::begin(ends), std::end(ends), position);
        uint32_t lowest = position >= streamStart ? streamStart : 0;
        // Every seventh position is only inserted, as the parse does inside long matches.
        if (position % 7 == 3) {
            tree.Skip(position, lowest, 1 << 30);
            continue;
        }
        uint32_t limit = std::min(kMaxMatch, end - position);
        int count = tree.FindAll(position, lowest, limit, 1 << 30, found);
        uint32_t previous = 2;
        for (int i = 0; i < count; i++) {
            SCOPED_TRACE(testing::Message() << "at " << position << ", candidate " << i);
            ASSERT_GT(found[i].length, previous);
            ASSERT_LE(found[i].length, limit);
            ASSERT_GE(found[i].distance, 1u);
            ASSERT_LE(found[i].distance, position - lowest);
            ASSERT_EQ(Agree(bytes, position, found[i].distance, found[i].length), found[i].length);
            previous = found[i].length;
        }
        uint32_t longest = Longest(bytes, position, lowest, limit);
        ASSERT_EQ(count ? found[count - 1].length : 0, longest >= 3 ? longest : 0) << "at " << position;
    }
}

// A bounded walk visits at most that many earlier strings.
TEST_P(TreeFinder, ABoundedWalkOffersNoMoreThanItVisits) {
    const std::vector<uint8_t>& bytes = GetParam().bytes;
    TREEFINDER tree;
    tree.Reset(bytes.data(), (uint32_t)bytes.size());
    MATCH found[MATCHFINDER::kMaxCandidates];
    for (uint32_t position = 0; position + kMaxMatch < bytes.size(); position++) {
        int count = tree.FindAll(position, 0, kMaxMatch, 2, found);
        ASSERT_LE(count, 2) << "at " << position;
        for (int i = 0; i < count; i++)
            ASSERT_EQ(Agree(bytes, position, found[i].distance, found[i].length), found[i].length);
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, TreeFinder, testing::ValuesIn(Inputs()));

}  // namespace
