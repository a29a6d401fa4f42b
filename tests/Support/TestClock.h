#pragma once

#include <cstdint>

// Replaces the program's millisecond clock and its wall clock for the life of
// the object, so a test steps time instead of sleeping. Both move together;
// the wall clock reads EPOCH_AT_ZERO seconds when the millisecond clock reads 0.
class TestClock
{
public:
    explicit TestClock(std::uint64_t start = 1000000);
    ~TestClock();
    TestClock(TestClock const&) = delete;
    TestClock& operator=(TestClock const&) = delete;

    void advance(std::uint64_t milliseconds);
    void set(std::uint64_t milliseconds);
    // What the program's wall clock reads now.
    static double epochSeconds();

    static constexpr double EPOCH_AT_ZERO = 1800000000.0;
};
