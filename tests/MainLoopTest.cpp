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

namespace {

// A loop whose sleeps step the test clock and are recorded.
struct SteppedLoop
{
    explicit SteppedLoop(std::function<void()> frame)
        : loop(std::move(frame), [this](std::uint64_t milliseconds) {
              sleeps.push_back(milliseconds);
              if (duringSleep) {
                  duringSleep();
              }
              time.advance(milliseconds);
          })
    {}

    TestClock time;
    std::vector<std::uint64_t> sleeps;
    std::function<void()> duringSleep;
    MainLoop loop;
};

TEST(MainLoopTest, RunsAFrameOnlyAfterTheFramePeriod)
{
    TestClock time;
    int frames = 0;
    MainLoop loop([&frames] { ++frames; }, [](std::uint64_t) {});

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

TEST(MainLoopTest, SleepsInOneGoUntilTheNextFrameIsDue)
{
    int frames = 0;
    SteppedLoop stepped([&frames] { ++frames; });

    // Just built: a whole period to wait, then the frame.
    EXPECT_FALSE(stepped.loop.runOnce());
    EXPECT_TRUE(stepped.loop.runOnce());
    // A frame that took 10 ms leaves 15 to sleep.
    stepped.time.advance(10);
    EXPECT_FALSE(stepped.loop.runOnce());
    EXPECT_TRUE(stepped.loop.runOnce());
    EXPECT_EQ(stepped.sleeps, (std::vector<std::uint64_t>{25, 15}));
    EXPECT_EQ(frames, 2);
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
    std::vector<std::string> passes;
    SteppedLoop stepped([&passes, screen] {
        InputSystem::getInstance()->update();
        GuiWindow::getInstance()->update();
        DBus::Bus::getInstance()->update();
        passes.push_back(std::to_string(screen->log.size()) + " rotations seen");
    });

    // The first pass finds the screen focused; the knob is turned while the
    // loop sleeps after it.
    stepped.time.advance(MainLoop::FRAME_PERIOD_MS);
    ASSERT_TRUE(stepped.loop.runOnce());
    stepped.duringSleep = [&knob] { knob.writeTurn(1); };
    EXPECT_FALSE(stepped.loop.runOnce());
    stepped.duringSleep = nullptr;
    EXPECT_TRUE(screen->log.empty()) << "nothing runs between passes";

    EXPECT_TRUE(stepped.loop.runOnce());
    EXPECT_EQ(screen->log, std::vector<std::string>{"rotate 1"});
    EXPECT_EQ(passes, (std::vector<std::string>{"0 rotations seen", "1 rotations seen"}));
    EXPECT_EQ(stepped.sleeps, std::vector<std::uint64_t>{MainLoop::FRAME_PERIOD_MS});
}

} // namespace
