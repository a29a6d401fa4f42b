#pragma once

#include "Clock.h"
#include "PollSource.h"

#include <cstdint>
#include <functional>
#include <vector>

// The program's heartbeat: runs one frame (input, display, bus) when at least
// FRAME_PERIOD_MS have passed since the previous one, and otherwise sleeps
// until the next one is due. A late frame is not caught up; the period counts
// from each frame's start. Nothing happens between frames: what arrives
// meanwhile waits in its descriptor for the next frame's updates, so the
// process wakes once per frame.
//
// The sleep is one poll on the descriptors of the sources, so that the
// sources learn whether anything came. When something does, the rest of the
// period is slept without watching, and the sources look for themselves.
class MainLoop
{
public:
    static constexpr std::uint64_t FRAME_PERIOD_MS = 25;
    // Waits as poll() does: until a descriptor has something to read or
    // timeoutMs have passed. Returns how many descriptors have events, 0
    // when the time ran out, negative when a signal ended the wait.
    using Wait = std::function<int(std::vector<pollfd>& descriptors, int timeoutMs)>;

    // Tests pass a wait that steps a test clock instead of sleeping.
    explicit MainLoop(std::function<void()> frame, std::vector<PollSource*> sources = {},
                      Wait wait = pollDescriptors);

    // One pass: runs a frame and returns true when one is due; otherwise
    // waits until it is due and returns false.
    bool runOnce();
    [[noreturn]] void run();

    static int pollDescriptors(std::vector<pollfd>& descriptors, int timeoutMs);

private:
    std::function<void()> m_frame;
    std::vector<PollSource*> m_sources;
    Wait m_wait;
    Clock m_clock;
    // Kept so that a wait allocates nothing.
    std::vector<pollfd> m_descriptors;
    // Something came since the last frame: the sources have been told that
    // it is not known, and watching again would only wake the loop again.
    bool m_something_came = false;
};
