#pragma once

#include "Clock.h"

#include <cstdint>
#include <functional>

// The program's heartbeat: runs one frame (input, display, bus) when at least
// FRAME_PERIOD_MS have passed since the previous one, and otherwise naps.
// A late frame is not caught up; the period counts from each frame's start.
class MainLoop
{
public:
    static constexpr std::uint64_t FRAME_PERIOD_MS = 25;
    static constexpr unsigned IDLE_SLEEP_US = 5000;

    explicit MainLoop(std::function<void()> frame);

    // One pass: returns true if it ran a frame, false if it slept.
    bool runOnce();
    [[noreturn]] void run();

private:
    std::function<void()> m_frame;
    Clock m_clock;
};
