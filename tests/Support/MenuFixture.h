#pragma once

#include "DBus/DBusBeep.h"
#include "DBus/DBusLed.h"
#include "DBus/DBusMaterial.h"
#include "DBus/DBusNetwork.h"
#include "DBus/DBusNfc.h"
#include "DBus/DBusPrinter.h"
#include "DBus/DBusSystem.h"
#include "Support/Knob.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"
#include "Support/TestClock.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

class GuiListEntry;
class GuiScreen;
class MultiButtonMenu;

// What tests of menus share: the real fonts and pictures, a private bus on
// which one double plays the printer's services (each test adds the methods
// and properties it needs), a test clock and the knob. Menus are built
// below the window's root and opened with open(), as their parent opens
// them; the knob then turns and presses as a person's would.
class MenuFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    // The printer's objects with their properties, as Python dictionaries
    // merged over the defaults: two slots with cartridges and material, a
    // glass and an aluminium build plate, flow sensors, everything cold.
    void addPrinter(std::string const& printer = "{}", std::string const& bed = "{}",
                    std::string const& head = "{}", std::string const& slot0 = "{}",
                    std::string const& slot1 = "{}");
    // Runs a Python statement on the object at path of the double, as self.
    void onObject(std::string const& path, std::string const& statement);
    // Changes a property of one of the printer's objects the way the service
    // does, stored and announced; returns once the program has the new value.
    void announce(std::string const& path, std::string const& name, std::string const& pythonValue);
    // How the object's setProperty answers from now on.
    enum class Writes
    {
        ACCEPTED,    // stored, announced and accepted
        UNANNOUNCED, // accepted, but announced only by a later announce()
        REFUSED,     // answered with false
    };
    void answerWrites(std::string const& path, Writes writes);

    // The root screen, parent of the menus that tests build.
    static GuiScreen* root();
    // Shows the screen and runs a pass, so that the knob reaches it.
    void open(GuiScreen* screen);
    // Hides the screen and runs a pass, so that the window sees it go.
    void close(GuiScreen* screen);
    // Turns the knob to the menu's entry at index (from the one selected).
    void select(MultiButtonMenu* menu, int index);
    // The menu's entry at index.
    static GuiListEntry* entry(MultiButtonMenu* menu, int index);

    // The left texts of the menu's entries ("[x] " or "[ ] " before a check box's).
    static std::vector<std::string> texts(MultiButtonMenu* menu);
    // Every entry's description, asked for now.
    static std::vector<std::string> descriptions(MultiButtonMenu* menu);
    // The description the menu shows for its selected entry.
    static std::string shownDescription(MultiButtonMenu* menu);
    static GuiScreen* activeScreen();

    // The calls that reached the double since the last clearCalls, without
    // the beeps of the knob: "/path member(arguments)".
    std::vector<std::string> calls();
    // The calls on one object, as "member(arguments)".
    std::vector<std::string> callsOn(std::string const& path);

    TestClock time;
    PrivateBus bus;
    MockService services{std::vector<std::string>{
        DBusPrinter::SERVICE, DBusSystem::SERVICE, DBusNetwork::SERVICE, DBusLed::SERVICE,
        DBusMaterial::SERVICE, DBusNfc::SERVICE, DBusBeep::SERVICE}};
    Knob knob;

private:
    int m_announcements = 0;
};
