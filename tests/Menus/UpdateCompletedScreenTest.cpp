#include "Menus/UpdateCompletedScreen.h"

#include "DBus/DBusSystem.h"
#include "Gui/GuiWindow.h"
#include "Support/GoldenFrame.h"
#include "Support/Knob.h"
#include "Support/PrinterDouble.h"
#include "Support/PrivateBus.h"
#include "Support/ScreenProbe.h"
#include "Support/WidgetScreen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(UpdateCompletedScreenTest, NamesTheVersionAsReportedAndContinueAcknowledges)
{
    PrivateBus bus;
    PrinterDouble printer;
    WidgetScreen::prepareFontsAndPictures();
    printer.set(DBusSystem::PATH, "version", "'5.3.0'");
    auto* screen = new UpdateCompletedScreen(GuiWindow::getInstance()->getInitialScreen());
    // The version read when the screen was built.
    printer.set(DBusSystem::PATH, "version", "'9.9.9'");
    // A version is the service's text: nothing in it is a placeholder.
    printer.set(DBusSystem::PATH, "version", "'6.0 {firmware_version}'");
    auto* odd = new UpdateCompletedScreen(GuiWindow::getInstance()->getInitialScreen());
    EXPECT_EQ(ScreenProbe::labels(odd),
              std::vector<std::string>{"Successfully updated firmware to version 6.0 {firmware_version}"});

    Knob knob;
    screen->show();
    Knob::pass();
    EXPECT_EQ(ScreenProbe::labels(screen),
              std::vector<std::string>{"Successfully updated firmware to version 5.3.0"});
    EXPECT_EQ(ScreenProbe::focused(screen), "CONTINUE");
    // Start-up shows it in this frame when an update was just completed.
    EXPECT_GOLDEN_FRAME("update_completed_at_boot");

    printer.clearCalls();
    knob.press();
    EXPECT_EQ(printer.calls(DBusSystem::PATH), std::vector<std::string>{"acknowledgeUpdateCompleted()"});
    EXPECT_FALSE(screen->isVisible());
}

} // namespace
