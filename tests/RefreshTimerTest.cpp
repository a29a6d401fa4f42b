/*
 * Steps a RefreshTimer with a 1000 ms period on a TestClock. It must be due on the first check,
 * then only once a full period has passed since it was last due, and at once after restart.
 */
#include "RefreshTimer.h"

#include "Support/TestClock.h"

#include <gtest/gtest.h>

namespace {

TEST(RefreshTimerTest, DueAtOnceThenOncePerPeriodAndAgainAfterARestart)
{
    TestClock clock;
    RefreshTimer timer(1000);
    struct Step
    {
        std::uint64_t advance;
        bool restart;
        bool due;
    } const steps[] = {
        {0, false, true},    {0, false, false}, {999, false, false}, {1, false, true},
        {500, false, false}, {0, true, true},   {0, false, false},   {5000, false, true},
    };
    int index = 0;
    for (auto const& step : steps) {
        clock.advance(step.advance);
        if (step.restart) {
            timer.restart();
        }
        EXPECT_EQ(timer.due(), step.due) << "step " << index;
        ++index;
    }
}

} // namespace
