#include "Menus/UpdateCompletedScreen.h"

#include "DBus/DBusSystem.h"
#include "Gui/GuiWindow.h"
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
    // A version is the service's text: nothing in it is a placeholder.
    printer.set(DBusSystem::PATH, "version", "'5.3.0 {firmware_version}'");
    auto* screen = new UpdateCompletedScreen(GuiWindow::getInstance()->getInitialScreen());
    printer.set(DBusSystem::PATH, "version", "'9.9.9'");
    Knob knob;
    screen->show();
    Knob::pass();
    EXPECT_EQ(ScreenProbe::labels(screen),
              std::vector<std::string>{"Successfully updated firmware to version 5.3.0 {firmware_version}"});
    EXPECT_EQ(ScreenProbe::focused(screen), "CONTINUE");

    printer.clearCalls();
    knob.press();
    EXPECT_EQ(printer.calls(DBusSystem::PATH), std::vector<std::string>{"acknowledgeUpdateCompleted()"});
    EXPECT_FALSE(screen->isVisible());
}

} // namespace
