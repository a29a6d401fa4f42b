/*
 * due() compares the millisecond clock with the last time it returned true; m_started, cleared by
 * restart(), lets the first call through whatever the clock reads.
 */
#include "RefreshTimer.h"

#include "Clock.h"

RefreshTimer::RefreshTimer(std::uint64_t periodMs) : m_period_ms(periodMs)
{}

bool RefreshTimer::due()
{
    std::uint64_t const now = getMilliseconds();
    if (m_started && now - m_last_ms < m_period_ms) {
        return false;
    }
    m_started = true;
    m_last_ms = now;
    return true;
}
