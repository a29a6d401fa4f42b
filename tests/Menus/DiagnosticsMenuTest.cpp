/*
 * Checks the diagnostics menu against a printer double reached over a private bus. It covers which
 * entries the menu lists for the printer's features, how the developer-mode box asks before
 * switching on, how test entries react when the printer refuses to start, and how the NFC screens
 * poll the reader. The fixture builds the menu once per test. Each case then opens it, drives it
 * with the knob and closes every screen above it, so the cases in one loop start alike. Recorded
 * calls are cleared just before the action under test, so each expectation sees only that action's
 * calls.
 */
#include "Menus/DiagnosticsMenu.h"

#include "DBus/DBusNfc.h"
#include "DBus/DBusPrinter.h"
#include "DBus/DBusSystem.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiListEntryCheckbox.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Menus/Components/InfoScreen.h"
#include "Menus/Components/QuestionScreen.h"
#include "Menus/MotionXySkipsTestScreen.h"
#include "Support/Knob.h"
#include "Support/PrinterDouble.h"
#include "Support/PrivateBus.h"
#include "Support/ScreenProbe.h"
#include "Support/TestClock.h"
#include "Support/WidgetScreen.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Object paths under which the printer double keeps properties and records calls; they pick the
// service a property or call belongs to.
constexpr char const* PRINTER = DBusPrinter::PATH;
constexpr char const* SYSTEM = DBusSystem::PATH;

class DiagnosticsMenuTest : public ::testing::Test
{
protected:
    void SetUp() override { WidgetScreen::prepareFontsAndPictures(); }

    // Creates the menu under the window's initial screen and lets the private bus settle before
    // the test sets or delivers anything else.
    void build()
    {
        menu = new DiagnosticsMenu(GuiWindow::getInstance()->getInitialScreen());
        PrivateBus::sync();
    }
    // One pass after show() draws a frame, so the screen is active before the knob is used.
    void open(GuiScreen* screen)
    {
        screen->show();
        Knob::pass();
    }
    // Selects the entry with this text in the menu just opened, and presses it.
    void press(GuiScreen* screen, std::string const& entry)
    {
        // A missing entry gives -1, which fails the assertion below with the entry text. Being an
        // ASSERT in a helper, it leaves only this helper and the test goes on.
        int const index = ScreenProbe::entryIndex(screen, entry);
        ASSERT_GE(index, 0) << entry;
        // Each entry takes FOCUS_POSITIONS_PER_ENTRY knob steps, so the entry at index 3 is
        // reached by turning three times that many. This counts from the first entry, so it holds
        // only on a freshly opened screen.
        knob.turn(index * GuiListbox::FOCUS_POSITIONS_PER_ENTRY);
        knob.press();
    }
    GuiScreen* active() const { return GuiWindow::getInstance()->getActiveScreen(); }
    // Turns until the button with this text has the focus (past a long text).
    void focusButton(std::string const& text)
    {
        // Bounded to 100 turns, so a button that never comes fails the assertion below instead of
        // looping forever.
        for (int step = 0; step < 100 && ScreenProbe::focused(active()) != text; ++step) {
            knob.turn(1);
        }
        ASSERT_EQ(ScreenProbe::focused(active()), text);
    }
    void close()
    {
        // Hides each screen stacked above the menu, one per frame, until the menu is active again.
        // The null check stops the loop when no screen is active.
        for (GuiScreen* screen = active(); screen != nullptr && screen != menu; screen = active()) {
            screen->hideAll();
            Knob::pass();
        }
        menu->hideAll();
        Knob::pass();
    }

    TestClock clock;
    PrivateBus bus;
    PrinterDouble printer;
    Knob knob;
    // Set by build(); null until then, so every use of the menu needs build() first.
    DiagnosticsMenu* menu = nullptr;
};

