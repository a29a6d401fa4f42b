/*
 * Tests the tune-print menu and the per-extruder tune menu during a USB print. The fixture serves
 * printer, bed, head and two slot properties, answers startProcedure and messageProcedure with
 * True, and returns a metadata dictionary that tests replace through metadata(). build announces
 * the hot-end count before constructing the menu, because the extruder entries depend on it.
 * press, focusButton and printerCalls drive the knob and filter the recorded printer calls. The
 * tests check entries and descriptions, the abort question, which screen each entry opens, how
 * often status lines are read, and the writes made by the extruder menu's flow, temperature,
 * material change and flow-sensor entries.
 */
#include "Menus/TunePrintMenu.h"

#include "DBus/DBusPrinterHeadSlot.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/Components/PrinterSettingScreen.h"
#include "Menus/Components/QuestionScreen.h"
#include "Menus/JobInfoScreen.h"
#include "Menus/TuneCartridgeMenu.h"
#include "Menus/TweakTemperatureScreen.h"
#include "Support/GoldenFrame.h"
#include "Support/MenuFixture.h"
#include "Support/ScreenProbe.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string slotPath(int slot)
{
    return DBusPrinterHeadSlot::PATH_PREFIX + std::to_string(slot);
}

// A print from a USB drive running at full speed and flow, on a printer on
// a cable; the printer takes every procedure and message.
class TunePrintMenuTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // The arguments are, in order, printer, bed, head and the two slots; slot 0's target is
        // 210 and slot 1's is 215, as the extruder descriptions show.
        addPrinter(
            "{'state': 'printing', 'job_state': 'printing', 'movement_speed_modifier': 100.0, "
            "'extrusion_amount_modifier': 100.0}",
            "{'target_temperature': 60.0, 'tune_offset_temperature': 0.0}", "{'cooling_fan_speed': 35.0}",
            "{'target_temperature': 210.0, 'tune_offset_temperature': 0.0, 'ignore_flow_errors_until': 0.0}",
            "{'target_temperature': 215.0, 'tune_offset_temperature': 0.0}");
        services.addMethod(DBusPrinter::PATH, "startProcedure", "sa{sv}", "b", "ret = True");
        services.addMethod(DBusPrinter::PATH, "messageProcedure", "ss", "b", "ret = True");
        // The reply is whatever self.metadata holds when called, so a later metadata() call
        // changes what the next read returns.
        services.addMethod(DBusPrinter::PATH, "getProcedureMetaData", "s", "a{sv}",
                           "ret = dbus.Dictionary(self.metadata, signature='sv')");
        metadata("{'origin': 'USB', 'jobname': 'bracket'}");
        services.addMethodReturning(DBusNetwork::PATH, "getMode", "", "s", "'CABLE'");
    }

    // The "PRINT" procedure's metadata, as a Python dictionary.
    void metadata(std::string const& dictionary)
    {
        onObject(DBusPrinter::PATH, "self.metadata = " + dictionary);
    }

    TunePrintMenu* build(std::string const& hotends = "dbus.Int32(2)")
    {
        // The count is announced before the menu exists, so the constructor sees it; the default
        // of 2 matches the two slots served.
        announce(DBusPrinter::PATH, "hotend_count", hotends);
        auto* menu = new TunePrintMenu(root());
        PrivateBus::sync();
        return menu;
    }
    // Turns to the entry with this text and presses it.
    void press(GuiScreen* menu, std::string const& entry)
    {
        // A missing entry fails this ASSERT, which only returns from this helper; the calling test
        // keeps running.
        int const index = ScreenProbe::entryIndex(menu, entry);
        ASSERT_GE(index, 0) << entry;
        select(static_cast<MultiButtonMenu*>(menu), index);
        knob.press();
    }
    // Turns until the button with this text has the focus.
    void focusButton(std::string const& text)
    {
        // Turns one step at a time, at most ten, and the ASSERT below fails if the button was not
        // reached.
        for (int step = 0; step < 10 && ScreenProbe::focused(activeScreen()) != text; ++step) {
            knob.turn(1);
        }
        ASSERT_EQ(ScreenProbe::focused(activeScreen()), text);
    }
    // The calls of one member on the printer since the last clearCalls.
    std::vector<std::string> printerCalls(std::string const& member)
    {
        std::vector<std::string> result;
        for (std::string const& call : callsOn(DBusPrinter::PATH)) {
            // rfind at position 0 only matches at the start, so this keeps calls that begin with
            // the member name and an opening bracket; 'setProperty' does not match
            // 'setPropertyX('.
            if (call.rfind(member + "(", 0) == 0) {
                result.push_back(call);
            }
        }
        return result;
    }
};

