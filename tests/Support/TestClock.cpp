#include "TestClock.h"

#include "Clock.h"

namespace {
std::uint64_t now = 0;

std::uint64_t readNow()
{
    return now;
}
} // namespace

TestClock::TestClock(std::uint64_t start)
{
    now = start;
    setMillisecondsSource(readNow);
}

TestClock::~TestClock()
{
    setMillisecondsSource(nullptr);
}

void TestClock::advance(std::uint64_t milliseconds)
{
    now += milliseconds;
}

void TestClock::set(std::uint64_t milliseconds)
{
    now = milliseconds;
}
