/*
 * Tests the print-head menu on a MenuFixture printer. The checks cover which entries exist for
 * given hot-end and flow-sensor counts, and that counts announced after building show once the
 * menu opens. They also cover the flow-sensor checkboxes writing to their head slot, and the Home
 * and Fan speed entries. SetUp's printer reports a cooling fan speed of 35, which shows as 35%,
 * and startProcedure calls on it return true. Its two slots report flow errors on and off, shown
 * as [x] and [ ]. build announces the counts before constructing the menu, so the constructor sees
 * them.
 */
#include "Menus/PrintheadMenu.h"

#include "DBus/DBusPrinterHeadSlot.h"
#include "Gui/Widgets/GuiListEntryCheckbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/FanSpeedScreen.h"
#include "Support/MenuFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// This is the bus path of a head slot, counted from 0. The second flow-sensor box belongs to slot
// 1.
std::string slotPath(int slot)
{
    return DBusPrinterHeadSlot::PATH_PREFIX + std::to_string(slot);
}

class PrintheadMenuTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        addPrinter("{}", "{}", "{'cooling_fan_speed': 35.0}", "{'enable_flow_errors': dbus.Int32(1)}",
                   "{'enable_flow_errors': dbus.Int32(0)}");
        services.addMethod(DBusPrinter::PATH, "startProcedure", "sa{sv}", "b", "ret = True");
    }

    // A menu built while the printer reports these hot-ends and flow sensors.
    PrintheadMenu* build(std::string const& hotends, std::string const& flowSensors)
    {
        announce(DBusPrinter::PATH, "hotend_count", hotends);
        announce(DBusPrinter::PATH, "feature_filament_flow_sensor", flowSensors);
        auto* menu = new PrintheadMenu(root());
        // Syncing lets pending bus traffic arrive before the test reads the menu's entries.
        PrivateBus::sync();
        return menu;
    }
};

TEST_F(PrintheadMenuTest, OneFlowSensorBoxPerSlotThatExistsOnPrintersWithFlowSensors)
{
    std::vector<std::string> const two{"Fan speed", "Home", "[x] Flow sensor 1", "[ ] Flow sensor 2",
                                       "< Return"};
    std::vector<std::string> const none{"Fan speed", "Home", "< Return"};
    // Expected entries per case: one box per slot, up to the head's two slots, so three hot-ends
    // still give two boxes. Zero, negative or non-integer hot-end counts give no box. A
    // flow-sensor feature of 0 gives no box, while any other integer, 7 included, counts as
    // present.
    struct Case
    {
        char const* hotends;
        char const* flowSensors;
        std::vector<std::string> entries;
    } const cases[] = {
        {"dbus.Int32(2)", "dbus.Int32(1)", two},
        {"dbus.Int32(1)", "dbus.Int32(1)", {"Fan speed", "Home", "[x] Flow sensor 1", "< Return"}},
        {"dbus.Int32(0)", "dbus.Int32(1)", none},
        // More hot-ends than the head has slots: the slots there are.
        {"dbus.Int32(3)", "dbus.Int32(1)", two},
        {"dbus.Int32(-1)", "dbus.Int32(1)", none},
        {"'two'", "dbus.Int32(1)", none},
        {"dbus.Int32(2)", "dbus.Int32(0)", none},
        {"dbus.Int32(2)", "dbus.Int32(7)", two},
    };
    for (auto const& c : cases) {
        PrintheadMenu* menu = build(c.hotends, c.flowSensors);
        EXPECT_EQ(menu->getTitleBar()->getText().toUtf8(), "Print head");
        EXPECT_EQ(texts(menu), c.entries) << c.hotends << " " << c.flowSensors;
    }
    // Fan speed shows its percentage, the boxes show Enabled or Disabled, and Home and Return have
    // no description.
    PrintheadMenu* menu = build("dbus.Int32(2)", "dbus.Int32(1)");
    EXPECT_EQ(descriptions(menu), (std::vector<std::string>{"35%", "", "Enabled", "Disabled", ""}));
}

TEST_F(PrintheadMenuTest, SlotsReportedAfterTheMenuWasBuiltShowWhenItOpens)
{
    PrintheadMenu* menu = build("dbus.Int32(0)", "dbus.Int32(0)");
    EXPECT_EQ(texts(menu), (std::vector<std::string>{"Fan speed", "Home", "< Return"}));
    // These counts arrive after the menu was built, and the boxes appear only when opening
    // rebuilds the list.
    announce(DBusPrinter::PATH, "hotend_count", "dbus.Int32(2)");
    announce(DBusPrinter::PATH, "feature_filament_flow_sensor", "dbus.Int32(1)");
    open(menu);
    EXPECT_EQ(texts(menu), (std::vector<std::string>{"Fan speed", "Home", "[x] Flow sensor 1",
                                                     "[ ] Flow sensor 2", "< Return"}));
}

TEST_F(PrintheadMenuTest, AFlowSensorBoxSwitchesItsSlotsFlowErrorsAndARefusalPutsItBack)
{
    PrintheadMenu* menu = build("dbus.Int32(2)", "dbus.Int32(1)");
    open(menu);
    // Index 3 is the second box: Fan speed, Home, box 1, box 2.
    select(menu, 3);
    services.clearCalls();
    knob.press();
    // The press writes 1 to slot 1, and the box is checked at once, before the slot confirms the
    // change.
    EXPECT_EQ(callsOn(slotPath(1)), std::vector<std::string>{"setProperty('enable_flow_errors', <1>)"});
    EXPECT_EQ(texts(menu)[3], "[x] Flow sensor 2");
    // Only after the slot reports 1, plus 500 ms and a frame, does the description read Enabled.
    ASSERT_TRUE(PrivateBus::deliverUntil(
        [] { return DBusPrinterHeadSlot::getInstance(1)->getProperty("enable_flow_errors").getInt() == 1; }));
    time.advance(500);
    Knob::pass();
    EXPECT_EQ(shownDescription(menu), "Enabled");

    // The next press would uncheck the box, but the slot refuses the write, so the box goes back
    // to the slot's value.
    answerWrites(slotPath(1), Writes::REFUSED);
    knob.press();
    EXPECT_EQ(texts(menu)[3], "[x] Flow sensor 2") << "refused: as the slot has it";

    // A change made elsewhere shows at once.
    announce(slotPath(0), "enable_flow_errors", "dbus.Int32(0)");
    EXPECT_EQ(texts(menu)[2], "[ ] Flow sensor 1");
}

TEST_F(PrintheadMenuTest, HomeHomesTheHeadAndFanSpeedOpensItsScreen)
{
    PrintheadMenu* menu = build("dbus.Int32(2)", "dbus.Int32(1)");
    open(menu);
    select(menu, 1);
    services.clearCalls();
    knob.press();
    // Home starts HOME_HEAD with an empty option map.
    EXPECT_EQ(callsOn(DBusPrinter::PATH), std::vector<std::string>{"startProcedure('HOME_HEAD', @a{sv} {})"});
    select(menu, 0);
    knob.press();
    // A frame must pass before the fan speed screen is the active one.
    Knob::pass();
    EXPECT_EQ(activeScreen(), menu->getFanSpeedScreen());
}

} // namespace