TEST_F(TunePrintMenuTest, OneExtruderEntryPerSlotThatExists)
{
    // Six fixed entries come before the extruders and two after, so a menu has eight entries plus
    // one per extruder; the cartridge-menu count below subtracts that eight.
    auto entries = [](std::vector<std::string> extruders) {
        std::vector<std::string> all{"Abort this print", "Print speed",    "Build plate temp.",
                                     "Fan speed",        "Network status", "Job status"};
        all.insert(all.end(), extruders.begin(), extruders.end());
        all.insert(all.end(), {"Frame light brightness", "< Return"});
        return all;
    };
    // The head has two slots, so three hot-ends still give two extruders, and a count of zero or a
    // non-integer gives none.
    struct Case
    {
        char const* hotends;
        std::vector<std::string> entries;
    } const cases[] = {
        {"dbus.Int32(2)", entries({"Extruder 1", "Extruder 2"})},
        {"dbus.Int32(1)", entries({"Extruder 1"})},
        // More hot-ends than the head has slots: the slots there are.
        {"dbus.Int32(3)", entries({"Extruder 1", "Extruder 2"})},
        {"dbus.Int32(0)", entries({})},
        {"'two'", entries({})},
    };
    for (auto const& c : cases) {
        TunePrintMenu* menu = build(c.hotends);
        EXPECT_EQ(texts(menu), c.entries) << c.hotends;
        EXPECT_EQ(menu->getCartridgeMenus().size(), c.entries.size() - 8) << c.hotends;
    }
    TunePrintMenu* menu = build();
    EXPECT_EQ(menu->getTitleBar()->getText().toUtf8(), "Tune print");
    // With the default two hot-ends: speed 100% from movement_speed_modifier, fan 35%, Cable from
    // getMode, 'USB Drive.' from the metadata origin, and each extruder's current temperature over
    // its target.
    EXPECT_EQ(
        descriptions(menu),
        (std::vector<std::string>{"Cancel this print", "100%", "22\u00B0C/60\u00B0C", "35%", "Cable",
                                  "USB Drive.", "22\u00B0C / 210\u00B0C", "22\u00B0C / 215\u00B0C", "", ""}));
    open(menu);
    select(menu, 1);
    Knob::pass(10);
    EXPECT_GOLDEN_FRAME("tune_print_menu");
}

TEST_F(TunePrintMenuTest, AbortAsksFirstAndAYesAbortsThePrintAndClosesTheMenu)
{
    TunePrintMenu* menu = build();
    open(menu);
    services.clearCalls();
    press(menu, "Abort this print");
    // This ASSERT ends the test if the question did not open.
    ASSERT_EQ(activeScreen(), menu->getAbortQuestion());
    focusButton("NO");
    // Pressing NO returns to the menu and sends no message to the printer.
    knob.press();
    EXPECT_EQ(activeScreen(), menu);
    EXPECT_EQ(printerCalls("messageProcedure"), std::vector<std::string>{});

    // The Abort entry is still selected, so this press opens the question again.
    knob.press();
    focusButton("YES");
    knob.press();
    // YES sends one ABORT message to the PRINT procedure and hides both the menu and the question.
    EXPECT_EQ(printerCalls("messageProcedure"),
              std::vector<std::string>{"messageProcedure('PRINT', 'ABORT')"});
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(menu->getAbortQuestion()->isVisible());
}

TEST_F(TunePrintMenuTest, EachEntryOpensItsScreenAndAnEmptySlotsExtruderNothing)
{
    // Slot 1 is marked empty before the menu is built, so its entry, Extruder 2, keeps the menu on
    // screen.
    announce(slotPath(1), "is_present", "dbus.Int32(0)");
    TunePrintMenu* menu = build();
    // Print speed opens a setting screen the menu does not expose, so that case is checked by
    // type.
    struct Case
    {
        char const* entry;
        GuiScreen* opens; // null: the menu stays
    } const cases[] = {
        {"Print speed", nullptr},
        {"Build plate temp.", menu->getBedTemperatureScreen()},
        {"Job status", menu->getJobInfoScreen()},
        {"Extruder 1", menu->getCartridgeMenus().at(0)},
        {"Extruder 2", menu},
    };
    for (auto const& c : cases) {
        open(menu);
        services.clearCalls();
        press(menu, c.entry);
        Knob::pass();
        if (c.opens != nullptr) {
            EXPECT_EQ(activeScreen(), c.opens) << c.entry;
        } else {
            EXPECT_NE(dynamic_cast<PrinterSettingScreen*>(activeScreen()), nullptr) << c.entry;
        }
        // For the empty slot the menu stays and no procedure starts.
        if (c.opens == menu) {
            EXPECT_EQ(printerCalls("startProcedure"), std::vector<std::string>{}) << c.entry;
        }
        // Both screens are hidden, so the next case begins from a closed menu.
        activeScreen()->hideAll();
        menu->hideAll();
        Knob::pass();
    }

    // The speed screen sets the printer's speed.
    open(menu);
    press(menu, "Print speed");
    Knob::pass();
    services.clearCalls();
    // Twenty steps down from 100% give one write of 80.0 to movement_speed_modifier.
    knob.turn(-20);
    EXPECT_EQ(printerCalls("setProperty"),
              std::vector<std::string>{"setProperty('movement_speed_modifier', <80.0>)"});
}

