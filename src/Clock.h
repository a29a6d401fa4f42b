#pragma once

#include <cstdint>
#include <ctime>

// Milliseconds on the monotonic clock.
std::uint64_t getMilliseconds();

// Replaces the monotonic clock with another source, so that tests can step
// time instead of sleeping. Null restores the monotonic clock.
void setMillisecondsSource(std::uint64_t (*source)());

// Seconds since the epoch on the system's wall clock, for the times that the
// services exchange as such.
double getEpochSeconds();

// Replaces the wall clock as setMillisecondsSource replaces the monotonic one.
void setEpochSecondsSource(double (*source)());

bool operator<(timespec const& a, timespec const& b);

// A stopwatch on getMilliseconds().
class Clock
{
public:
    Clock();

    void reset();
    // Milliseconds since the last reset.
    std::uint64_t getMilliseconds() const;

private:
    std::uint64_t m_start_time = 0;
};
