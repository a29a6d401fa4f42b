/*
 * Gives monotonic milliseconds and wall-clock epoch seconds, each read from the system clock
 * unless a replacement source has been set, in which case that source answers instead; Clock
 * measures intervals as differences of the free getMilliseconds.
 */
#include "Clock.h"

namespace {
std::uint64_t (*milliseconds_source)() = nullptr;
double (*epoch_seconds_source)() = nullptr;
} // namespace

std::uint64_t getMilliseconds()
{
    if (milliseconds_source != nullptr) {
        return milliseconds_source();
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole seconds are scaled to milliseconds and the nanoseconds truncated: tv_sec 2 with
    // tv_nsec 999999999 gives 2999.
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

void setMillisecondsSource(std::uint64_t (*source)())
{
    milliseconds_source = source;
}

double getEpochSeconds()
{
    if (epoch_seconds_source != nullptr) {
        return epoch_seconds_source();
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void setEpochSecondsSource(double (*source)())
{
    epoch_seconds_source = source;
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
    // The leading :: calls the free function, so a replaced source also moves every Clock.
    return ::getMilliseconds() - m_start_time;
}