TEST_F(TunePrintMenuTest, StatusLinesThatAskAServiceAskAtMostTwiceASecond)
{
    TunePrintMenu* menu = build();
    open(menu);
    for (char const* entry : {"Network status", "Job status"}) {
        select(menu, ScreenProbe::entryIndex(menu, entry));
        // Reads caused by selecting the entry happen before the calls are cleared and are not
        // counted.
        time.advance(1000);
        Knob::pass();
        services.clearCalls();
        // Two seconds of frames.
        for (int frame = 0; frame < 80; ++frame) {
            // Eighty frames of 25 ms make 2000 ms; at most two reads a second allows up to four
            // calls.
            time.advance(25);
            Knob::pass();
        }
        // At least one read shows the line is refreshed while shown, not read only once.
        EXPECT_LE(calls().size(), 4U) << entry;
        EXPECT_GE(calls().size(), 1U) << entry << " is read again while shown";
    }
}

// One extruder's tune menu on a printer with flow sensors.
class TuneCartridgeMenuTest : public TunePrintMenuTest
{
protected:
    TuneCartridgeMenu* buildCartridge(int slot)
    {
        // Built directly with a slot index, not through the tune-print menu; the title shows the
        // index plus one, so slot 1 is Extruder 2.
        auto* menu = new TuneCartridgeMenu(root(), slot);
        PrivateBus::sync();
        return menu;
    }
};

TEST_F(TuneCartridgeMenuTest, FlowSensorEntriesOnlyOnPrintersWithFlowSensors)
{
    TuneCartridgeMenu* withSensors = buildCartridge(1);
    EXPECT_EQ(withSensors->getTitleBar()->getText().toUtf8(), "Extruder 2");
    EXPECT_EQ(texts(withSensors),
              (std::vector<std::string>{"Material flow", "Change material", "Set temperature",
                                        "[x] Flow sensor", "Ignore flow sensor", "< Return"}));
    EXPECT_EQ(descriptions(withSensors),
              (std::vector<std::string>{"100%", "Pause print and change material", "22\u00B0C / 215\u00B0C",
                                        "Enabled", "For 5 minutes", ""}));
    // With the feature flag at 0, menus built afterwards lose the three flow-sensor entries.
    announce(DBusPrinter::PATH, "feature_filament_flow_sensor", "dbus.Int32(0)");
    EXPECT_EQ(texts(buildCartridge(0)),
              (std::vector<std::string>{"Material flow", "Change material", "Set temperature", "< Return"}));
}

TEST_F(TuneCartridgeMenuTest, ChangeMaterialStartsTheChangeWithTheSlotAndTheFilesMaterial)
{
    // Only gcode_material_type_<slot> with a text value becomes expected_material. Another slot's
    // key, a non-text value or empty metadata leave just hotend_nr, which is passed as text.
    struct Case
    {
        char const* what;
        char const* metadata;
        int slot;
        char const* start;
    } const cases[] = {
        {"the file names this slot's material",
         "{'gcode_material_type_1': 'PLA', 'gcode_material_type_0': 'ABS'}", 1,
         "startProcedure('CHANGE_MATERIAL_WIZARD', {'expected_material': <'PLA'>, 'hotend_nr': "
         "<'1'>})"},
        {"another slot's only", "{'gcode_material_type_0': 'ABS'}", 1,
         "startProcedure('CHANGE_MATERIAL_WIZARD', {'hotend_nr': <'1'>})"},
        {"not a text", "{'gcode_material_type_0': dbus.Int32(3)}", 0,
         "startProcedure('CHANGE_MATERIAL_WIZARD', {'hotend_nr': <'0'>})"},
        {"no metadata", "{}", 0, "startProcedure('CHANGE_MATERIAL_WIZARD', {'hotend_nr': <'0'>})"},
    };
    for (auto const& c : cases) {
        // The metadata is replaced before each menu is built.
        metadata(c.metadata);
        time.advance(1000);
        TuneCartridgeMenu* menu = buildCartridge(c.slot);
        open(menu);
        services.clearCalls();
        press(menu, "Change material");
        EXPECT_EQ(printerCalls("startProcedure"), std::vector<std::string>{c.start}) << c.what;
        close(menu);
    }
}

