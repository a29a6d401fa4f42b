#pragma once

#include <vector>

#include <poll.h>

// Something that the main loop's passes read from file descriptors: the
// input devices, the bus connection. Between passes the loop sleeps in one
// poll on the descriptors of every source. When that poll runs out of time
// with nothing to read on any of them, the source is told so before its next
// update, which then need not look at them (at rest a pass makes no system
// call for them at all).
class PollSource
{
public:
    virtual ~PollSource() = default;

    // Appends the descriptors to watch for something to read.
    virtual void addPollDescriptors(std::vector<pollfd>& descriptors) const = 0;
    // True when the loop's wait ended with nothing to read on the source's
    // descriptors; false when that is not known. It holds for the next
    // update only.
    virtual void setNothingToRead(bool nothingToRead) = 0;
};