TEST_F(DiagnosticsMenuTest, TheEntriesFollowThePrintersFeatures)
{
    struct Case
    {
        char const* name;
        int flowSensor;
        int hotends;
        std::vector<std::string> entries;
    } const cases[] = {
        {"flow sensor and two Hotcarts",
         1,
         2,
         {"Extrusion test", "Switching test", "Heater sensor test", "NFC spool holder test",
          "NFC reader test", "Limit switches", "XY Motion stresstest", "Dump logs to USB",
          "[ ] Developer mode", "< Return"}},
        {"neither",
         0,
         1,
         {"Heater sensor test", "NFC spool holder test", "NFC reader test", "Limit switches",
          "XY Motion stresstest", "Dump logs to USB", "[ ] Developer mode", "< Return"}},
    };
    build();
    for (auto const& c : cases) {
        // Properties arrive as propertyChanged signals whose payload is written in the double's
        // Python-like notation, a name and a dbus.Int32 value.
        printer.deliver(PRINTER, "propertyChanged", "sv",
                        "['feature_filament_flow_sensor', dbus.Int32(" + std::to_string(c.flowSensor) + ")]");
        printer.deliver(PRINTER, "propertyChanged", "sv",
                        "['hotend_count', dbus.Int32(" + std::to_string(c.hotends) + ")]");
        open(menu);
        // The switching and extrusion entries appear only in the first case, with a flow sensor
        // and two hotends.
        EXPECT_EQ(ScreenProbe::entries(menu), c.entries) << c.name;
        close();
    }
    // Opened again with the second case's properties still in effect, where index 4 is the XY
    // Motion stresstest entry.
    open(menu);
    EXPECT_EQ(ScreenProbe::descriptions(menu).at(4), "High accelerations");
}

TEST_F(DiagnosticsMenuTest, DeveloperModeGoesOnOnlyAfterAYesAndOffAtOnce)
{
    // The service reports developer mode off before the menu is built, so the box starts
    // unchecked.
    printer.set(SYSTEM, "developer", "False");
    build();
    open(menu);
    printer.clearCalls();
    press(menu, "[ ] Developer mode");
    QuestionScreen* question = menu->getDeveloperModeQuestion();
    ASSERT_EQ(active(), question);
    focusButton("NO");
    knob.press();
    EXPECT_EQ(active(), menu);
    EXPECT_FALSE(menu->getDeveloperModeEntry()->getValue()) << "no leaves the box unchecked";
    EXPECT_TRUE(printer.calls(SYSTEM, "setDeveloperMode").empty()) << "and sends nothing";

    // The focus is still on the developer entry after the question closes, so this press asks
    // again.
    knob.press();
    focusButton("YES");
    knob.press();
    EXPECT_EQ(printer.calls(SYSTEM, "setDeveloperMode"), std::vector<std::string>{"setDeveloperMode(true)"});
    EXPECT_TRUE(menu->getDeveloperModeEntry()->getValue());

    printer.clearCalls();
    // The box is now checked, so pressing it switches off at once: no question, the menu stays
    // active and false is sent.
    knob.press();
    EXPECT_EQ(active(), menu);
    EXPECT_EQ(printer.calls(SYSTEM, "setDeveloperMode"), std::vector<std::string>{"setDeveloperMode(false)"});

    // The box shows the service's mode when the menu is opened.
    printer.set(SYSTEM, "developer", "True");
    // Closing and reopening makes the menu read the mode set just above.
    close();
    open(menu);
    EXPECT_TRUE(menu->getDeveloperModeEntry()->getValue());
}

TEST_F(DiagnosticsMenuTest, ATestShowsOnlyWhenThePrinterAcceptsItsStart)
{
    build();
    struct Case
    {
        char const* entry;
        std::string procedure;
    } const cases[] = {
        {"XY Motion stresstest", "startProcedure('TEST_XY_MOTION_SKIPS', @a{sv} {})"},
        {"Limit switches", "startProcedure('GET_ENDSTOP_STATES', @a{sv} {})"},
    };
    for (auto const& c : cases) {
        // With start_answer False the double refuses startProcedure, and the menu must show its
        // refused screen after sending exactly one start.
        printer.set(PRINTER, "start_answer", "False");
        open(menu);
        printer.clearCalls();
        press(menu, c.entry);
        EXPECT_EQ(printer.calls(PRINTER, "startProcedure"), std::vector<std::string>{c.procedure}) << c.entry;
        EXPECT_EQ(active(), menu->getRefusedScreen()) << c.entry;
        EXPECT_EQ(ScreenProbe::labels(active()),
                  std::vector<std::string>{"The printer cannot run this test now."});
        // Leaving the refused screen puts the focus back on the same entry, so the press below
        // retries that test.
        knob.press();
        EXPECT_EQ(active(), menu) << c.entry;

        printer.set(PRINTER, "start_answer", "True");
        knob.press();
        // An accepted start leaves both the menu and the refused screen, so some other screen is
        // active.
        EXPECT_NE(active(), menu) << c.entry;
        EXPECT_NE(active(), menu->getRefusedScreen()) << c.entry;
        close();
    }
}

