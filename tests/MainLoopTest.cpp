#include "MainLoop.h"

#include "DBus/Bus.h"
#include "Gui/GuiScreen.h"
#include "Gui/GuiWindow.h"
#include "InputSystem.h"
#include "Support/Knob.h"
#include "Support/TestClock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A loop whose waits look at the real descriptors without sleeping: when
// none has anything the test clock steps over the whole time-out, as a poll
// that runs out of time would. Each wait's time-out and descriptor count are
// recorded.
struct SteppedLoop
{
    explicit SteppedLoop(std::function<void()> frame, std::vector<PollSource*> sources = {})
        : loop(std::move(frame), std::move(sources), [this](std::vector<pollfd>& descriptors, int timeoutMs) {
              waits.push_back(std::to_string(timeoutMs) + " ms on " + std::to_string(descriptors.size()));
              if (duringWait) {
                  duringWait();
              }
              int const events = MainLoop::pollDescriptors(descriptors, 0);
              if (events == 0) {
                  time.advance(static_cast<std::uint64_t>(timeoutMs));
              }
              return events;
          })
    {}

    TestClock time;
    std::vector<std::string> waits;
    std::function<void()> duringWait;
    MainLoop loop;
};

TEST(MainLoopTest, RunsAFrameOnlyAfterTheFramePeriod)
{
    TestClock time;
    int frames = 0;
    MainLoop loop([&frames] { ++frames; }, {}, [](std::vector<pollfd>&, int) { return 0; });

    time.advance(24);
    EXPECT_FALSE(loop.runOnce());
    EXPECT_EQ(frames, 0);

    time.advance(1);
    EXPECT_TRUE(loop.runOnce());
    EXPECT_EQ(frames, 1);

    // A late frame is not caught up: the period restarts at each frame.
    time.advance(80);
    EXPECT_TRUE(loop.runOnce());
    EXPECT_FALSE(loop.runOnce());
    EXPECT_EQ(frames, 2);
}

// A pipe as a source's descriptor, and what the source is told.
class PipeSource : public PollSource
{
public:
    PipeSource() { EXPECT_EQ(pipe(m_ends), 0); }
    ~PipeSource() override
    {
        close(m_ends[0]);
        close(m_ends[1]);
    }
    PipeSource(PipeSource const&) = delete;
    PipeSource& operator=(PipeSource const&) = delete;

    void addPollDescriptors(std::vector<pollfd>& descriptors) const override
    {
        descriptors.push_back(pollfd{m_ends[0], POLLIN, 0});
    }
    void setNothingToRead(bool nothingToRead) override
    {
        told.push_back(nothingToRead ? "nothing" : "unknown");
    }

    void write() { ASSERT_EQ(::write(m_ends[1], "x", 1), 1); }
    void read()
    {
        char byte = 0;
        ASSERT_EQ(::read(m_ends[0], &byte, 1), 1);
    }

    std::vector<std::string> told;

private:
    int m_ends[2] = {-1, -1};
};

TEST(MainLoopTest, SleepsUntilTheNextFrameWatchingTheSourcesAndTellsThemWhetherAnythingCame)
{
    PipeSource source;
    int frames = 0;
    SteppedLoop stepped(
        [&frames, &source] {
            ++frames;
            source.told.push_back("frame");
        },
        {&source});

    // Just built: a whole period to wait, nothing comes, then the frame.
    EXPECT_FALSE(stepped.loop.runOnce());
    EXPECT_TRUE(stepped.loop.runOnce());
    // A frame that took 10 ms leaves 15 to wait.
    stepped.time.advance(10);
    EXPECT_FALSE(stepped.loop.runOnce());
    EXPECT_TRUE(stepped.loop.runOnce());
    EXPECT_EQ(source.told, (std::vector<std::string>{"nothing", "frame", "nothing", "frame"}));
    EXPECT_EQ(stepped.waits, (std::vector<std::string>{"25 ms on 1", "15 ms on 1"}));

    // Something comes during the wait: the rest is slept without watching,
    // and the source looks for itself at the frame.
    source.told.clear();
    stepped.waits.clear();
    stepped.duringWait = [&source] { source.write(); };
    EXPECT_FALSE(stepped.loop.runOnce());
    stepped.duringWait = nullptr;
    stepped.time.advance(5);
    EXPECT_FALSE(stepped.loop.runOnce());
    EXPECT_TRUE(stepped.loop.runOnce());
    EXPECT_EQ(source.told, (std::vector<std::string>{"unknown", "frame"}));
    EXPECT_EQ(stepped.waits, (std::vector<std::string>{"25 ms on 1", "20 ms on 0"}));

    // What a source leaves unread wakes the next wait at once.
    source.told.clear();
    stepped.waits.clear();
    EXPECT_FALSE(stepped.loop.runOnce());
    source.read();
    EXPECT_FALSE(stepped.loop.runOnce());
    EXPECT_TRUE(stepped.loop.runOnce());
    EXPECT_EQ(source.told, (std::vector<std::string>{"unknown", "frame"}));
    EXPECT_EQ(stepped.waits, (std::vector<std::string>{"25 ms on 1", "25 ms on 0"}));
    EXPECT_EQ(frames, 4);
}

class RotationLog : public GuiScreen
{
public:
    using GuiScreen::GuiScreen;
    void buttonRotate(int steps) override { log.push_back("rotate " + std::to_string(steps)); }

    std::vector<std::string> log;
};

TEST(MainLoopTest, ADetentTurnedWhileTheLoopSleepsReachesTheScreenAtTheNextPass)
{
    Knob knob;
    auto* screen = new RotationLog(GuiWindow::getInstance()->getInitialScreen());
    screen->show();
    InputSystem* input = InputSystem::getInstance();
    DBus::Bus* bus = DBus::Bus::getInstance();
    std::vector<std::string> passes;
    SteppedLoop stepped(
        [&passes, input, bus, screen] {
            input->update();
            GuiWindow::getInstance()->update();
            bus->update();
            passes.push_back(std::to_string(screen->log.size()) + " rotations seen");
        },
        {input, bus});

    // A quiet period, and the first pass finds the screen focused.
    EXPECT_FALSE(stepped.loop.runOnce());
    EXPECT_TRUE(stepped.loop.runOnce());
    // Turned while the loop sleeps after it; the loop wakes, sees the
    // detent is there and sleeps out the period.
    stepped.duringWait = [&knob] { knob.writeTurn(1); };
    EXPECT_FALSE(stepped.loop.runOnce());
    stepped.duringWait = nullptr;
    EXPECT_FALSE(stepped.loop.runOnce());
    EXPECT_TRUE(screen->log.empty()) << "nothing runs between passes";

    EXPECT_TRUE(stepped.loop.runOnce());
    EXPECT_EQ(screen->log, std::vector<std::string>{"rotate 1"});
    EXPECT_EQ(passes, (std::vector<std::string>{"0 rotations seen", "1 rotations seen"}));
}

} // namespace
