#include "Clock.h"

namespace {
std::uint64_t (*milliseconds_source)() = nullptr;
}

std::uint64_t getMilliseconds()
{
    if (milliseconds_source != nullptr) {
        return milliseconds_source();
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

void setMillisecondsSource(std::uint64_t (*source)())
{
    milliseconds_source = source;
}

bool operator<(timespec const& a, timespec const& b)
{
    if (a.tv_sec != b.tv_sec) {
        return a.tv_sec < b.tv_sec;
    }
    return a.tv_nsec < b.tv_nsec;
}

Clock::Clock()
{
    reset();
}

void Clock::reset()
{
    m_start_time = ::getMilliseconds();
}

std::uint64_t Clock::getMilliseconds() const
{
    return ::getMilliseconds() - m_start_time;
}
