#include "Clock.h"

#include "MainLoop.h"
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

TEST(MainLoopTest, RunsAFrameOnlyAfterTheFramePeriod)
{
    TestClock time;
    int frames = 0;
    MainLoop loop([&frames] { ++frames; });

    time.advance(24);
    EXPECT_FALSE(loop.runOnce());
    EXPECT_EQ(frames, 0);

    time.advance(1);
    EXPECT_TRUE(loop.runOnce());
    EXPECT_EQ(frames, 1);

    // A late frame is not caught up: the period restarts at each frame.
    time.advance(80);
    EXPECT_TRUE(loop.runOnce());
    EXPECT_FALSE(loop.runOnce());
    EXPECT_EQ(frames, 2);
}

} // namespace
