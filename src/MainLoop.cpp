/*
 * Runs frames on a fixed period. Each runOnce either runs the frame and clears the flag, or sleeps
 * out the rest of the period. It watches the sources' descriptors only while nothing has come
 * since the last frame, then tells every source whether it has nothing to read. run repeats this
 * forever.
 */
#include "MainLoop.h"

#include <utility>

MainLoop::MainLoop(std::function<void()> frame, std::vector<PollSource*> sources, Wait wait)
    : m_frame(std::move(frame)), m_sources(std::move(sources)), m_wait(std::move(wait))
{}

bool MainLoop::runOnce()
{
    std::uint64_t const elapsed = m_clock.getMilliseconds();
    if (elapsed >= FRAME_PERIOD_MS) {
        m_clock.reset();
        m_frame();
        m_something_came = false;
        return true;
    }
    m_descriptors.clear();
    if (!m_something_came) {
        for (PollSource const* source : m_sources) {
            source->addPollDescriptors(m_descriptors);
        }
    }
    // With no descriptors the wait is a plain sleep; 10 ms after a frame started, the timeout is
    // 25 - 10 = 15 ms.
    int const events = m_wait(m_descriptors, static_cast<int>(FRAME_PERIOD_MS - elapsed));
    if (m_something_came) {
        return false;
    }
    // A wait that a signal ended says nothing about the descriptors.
    m_something_came = events != 0;
    for (PollSource* source : m_sources) {
        source->setNothingToRead(!m_something_came);
    }
    return false;
}

void MainLoop::run()
{
    for (;;) {
        runOnce();
    }
}

int MainLoop::pollDescriptors(std::vector<pollfd>& descriptors, int timeoutMs)
{
    return poll(descriptors.data(), static_cast<nfds_t>(descriptors.size()), timeoutMs);
}
