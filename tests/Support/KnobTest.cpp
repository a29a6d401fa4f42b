#include "Knob.h"

#include "Gui/GuiScreen.h"
#include "Gui/GuiWindow.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class LoggingScreen : public GuiScreen
{
public:
    explicit LoggingScreen(GuiScreen* parent) : GuiScreen(parent) {}
    void buttonRotate(int steps) override { log.push_back("rotate " + std::to_string(steps)); }
    void buttonClick() override { log.push_back("click"); }

    std::vector<std::string> log;
};

TEST(KnobTest, TurnsAndPressesReachTheFocusedScreenThroughTheInputDevice)
{
    Knob knob;
    auto* screen = new LoggingScreen(GuiWindow::getInstance()->getInitialScreen());
    screen->show();
    // The knob reaches the screen that the last frame found focused.
    Knob::pass();
    knob.turn(2);
    knob.turn(-1);
    knob.press();
    EXPECT_EQ(screen->log, (std::vector<std::string>{"rotate 2", "rotate -1", "click"}));
}

} // namespace
