#pragma once

#include <cstdint>

// Paces the reading of a value that costs a bus call: due() is true at its
// first call after construction or restart(), and then once every period.
// Screens restart it when they come forward, so a value is read then and at
// most once a period after that, never every frame.
class RefreshTimer
{
public:
    explicit RefreshTimer(std::uint64_t periodMs);

    // True when the value should be read now; the period then starts again.
    bool due();
    // Makes the next due() true.
    void restart() { m_started = false; }

private:
    std::uint64_t m_period_ms;
    std::uint64_t m_last_ms = 0;
    bool m_started = false;
};
