#pragma once

#include "Clock.h"

#include <cstdint>
#include <functional>

// The program's heartbeat: runs one frame (input, display, bus) when at least
// FRAME_PERIOD_MS have passed since the previous one, and otherwise sleeps
// until the next one is due. A late frame is not caught up; the period counts
// from each frame's start. Nothing happens between frames, so the process
// wakes once per frame: input and bus messages that arrive meanwhile wait in
// their descriptors for the next frame's updates.
class MainLoop
{
public:
    static constexpr std::uint64_t FRAME_PERIOD_MS = 25;
    // Waits the given number of milliseconds.
    using Sleep = std::function<void(std::uint64_t milliseconds)>;

    // Tests pass a sleep that steps a test clock instead of waiting.
    explicit MainLoop(std::function<void()> frame, Sleep sleep = sleepMilliseconds);

    // One pass: runs a frame and returns true when one is due; otherwise
    // sleeps until it is due and returns false.
    bool runOnce();
    [[noreturn]] void run();

    // Sleeps on the monotonic clock; a signal may end the sleep early.
    static void sleepMilliseconds(std::uint64_t milliseconds);

private:
    std::function<void()> m_frame;
    Sleep m_sleep;
    Clock m_clock;
};
