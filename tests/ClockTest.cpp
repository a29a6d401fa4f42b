/*
 * Checks Clock against the controllable TestClock: milliseconds count from construction or the
 * last reset, and timespecs order by seconds before nanoseconds.
 */
#include "Clock.h"

#include "Support/TestClock.h"

#include <gtest/gtest.h>

namespace {

TEST(ClockTest, MeasuresFromTheLastReset)
{
    TestClock time;
    Clock clock;
    time.advance(40);
    EXPECT_EQ(clock.getMilliseconds(), 40u);
    clock.reset();
    time.advance(3);
    EXPECT_EQ(clock.getMilliseconds(), 3u);
}

TEST(ClockTest, OrdersTimespecs)
{
    EXPECT_TRUE((timespec{1, 999} < timespec{2, 0}));
    EXPECT_TRUE((timespec{2, 1} < timespec{2, 2}));
    EXPECT_FALSE((timespec{2, 2} < timespec{2, 2}));
    EXPECT_FALSE((timespec{3, 0} < timespec{2, 5}));
}

} // namespace
