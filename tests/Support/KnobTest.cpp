#include "Knob.h"

#include "Gui/GuiScreen.h"
#include "Gui/GuiWindow.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <linux/input.h>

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

TEST(KnobTest, RecordsHaveTheKernelsLayout)
{
    std::string const bytes = Knob::record(EV_REL, REL_Y, -25);
    // The board's 32-bit kernel writes 16-byte records, a 64-bit one 24.
    EXPECT_EQ(bytes.size(), sizeof(void*) == 4 ? 16U : 24U);
    EXPECT_EQ(bytes.size(), sizeof(input_event)) << "the program reads records of the kernel's size";
    // After the time, little-endian: type 2, code 1, value -25.
    EXPECT_EQ(bytes.substr(bytes.size() - 8), std::string("\x02\x00\x01\x00\xE7\xFF\xFF\xFF", 8));
}

} // namespace
