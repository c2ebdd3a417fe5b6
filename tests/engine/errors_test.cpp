// The fatal-error table and the text FatalError composes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/errors.h"

TEST(ErrorTable, PlaceholderUntilTheRealTestsLand) { EXPECT_EQ(ERROR_TABLE_SIZE, 20); }
