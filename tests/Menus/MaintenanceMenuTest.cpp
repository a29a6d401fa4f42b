/*
 * Tests MaintenanceMenu with a PrinterDouble. The entry list depends on whether a fleet management
 * package is present and on the hotend count. The firmware check runs at construction, and the
 * version is read when its entry is selected. Further tests cover starting and aborting the
 * welcome setup, factory reset with confirmation and refusal, the fleet reset's calls and reboot,
 * and what each entry opens. A restarted printer service must add calibration while the menu is
 * up. build() is kept out of SetUp so a test can first write the fleet package or create the setup
 * wizard.
 */
#include "Menus/MaintenanceMenu.h"

#include "DBus/DBusCluster.h"
#include "DBus/DBusInterfaceHttpAuth.h"
#include "DBus/DBusPrinter.h"
#include "DBus/DBusSystem.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Menus/DiagnosticsMenu.h"
#include "Menus/FirmwareUpdateMenu.h"
#include "Menus/LanguageMenu.h"
#include "Support/Knob.h"
#include "Support/PrinterDouble.h"
#include "Support/PrivateBus.h"
#include "Support/ScreenProbe.h"
#include "Support/TestClock.h"
#include "Support/TestEnvironment.h"
#include "Support/WidgetScreen.h"
#include "Wizards/WelcomeSetupWizard.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr char const* SYSTEM = DBusSystem::PATH;

class MaintenanceMenuTest : public ::testing::Test
{
protected:
    void SetUp() override { WidgetScreen::prepareFontsAndPictures(); }

    MaintenanceMenu* build()
    {
        menu = new MaintenanceMenu(GuiWindow::getInstance()->getInitialScreen());
        // Synced after construction, so signals delivered by the test reach the new menu.
        PrivateBus::sync();
        return menu;
    }
    void open()
    {
        menu->show();
        Knob::pass();
    }
    // Selects the entry with this text in the menu just opened, and presses it.
    void press(std::string const& entry)
    {
        int const index = ScreenProbe::entryIndex(menu, entry);
        ASSERT_GE(index, 0) << entry;
        // The turn assumes the freshly opened menu has its first entry selected, so index times
        // the positions per entry lands on the wanted entry.
        knob.turn(index * GuiListbox::FOCUS_POSITIONS_PER_ENTRY);
        knob.press();
    }
    GuiScreen* active() const { return GuiWindow::getInstance()->getActiveScreen(); }

    TestClock clock;
    PrivateBus bus;
    PrinterDouble printer;
    Knob knob;
    MaintenanceMenu* menu = nullptr;
};

TEST_F(MaintenanceMenuTest, TheEntriesFollowThePrinterAndTheirStatusLines)
{
    struct Case
    {
        char const* name;
        int hotends;
        bool fleet;
        std::vector<std::string> entries;
        std::vector<std::string> descriptions;
    } const cases[] = {
        {"a printer in a fleet",
         2,
         true,
         {"Update firmware", "About this printer", "Certifications", "Welcome setup", "Factory reset",
          "Pelora Connect reset", "Hotcart cleaning", "Calibration", "Diagnostics", "< Return"},
         {"5.2.1", "Orvane Dual", "", "User reset.", "Factory reset.", "Clear all Pelora Connect data.",
          "Assisted hot and cold pull.", "", "", ""}},
        // The calibrations need two Hotcarts.
        {"a printer on its own with one Hotcart",
         1,
         false,
         {"Update firmware", "About this printer", "Certifications", "Welcome setup", "Factory reset",
          "Hotcart cleaning", "Diagnostics", "< Return"},
         {"5.2.1", "Orvane Dual", "", "User reset.", "Factory reset.", "Assisted hot and cold pull.", "",
          ""}},
    };
    build();
    for (auto const& c : cases) {
        // Writing the package's __init__.py makes the fleet entry appear. Removing the Python tree
        // under the test host removes it again for the next case.
        if (c.fleet) {
            TestEnvironment::writeFile(
                std::string(MaintenanceMenu::FLEET_MANAGEMENT_DIRECTORY) + "/__init__.py", "");
        } else {
            std::filesystem::remove_all(TestEnvironment::hostPath("/usr/lib/python3"));
        }
        // The hotend count arrives as a property change before opening, since the entries are
        // built when the menu is shown.
        printer.deliver(DBusPrinter::PATH, "propertyChanged", "sv",
                        "['hotend_count', dbus.Int32(" + std::to_string(c.hotends) + ")]");
        open();
        EXPECT_EQ(ScreenProbe::entries(menu), c.entries) << c.name;
        EXPECT_EQ(ScreenProbe::descriptions(menu), c.descriptions) << c.name;
        // Hidden between cases so the next open rebuilds the list.
        menu->hideAll();
        Knob::pass();
    }
}