TEST_F(DiagnosticsMenuTest, TheSwitchingAndExtrusionEntriesStartTheirProcedures)
{
    build();
    struct Case
    {
        char const* menuEntry;
        char const* entry;
        std::string procedure;
    } const cases[] = {
        {"Switching test", "Hotcart 2 up", "startProcedure('TEST_SWITCH_UP', @a{sv} {})"},
        {"Switching test", "Hotcart 2 down", "startProcedure('TEST_SWITCH_DOWN', @a{sv} {})"},
        {"Switching test", "Switching test", "startProcedure('TEST_SWITCH_UP_AND_DOWN', @a{sv} {})"},
        {"Extrusion test", "Extruder 1", "startProcedure('TEST_EXTRUSION', {'hotend_nr': <'0'>})"},
        {"Extrusion test", "Extruder 2", "startProcedure('TEST_EXTRUSION', {'hotend_nr': <'1'>})"},
    };
    for (auto const& c : cases) {
        open(menu);
        // The submenu is kept because press() searches the entries of the screen it is given.
        press(menu, c.menuEntry);
        GuiScreen* submenu = active();
        printer.clearCalls();
        // Extrusion numbers hotends from zero: "Extruder 1" sends hotend_nr '0' and "Extruder 2"
        // sends '1'.
        press(submenu, c.entry);
        EXPECT_EQ(printer.calls(PRINTER, "startProcedure"), std::vector<std::string>{c.procedure}) << c.entry;
        close();
    }
    open(menu);
    press(menu, "Switching test");
    EXPECT_EQ(ScreenProbe::descriptions(active()).at(2), "30s. switching");
}

TEST_F(DiagnosticsMenuTest, TheNfcTestsAskTheReaderOnceASecond)
{
    printer.set(DBusNfc::PATH, "tags", "{'04A1': 'guid-1', '04B2': 'guid-2'}");
    // Both hotcart indices 0 and 1 link to tag 04B2. The reader test therefore lists "Hotcart 1
    // Hotcart 2" under that tag, numbered from one.
    printer.set(DBusNfc::PATH, "linked", "{0: '04B2', 1: '04B2'}");
    build();
    struct Case
    {
        char const* entry;
        std::string withHardware;
    } const cases[] = {
        {"NFC spool holder test", "NFC Hardware detected"},
        {"NFC reader test", "ID: 04A1\nguid-1\n\nID: 04B2\nguid-2\nHotcart 1 Hotcart 2"},
    };
    for (auto const& c : cases) {
        printer.set(DBusNfc::PATH, "hardware", "True");
        open(menu);
        press(menu, c.entry);
        EXPECT_EQ(ScreenProbe::labels(active()), std::vector<std::string>{c.withHardware}) << c.entry;
        printer.clearCalls();
        printer.set(DBusNfc::PATH, "hardware", "False");
        // After the hardware is turned off, 40 frames with the clock standing still make no NFC
        // calls, so the screen does not ask every frame.
        Knob::pass(40);
        EXPECT_TRUE(printer.calls(DBusNfc::PATH).empty()) << c.entry;
        // One second later a single frame asks again and shows that the hardware is gone.
        clock.advance(1000);
        Knob::pass();
        EXPECT_EQ(ScreenProbe::labels(active()), std::vector<std::string>{"NFC Hardware not found."})
            << c.entry;
        knob.press();
        EXPECT_EQ(active(), menu) << c.entry;
        close();
    }
    printer.set(DBusNfc::PATH, "hardware", "True");
    // A reader with no tags shows its own message instead of an empty list.
    printer.set(DBusNfc::PATH, "tags", "{}");
    open(menu);
    press(menu, "NFC reader test");
    EXPECT_EQ(ScreenProbe::labels(active()), std::vector<std::string>{"No tags detected."});
}

} // namespace
