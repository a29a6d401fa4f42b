/*
 * Installs free functions as the program's millisecond and wall-clock sources, and both read one
 * file-level counter, so advance and set move the two clocks together.
 */
#include "TestClock.h"

#include "Clock.h"

namespace {
std::uint64_t now = 0;

std::uint64_t readNow()
{
    return now;
}

double readEpoch()
{
    return TestClock::epochSeconds();
}
} // namespace

TestClock::TestClock(std::uint64_t start)
{
    now = start;
    setMillisecondsSource(readNow);
    setEpochSecondsSource(readEpoch);
}

TestClock::~TestClock()
{
    setMillisecondsSource(nullptr);
    setEpochSecondsSource(nullptr);
}

void TestClock::advance(std::uint64_t milliseconds)
{
    now += milliseconds;
}

void TestClock::set(std::uint64_t milliseconds)
{
    now = milliseconds;
}

double TestClock::epochSeconds()
{
    // At the default start of 1000000 ms this reads EPOCH_AT_ZERO plus 1000 seconds.
    return EPOCH_AT_ZERO + static_cast<double>(now) / 1000.0;
}
