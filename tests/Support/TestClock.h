#pragma once

#include <cstdint>

// Replaces the program's millisecond clock for the life of the object, so a
// test steps time instead of sleeping.
class TestClock
{
public:
    explicit TestClock(std::uint64_t start = 1000000);
    ~TestClock();
    TestClock(TestClock const&) = delete;
    TestClock& operator=(TestClock const&) = delete;

    void advance(std::uint64_t milliseconds);
    void set(std::uint64_t milliseconds);
};