TEST_F(MaintenanceMenuTest, AsksForTheStableFirmwareAtOnceAndTheVersionWhenItsEntryIsSelected)
{
    build();
    // Constructing alone asks for the stable channel, before the menu is ever shown.
    EXPECT_EQ(printer.calls(SYSTEM, "checkForFirmwareUpdates"),
              std::vector<std::string>{"checkForFirmwareUpdates('stable')"});
    printer.clearCalls();
    open();
    // The first entry is the firmware entry, and its description is the version just read.
    EXPECT_EQ(printer.calls(SYSTEM, "getVersion").size(), 1u) << "the first entry is selected";
    clock.advance(60000);
    Knob::pass(40);
    EXPECT_EQ(printer.calls(SYSTEM, "getVersion").size(), 1u) << "no call per frame";
    knob.turn(4);
    // Moving away and back selects the entry again, which adds exactly one read.
    knob.turn(-4);
    EXPECT_EQ(printer.calls(SYSTEM, "getVersion").size(), 2u);
}

TEST_F(MaintenanceMenuTest, WelcomeSetupStartsTheSetupAsCalledFromTheMenu)
{
    // Created before the menus, as at start-up, so that it covers them.
    auto* setup = new WelcomeSetupWizard(GuiWindow::getInstance()->getInitialScreen());
    build();
    open();
    printer.clearCalls();
    press("Welcome setup");
    EXPECT_EQ(printer.calls(DBusPrinter::PATH, "startProcedure"),
              std::vector<std::string>{"startProcedure('WELCOME_SETUP_WIZARD', @a{sv} {})"});
    // The service starts it: its first page's return button gives the setup up.
    printer.deliver(DBusPrinter::PATH, "onProcedureStart", "ss", "['WELCOME_SETUP_WIZARD', 'START']");
    Knob::pass();
    EXPECT_TRUE(setup->isVisible());
    printer.clearCalls();
    // Up to 20 single turns are tried, stopping as soon as the return button is focused.
    for (int turns = 0; turns < 20 && ScreenProbe::focused(active()) != "< RETURN"; ++turns) {
        knob.turn(1);
    }
    ASSERT_EQ(ScreenProbe::focused(active()), "< RETURN");
    knob.press();
    EXPECT_EQ(printer.calls(DBusPrinter::PATH, "messageProcedure"),
              std::vector<std::string>{"messageProcedure('WELCOME_SETUP_WIZARD', 'ABORT')"});
    // Aborting from the first page must not leave the wizard's language menu showing.
    EXPECT_FALSE(setup->getLanguageMenu()->isVisible());
}

TEST_F(MaintenanceMenuTest, FactoryResetAsksFirstAndSaysWhenThePrinterRefuses)
{
    build();
    open();
    printer.clearCalls();
    press("Factory reset");
    EXPECT_EQ(
        ScreenProbe::labels(active()),
        std::vector<std::string>{"Reset to factory settings except for Hotcart and active leveling data."});
    // One turn back focuses RETURN on the confirmation screen.
    knob.turn(-1);
    knob.press();
    EXPECT_EQ(active(), menu);
    EXPECT_TRUE(printer.calls(SYSTEM).empty()) << "RETURN resets nothing";

    // Focus is still on the factory reset entry, so this press opens the confirmation again, and
    // one turn forward reaches the confirm button.
    knob.press();
    knob.turn(1);
    knob.press();
    EXPECT_EQ(printer.calls(SYSTEM), std::vector<std::string>{"factoryReset('SOFT_DESTROY')"});
    EXPECT_EQ(active(), menu);

    // The double now refuses, and the press's output is captured so the expected failure prints
    // nothing.
    printer.set(SYSTEM, "reset_refused", "True");
    knob.press();
    knob.turn(1);
    testing::internal::CaptureStdout();
    knob.press();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ScreenProbe::labels(active()),
              std::vector<std::string>{"The printer could not be reset to factory settings."});
    knob.press();
    EXPECT_EQ(active(), menu);
}

