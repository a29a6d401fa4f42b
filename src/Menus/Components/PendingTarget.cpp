/*
 * Holds one written target and the time it was set; resolve drops it on an equal report or a
 * timeout.
 */
#include "Menus/Components/PendingTarget.h"

#include "Clock.h"

double PendingTarget::resolve(double reported)
{
    if (m_waiting && (reported == m_target || getMilliseconds() - m_since >= CONFIRMATION_MS)) {
        m_waiting = false;
    }
    return m_waiting ? m_target : reported;
}

void PendingTarget::expect(double target)
{
    m_waiting = true;
    m_target = target;
    m_since = getMilliseconds();
}