TEST_F(TuneCartridgeMenuTest, ChangeMaterialTellsWhenItCanRun)
{
    struct Case
    {
        char const* jobState;
        char const* present;
        char const* description;
    } const cases[] = {
        {"'printing'", "dbus.Int32(1)", "Pause print and change material"},
        {"'paused'", "dbus.Int32(1)", "Change the material"},
        {"'pausing'", "dbus.Int32(1)", "Change material is not available during this print phase."},
        {"'resuming'", "dbus.Int32(1)", "Change material is not available during this print phase."},
        {"'printing'", "dbus.Int32(0)", "Empty slot"},
    };
    TuneCartridgeMenu* menu = buildCartridge(0);
    // One menu serves every case, so the description follows the announced job state and slot
    // presence without a rebuild. An empty slot reports itself even while printing, and pausing or
    // resuming makes the change unavailable.
    for (auto const& c : cases) {
        announce(DBusPrinter::PATH, "job_state", c.jobState);
        announce(slotPath(0), "is_present", c.present);
        EXPECT_EQ(descriptions(menu).at(1), c.description) << c.jobState << " " << c.present;
    }
}

TEST_F(TuneCartridgeMenuTest, IgnoreFlowSensorIgnoresFlowFaultsForFiveMinutesFromTheLastPress)
{
    TuneCartridgeMenu* menu = buildCartridge(0);
    open(menu);
    select(menu, ScreenProbe::entryIndex(menu, "Ignore flow sensor"));
    EXPECT_EQ(shownDescription(menu), "For 5 minutes");
    // Formats the expected write with one decimal, matching how the recorded call shows the
    // double.
    auto until = [](double seconds) {
        char number[32];
        std::snprintf(number, sizeof number, "%.1f", seconds);
        return "setProperty('ignore_flow_errors_until', <" + std::string(number) + ">)";
    };
    // The deadline counts from the clock's epoch seconds at the first press.
    double const pressed = TestClock::epochSeconds();
    // Remaining time is shown in whole seconds, cut down: 100.5 s after the press, 199.5 s remain
    // and 199s is shown. A second press writes a new deadline 300 s from the current time, pressed
    // + 100.5 + 300. Once that deadline passes, the line returns to For 5 minutes.
    struct Step
    {
        char const* what;
        std::function<void()> action;
        std::vector<std::string> writes;
        char const* description;
    } const steps[] = {
        {"pressed", [this] { knob.press(); }, {until(pressed + 300)}, "Suppressed for 300s"},
        {"a hundred seconds later", [this] { time.advance(100000); }, {}, "Suppressed for 200s"},
        {"half a second more: whole seconds", [this] { time.advance(500); }, {}, "Suppressed for 199s"},
        {"pressed again: five minutes from now",
         [this] { knob.press(); },
         {until(pressed + 100.5 + 300)},
         "Suppressed for 300s"},
        {"over", [this] { time.advance(300000); }, {}, "For 5 minutes"},
    };
    for (auto const& step : steps) {
        services.clearCalls();
        step.action();
        // The slot announces the new time; the line is read again within half a second.
        PrivateBus::sync();
        Knob::pass();
        // The deadline is written to the slot's own object, not to the printer.
        EXPECT_EQ(callsOn(slotPath(0)), step.writes) << step.what;
        EXPECT_EQ(shownDescription(menu), step.description) << step.what;
    }
}

TEST_F(TuneCartridgeMenuTest, EveryExtrudersFlowSetsThePrintersFlowAndTheTemperatureItsSlotsOffset)
{
    // Flow is one printer-wide property: slot 0's turn leaves it at 101, so slot 1's turn writes
    // 102.
    for (int slot : {0, 1}) {
        TuneCartridgeMenu* menu = buildCartridge(slot);
        open(menu);
        press(menu, "Material flow");
        Knob::pass();
        services.clearCalls();
        knob.turn(1);
        EXPECT_EQ(printerCalls("setProperty"),
                  std::vector<std::string>{"setProperty('extrusion_amount_modifier', <" +
                                           std::to_string(101 + slot) + ".0>)"})
            << slot;
        // Closing the flow screen returns to the extruder menu; the sync settles the bus before
        // the next press.
        close(activeScreen());
        PrivateBus::sync();

        press(menu, "Set temperature");
        Knob::pass();
        EXPECT_EQ(activeScreen(), menu->getTemperatureScreen());
        services.clearCalls();
        // Four steps down from an offset of 0 write -4.0 to this slot's own path.
        knob.turn(-4);
        EXPECT_EQ(callsOn(slotPath(slot)),
                  std::vector<std::string>{"setProperty('tune_offset_temperature', <-4.0>)"});
        close(activeScreen());
        close(menu);
    }
}

} // namespace
