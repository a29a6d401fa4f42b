#include "MainLoop.h"

#include <utility>

#include <time.h>

MainLoop::MainLoop(std::function<void()> frame, Sleep sleep)
    : m_frame(std::move(frame)), m_sleep(std::move(sleep))
{}

bool MainLoop::runOnce()
{
    std::uint64_t const elapsed = m_clock.getMilliseconds();
    if (elapsed >= FRAME_PERIOD_MS) {
        m_clock.reset();
        m_frame();
        return true;
    }
    m_sleep(FRAME_PERIOD_MS - elapsed);
    return false;
}

void MainLoop::run()
{
    for (;;) {
        runOnce();
    }
}

void MainLoop::sleepMilliseconds(std::uint64_t milliseconds)
{
    timespec duration{};
    duration.tv_sec = static_cast<time_t>(milliseconds / 1000u);
    duration.tv_nsec = static_cast<long>(milliseconds % 1000u) * 1000000L;
    // An interrupted sleep ends early; the loop works out the rest again.
    clock_nanosleep(CLOCK_MONOTONIC, 0, &duration, nullptr);
}
