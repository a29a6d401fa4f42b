/*
 * Tests MachineInfoScreen against PrinterDouble values for the version, the hardware BOM, the
 * hotend count and each Hotcart's serial and statistics. shown() brings the screen forward and
 * returns its single text label. The tests check the full text for two Hotcarts, a BOM with
 * revision 0, and hotend counts out of range. They also check that values are read when the screen
 * comes forward and again after REFRESH_MS of the test clock.
 */
#include "Menus/MachineInfoScreen.h"

#include "DBus/DBusPrinter.h"
#include "DBus/DBusSystem.h"
#include "Gui/GuiWindow.h"
#include "Support/Knob.h"
#include "Support/PrinterDouble.h"
#include "Support/PrivateBus.h"
#include "Support/ScreenProbe.h"
#include "Support/TestClock.h"
#include "Support/WidgetScreen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class MachineInfoScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetScreen::prepareFontsAndPictures();
        screen = new MachineInfoScreen(GuiWindow::getInstance()->getInitialScreen());
        PrivateBus::sync();
    }

    // Showing each time makes the screen read again, since it reads when it comes forward.
    std::string shown()
    {
        screen->show();
        Knob::pass();
        return ScreenProbe::labels(screen).at(0);
    }

    TestClock clock;
    PrivateBus bus;
    PrinterDouble printer;
    MachineInfoScreen* screen = nullptr;
};

TEST_F(MachineInfoScreenTest, NamesTheMachineAndEachHotcart)
{
    EXPECT_EQ(shown(), "Type:\nOrvane Dual\n"
                       "Firmware version:\n5.2.1\n"
                       "Hardware type ID:\n9051-1\n"
                       "Hotcart 1 serial:\n4A3C19F2000012AB\n"
                       "Time hot:\n1h 30min\n"
                       "Material amount:\n123.45meter\n"
                       "Maximum temperature:\n262\u00B0C\n"
                       "Hotcart 2 serial:\n4A3C19F2000031CD\n"
                       "Time hot:\n30min 0s\n"
                       "Material amount:\n2.50meter\n"
                       "Maximum temperature:\n240\u00B0C");
    EXPECT_EQ(ScreenProbe::buttons(screen), std::vector<std::string>{"< RETURN"});
}

TEST_F(MachineInfoScreenTest, AHardwareWithoutRevisionAndHotcartCountsOutOfRange)
{
    // A BOM revision of 0 shows only the type number, without the "-1" suffix seen in the default
    // text.
    printer.set(DBusSystem::PATH, "bom", "(dbus.Int32(9051), dbus.Int32(0))");
    printer.set(DBusPrinter::PATH, "served_properties['hotend_count']", "dbus.Int32(7)");
    std::string const text = shown();
    EXPECT_NE(text.find("Hardware type ID:\n9051\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Hotcart 2 serial"), std::string::npos);
    // A count of 7 still shows Hotcart 2 but never asks for slot index 2, so at most two slots are
    // read.
    EXPECT_TRUE(printer.calls(DBusPrinter::PATH, "getHotendCartridgeSerial(uint32 2)").empty())
        << "no slot beyond the two that exist";

    printer.deliver(DBusPrinter::PATH, "propertyChanged", "sv", "['hotend_count', dbus.Int32(-3)]");
    // Hidden so the next shown() brings it forward and reads again, and with a count of -3 no
    // Hotcart lines remain.
    screen->hideAll();
    Knob::pass();
    EXPECT_EQ(shown(), "Type:\nOrvane Dual\nFirmware version:\n5.2.1\nHardware type ID:\n9051");
}

TEST_F(MachineInfoScreenTest, ReadsWhenItComesForwardAndOnceASecondAfter)
{
    shown();
    printer.clearCalls();
    Knob::pass(40);
    // Forty passes with the clock standing still ask nothing, so the refresh follows the clock,
    // not the frame count.
    EXPECT_TRUE(printer.calls(DBusSystem::PATH).empty());
    clock.advance(MachineInfoScreen::REFRESH_MS);
    // Set after the clock moves, so the new version can only come from the timed read on the next
    // pass.
    printer.set(DBusSystem::PATH, "version", "'5.3.0'");
    Knob::pass();
    EXPECT_EQ(printer.calls(DBusSystem::PATH), (std::vector<std::string>{"getVersion()", "getMachineBOM()"}));
    EXPECT_NE(ScreenProbe::labels(screen).at(0).find("5.3.0"), std::string::npos);
}

} // namespace
