#include "MainLoop.h"

#include <utility>

#include <unistd.h>

MainLoop::MainLoop(std::function<void()> frame) : m_frame(std::move(frame))
{}

bool MainLoop::runOnce()
{
    if (m_clock.getMilliseconds() >= FRAME_PERIOD_MS) {
        m_clock.reset();
        m_frame();
        return true;
    }
    usleep(IDLE_SLEEP_US);
    return false;
}

void MainLoop::run()
{
    for (;;) {
        runOnce();
    }
}
