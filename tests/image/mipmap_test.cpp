// The box filter and level sizes behind every mipmap chain.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "image/mipmap.h"

namespace {
// One (width, height) pair per level after the base, compared as a whole, so both the sizes and
// their count must match.
typedef std::vector<std::pair<int32_t, int32_t>> SIZES;

struct ChainCase {
    int32_t width, height;
    SIZES levels;  // sizes of levels 1, 2, ...
};

TEST(NextMipmapSize, HalvesEachSideDownToOneByOne) {
    const ChainCase cases[] = {
        {256, 256, {{128, 128}, {64, 64}, {32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}}},
        {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
        {1, 4, {{1, 2}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 1, {}},
    };
    // NextMipmapSize halves each side in place, rounding down and never going below 1, and returns
    // false once the size is 1 x 1. So 5 x 3 gives 2 x 1, then 1 x 1, then stops, and 1 x 1 yields
    // no level at all.
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        SIZES levels;
        int32_t width = c.width, height = c.height;
        while (NextMipmapSize(&width, &height)) levels.push_back({width, height});
        EXPECT_EQ(levels, c.levels);
    }
}

struct FilterCase {
    const char* what;
    int32_t sourceWidth, sourceHeight, bytesPerPixel;
    std::vector<uint8_t> source;
    int32_t width, height;
    std::vector<uint8_t> expected;
};

TEST(BoxFilterLevel, AveragesTwoByTwoBlocksFromPixelsThatExist) {
    const FilterCase cases[] = {
        {"RGB, each channel rounded down", 2, 2, 3,
         {0, 1, 2, /**/ 1, 1, 3, /**/ 0, 1, 3, /**/ 0, 0, 3}, 1, 1, {0, 0, 2}},
        {"RGBA, alpha averaged too", 2, 2, 4,
         {0, 0, 0, 255, /**/ 0, 0, 0, 0, /**/ 0, 0, 0, 255, /**/ 0, 0, 0, 1}, 1, 1,
         {0, 0, 0, 127}},
        {"odd width: rows are the source's own length", 5, 2, 1,
         {1, 2, 3, 4, 100, /**/ 5, 6, 7, 8, 200}, 2, 1, {3, 5}},
        {"single column: the missing neighbour is the column itself", 1, 4, 1,
         {10, 20, 30, 41}, 1, 2, {15, 35}},
        {"single row", 4, 1, 1, {10, 20, 30, 41}, 2, 1, {15, 35}},
        {"one byte per pixel, 4 x 4", 4, 4, 1,
         {0, 4, 8, 12, /**/ 4, 8, 12, 16, /**/ 100, 100, 0, 0, /**/ 100, 103, 0, 1}, 2, 2,
         {4, 12, 100, 0}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled with 0xEE so that any byte the filter leaves unwritten fails the comparison.
        std::vector<uint8_t> level(c.expected.size(), 0xEE);
        // Each output channel is the rounded-down mean of a 2 x 2 block. In the odd-width case
        // (1+2+5+6)/4 = 3 and (3+4+7+8)/4 = 5, and the fifth column is dropped. A single column
        // counts itself twice: (30+30+41+41)/4 = 35.
        BoxFilterLevel(c.source.data(), c.sourceWidth, c.sourceHeight, c.bytesPerPixel,
                       level.data(), c.width, c.height);
        EXPECT_EQ(level, c.expected);
    }
}
}  // namespace
