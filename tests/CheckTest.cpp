#include "Check.h"

#include <gtest/gtest.h>

namespace {

int half(int even)
{
    DISPLAY_CHECK(even % 2 == 0);
    return even / 2;
}

TEST(CheckTest, PassesWhenTheConditionHolds)
{
    EXPECT_EQ(half(4), 2);
}

// The message names the file from the source tree, the function and the
// condition, in every build type.
TEST(CheckDeathTest, StopsTheProcessNamingTheSourceAndTheCondition)
{
    EXPECT_DEATH(half(3), "tests/CheckTest.cpp:[0-9]+: .*half.*: Assertion `even % 2 == 0' failed");
}

} // namespace
