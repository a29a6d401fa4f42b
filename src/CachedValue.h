#pragma once

#include "RefreshTimer.h"

#include <cstdint>
#include <functional>
#include <utility>

// A value read through a function that costs a bus call, kept for a maximum
// age: get() reads it when it was never read, was invalidated or is older
// than that, and otherwise gives the copy at hand. Status lines that a list
// box asks for every frame use it, so the service is asked at most once per
// maximum age.
template <typename T>
class CachedValue
{
public:
    CachedValue(std::function<T()> read, std::uint64_t maxAgeMs) : m_read(std::move(read)), m_timer(maxAgeMs)
    {}

    T const& get()
    {
        if (m_timer.due()) {
            m_value = m_read();
        }
        return m_value;
    }
    // The next get() reads again.
    void invalidate() { m_timer.restart(); }

private:
    std::function<T()> m_read;
    RefreshTimer m_timer;
    T m_value{};
};
