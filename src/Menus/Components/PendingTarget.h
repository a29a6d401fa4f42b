#pragma once

#include <cstdint>

// A value that the knob asked a service for and that the service has not
// reported back yet. The next knob steps count from it rather than from the
// service's last report, which lags a frame or more behind the write, so no
// step is lost. It is dropped when the service reports it, when the service
// refuses it, or when CONFIRMATION_MS pass without that report (the service
// kept or changed the value in its own way): from then on the report counts.
class PendingTarget
{
public:
    static constexpr std::uint64_t CONFIRMATION_MS = 2000;

    // What to show and to count from: the pending target while it waits,
    // otherwise the reported value. Drops a target that the report confirms
    // or that waited too long.
    double resolve(double reported);
    // The service accepted target.
    void expect(double target);
    // The service refused the target, or the screen starts afresh.
    void clear() { m_waiting = false; }
    bool isWaiting() const { return m_waiting; }

private:
    bool m_waiting = false;
    double m_target = 0;
    std::uint64_t m_since = 0;
};