TEST_F(MaintenanceMenuTest, TheFleetResetClearsBothServicesThenRestarts)
{
    TestEnvironment::writeFile(std::string(MaintenanceMenu::FLEET_MANAGEMENT_DIRECTORY) + "/__init__.py", "");
    build();
    open();
    press("Pelora Connect reset");
    EXPECT_EQ(ScreenProbe::labels(active()),
              std::vector<std::string>{
                  "Reset all Pelora Connect data, removing all connected printers and clearing the queue."});
    printer.clearCalls();
    // Past the text, which is taller than its place, to CONFIRM.
    for (int step = 0; step < 40 && ScreenProbe::focused(active()) != "CONFIRM"; ++step) {
        knob.turn(1);
    }
    ASSERT_EQ(ScreenProbe::focused(active()), "CONFIRM");
    knob.press();
    std::vector<std::string> calls = printer.mock().fullCalls();
    // The knob's beep is no part of the reset.
    calls.erase(
        std::remove_if(calls.begin(), calls.end(),
                       [](std::string const& call) { return call.find(" beep(") != std::string::npos; }),
        calls.end());
    // The cluster settings are reset first, then the HTTP auth settings, then the machine reboots,
    // in this order.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "/nl/orvane/cluster nl.orvane resetSettings('USER')",
                         "/nl/orvane/interface/http/auth nl.orvane "
                         "resetSettings('HJCCXTA_TDGVBFCFB_ZMG:mimzqms')",
                         "/nl/orvane/system nl.orvane rebootMachine()",
                     }));
}

TEST_F(MaintenanceMenuTest, EachEntryOpensItsScreen)
{
    build();
    // A null screen means the entry opens a screen made on demand, checked by the start of its
    // first label instead of by identity.
    struct Case
    {
        char const* entry;
        GuiScreen* screen;
        std::string firstLabel;
    } const cases[] = {
        {"Update firmware", menu->getFirmwareUpdateMenu(), ""},
        {"Diagnostics", menu->getDiagnosticsMenu(), ""},
        {"About this printer", nullptr, "Type:\nOrvane Dual"},
    };
    for (auto const& c : cases) {
        open();
        press(c.entry);
        if (c.screen != nullptr) {
            EXPECT_EQ(active(), c.screen) << c.entry;
        } else {
            EXPECT_EQ(ScreenProbe::labels(active()).at(0).substr(0, c.firstLabel.size()), c.firstLabel);
        }
        // Both are hidden so the next case opens the menu from its first entry again.
        active()->hideAll();
        menu->hideAll();
        Knob::pass();
    }
    open();
    press("Certifications");
    // The certifications screen lists two "?" entries and a return entry.
    EXPECT_EQ(ScreenProbe::entries(active()), (std::vector<std::string>{"?", "?", "< Return"}));
}

// The menu is up when the printer service ends and another one starts with
// two Hotcarts: the calibrations that need them come at once.
TEST_F(MaintenanceMenuTest, APrinterServiceThatStartsAgainWhileTheMenuIsUpBringsItsHotcarts)
{
    build();
    printer.deliver(DBusPrinter::PATH, "propertyChanged", "sv", "['hotend_count', dbus.Int32(1)]");
    open();
    auto const entries = [this] { return ScreenProbe::entries(menu); };
    auto const hasCalibration = [&entries] {
        std::vector<std::string> const shown = entries();
        return std::find(shown.begin(), shown.end(), "Calibration") != shown.end();
    };
    ASSERT_FALSE(hasCalibration());

    // The old service dies and a fresh PrinterDouble registers. deliverUntil pumps the bus until
    // the entry appears and prints the entries if it never does.
    printer.mock().kill();
    PrinterDouble again;
    ASSERT_TRUE(PrivateBus::deliverUntil(hasCalibration)) << testing::PrintToString(entries());
    EXPECT_EQ(active(), menu);
}

} // namespace
