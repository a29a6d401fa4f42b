/*
 * Tests the build plate menu against mocked printer services on a private bus. The tests cover
 * which entries the menu lists for the reported plate types, its type submenu, and the procedures
 * and property writes its entries send. Each test announces the bed's type list and current type,
 * builds the menu, then opens it and selects an entry. It presses the knob and lets it pass, then
 * checks the calls recorded on a service path or the active screen.
 */
#include "Menus/BuildplateMenu.h"

#include "DBus/DBusPrinterBed.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/BedTemperatureScreen.h"
#include "Menus/BedTypeMenu.h"
#include "Support/MenuFixture.h"
#include "Wizards/ChooseBedLevelCorrectionModeWizard.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class BuildplateMenuTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        // The bed's properties given here, at 24°C with a target of 0°C, appear as the '24°C/0°C'
        // descriptions. startProcedure answers True, so the entries that start procedures see
        // success.
        MenuFixture::SetUp();
        addPrinter("{}", "{'current_temperature': 24.0, 'target_temperature': 0.0}");
        services.addMethod(DBusPrinter::PATH, "startProcedure", "sa{sv}", "b", "ret = True");
    }

    // A menu built while the build plate reports these types.
    BuildplateMenu* build(std::string const& types, std::string const& type = "'glass'")
    {
        // The announcements come before construction, so the menu is built with these types.
        announce(DBusPrinterBed::PATH, "buildplate_types", types);
        announce(DBusPrinterBed::PATH, "buildplate_type", type);
        auto* menu = new BuildplateMenu(root());
        PrivateBus::sync();
        return menu;
    }
};

// 'Select type' sits between 'Leveling frequency' and 'Lower' only when more than one usable type
// is reported. The cases below show which lists qualify.
std::vector<std::string> const WITHOUT_TYPES{"Manual leveling", "Active leveling", "Leveling frequency",
                                             "Lower",           "Raise",           "Set temperature",
                                             "< Return"};
std::vector<std::string> const WITH_TYPES{"Manual leveling", "Active leveling", "Leveling frequency",
                                          "Select type",     "Lower",           "Raise",
                                          "Set temperature", "< Return"};
// The levelling entries: the plate's temperatures, then twice the frequency
// in force, which this printer does not report.
std::vector<std::string> const LEVELLING{"24\u00B0C/0\u00B0C", "", ""};

// first is taken by value, so LEVELLING and the other constants stay unchanged when a description
// list is spelled as LEVELLING + {...}.
std::vector<std::string> operator+(std::vector<std::string> first, std::vector<std::string> const& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST_F(BuildplateMenuTest, TheTypeEntryIsOfferedForMoreThanOneTypeOfPlate)
{
    // A case with empty descriptions skips that check. The type menu lists each non-empty name,
    // capitalized, and then '< Return'. A single plate still gets a type menu but no entry leading
    // to it. A current type missing from the list is shown capitalized as it stands, so
    // 'pei_sheet' becomes 'Pei_sheet'.
    struct Case
    {
        char const* types;
        char const* type;
        std::vector<std::string> entries;
        std::vector<std::string> descriptions;
        std::vector<std::string> typeEntries;
    } const cases[] = {
        {"dbus.Array(['glass', 'aluminum', 'steel'], signature='s')",
         "'aluminum'",
         WITH_TYPES,
         LEVELLING + std::vector<std::string>{"Current type: Aluminum", "24\u00B0C/0\u00B0C",
                                              "24\u00B0C/0\u00B0C", "24\u00B0C/0\u00B0C", ""},
         {"Glass", "Aluminum", "Steel", "< Return"}},
        {"dbus.Array(['glass'], signature='s')",
         "'glass'",
         WITHOUT_TYPES,
         LEVELLING +
             std::vector<std::string>{"24\u00B0C/0\u00B0C", "24\u00B0C/0\u00B0C", "24\u00B0C/0\u00B0C", ""},
         {"Glass", "< Return"}},
        {"dbus.Array([], signature='s')", "''", WITHOUT_TYPES, {}, {"< Return"}},
        // Not a list, or empty names: nothing to choose from.
        {"'glass'", "'glass'", WITHOUT_TYPES, {}, {"< Return"}},
        {"dbus.Array(['', 'glass', ''], signature='s')", "'glass'", WITHOUT_TYPES, {}, {"Glass", "< Return"}},
        // A type the printer does not name in its list still reads well.
        {"dbus.Array(['glass', 'aluminum'], signature='s')",
         "'pei_sheet'",
         WITH_TYPES,
         LEVELLING + std::vector<std::string>{"Current type: Pei_sheet", "24\u00B0C/0\u00B0C",
                                              "24\u00B0C/0\u00B0C", "24\u00B0C/0\u00B0C", ""},
         {"Glass", "Aluminum", "< Return"}},
    };
    for (auto const& c : cases) {
        BuildplateMenu* menu = build(c.types, c.type);
        EXPECT_EQ(menu->getTitleBar()->getText().toUtf8(), "Build plate");
        EXPECT_EQ(texts(menu), c.entries) << c.types;
        if (!c.descriptions.empty()) {
            EXPECT_EQ(descriptions(menu), c.descriptions) << c.types;
        }
        EXPECT_EQ(texts(menu->getTypeMenu()), c.typeEntries) << c.types;
        EXPECT_EQ(menu->getTypeMenu()->getTitleBar()->getText().toUtf8(), "Buildplate type");
    }
}

TEST_F(BuildplateMenuTest, PlatesReportedAfterTheMenuWasBuiltShowWhenItOpens)
{
    BuildplateMenu* menu = build("dbus.Array([], signature='s')");
    EXPECT_EQ(texts(menu), WITHOUT_TYPES);
    announce(DBusPrinterBed::PATH, "buildplate_types", "dbus.Array(['glass', 'aluminum'], signature='s')");
    // The types announced after building are read when the menu opens, and the selection starts
    // again at the first entry.
    open(menu);
    EXPECT_EQ(texts(menu), WITH_TYPES);
    EXPECT_EQ(menu->getListbox()->getSelectedIndex(), 0);
    // In WITH_TYPES, entry 3 is 'Select type'.
    select(menu, 3);
    knob.press();
    Knob::pass();
    EXPECT_EQ(activeScreen(), menu->getTypeMenu());
    EXPECT_EQ(texts(menu->getTypeMenu()), (std::vector<std::string>{"Glass", "Aluminum", "< Return"}));

    // Back to one plate: the entry goes the next time the menu opens.
    close(menu);
    announce(DBusPrinterBed::PATH, "buildplate_types", "dbus.Array(['glass'], signature='s')");
    open(menu);
    EXPECT_EQ(texts(menu), WITHOUT_TYPES);
}

TEST_F(BuildplateMenuTest, ChoosingATypeSetsItAndClosesTheTypeMenuUnlessTheServiceRefuses)
{
    BuildplateMenu* menu = build("dbus.Array(['glass', 'aluminum'], signature='s')");
    BedTypeMenu* types = menu->getTypeMenu();
    open(menu);
    select(menu, 3);
    knob.press();
    Knob::pass();
    select(types, 1);
    // Calls are cleared just before the choice, so only the property write is counted.
    services.clearCalls();
    knob.press();
    Knob::pass();
    EXPECT_EQ(callsOn(DBusPrinterBed::PATH),
              std::vector<std::string>{"setProperty('buildplate_type', <'aluminum'>)"});
    EXPECT_EQ(activeScreen(), menu);
    // The property is read back only after the bus delivers the change. The clock is then moved
    // 500 ms and the knob passes, so the description is redrawn.
    ASSERT_TRUE(PrivateBus::deliverUntil([] {
        return DBusPrinterBed::getInstance()->getProperty("buildplate_type").getString() == "aluminum";
    }));
    time.advance(500);
    Knob::pass();
    EXPECT_EQ(shownDescription(menu), "Current type: Aluminum");

    // With writes refused, the first press opens the type menu again from the entry still
    // selected. Choosing Glass then leaves the type menu active and the property at aluminum.
    answerWrites(DBusPrinterBed::PATH, Writes::REFUSED);
    knob.press();
    Knob::pass();
    select(types, 0);
    knob.press();
    Knob::pass();
    EXPECT_EQ(activeScreen(), types) << "refused: the menu stays";
    EXPECT_EQ(DBusPrinterBed::getInstance()->getProperty("buildplate_type").getString(), "aluminum");
}

TEST_F(BuildplateMenuTest, TheEntriesStartTheLevellingsAndMoveThePlateAndSetTemperatureOpensItsScreen)
{
    BuildplateMenu* menu = build("dbus.Array(['glass'], signature='s')");
    // Entry indices follow WITHOUT_TYPES, because a single plate type gives no type entry. The
    // levelling and bed-moving entries only send startProcedure and leave the menu active.
    struct Case
    {
        int entry;
        std::vector<std::string> calls;
        GuiScreen* shows;
    } const cases[] = {
        // A levelling wizard comes forward when the printer reports the start.
        {0, {"startProcedure('MANUAL_BED_PLUS_NOZZLE_OFSET_WIZARD', @a{sv} {})"}, menu},
        {1, {"startProcedure('AUTO_LEVEL_BED', @a{sv} {})"}, menu},
        {2, {"startProcedure('SET_BED_LEVEL_CORRECTION_MODE_WIZARD', @a{sv} {})"}, menu},
        {3, {"startProcedure('HOME_BED', @a{sv} {})"}, menu},
        {4, {"startProcedure('RAISE_BED', @a{sv} {})"}, menu},
        {5, {}, menu->getTemperatureScreen()},
    };
    // Each round opens and closes the menu, so the next round starts from the menu itself.
    for (auto const& c : cases) {
        open(menu);
        select(menu, c.entry);
        services.clearCalls();
        knob.press();
        Knob::pass();
        EXPECT_EQ(callsOn(DBusPrinter::PATH), c.calls) << c.entry;
        EXPECT_EQ(activeScreen(), c.shows) << c.entry;
        close(menu);
    }
}

TEST_F(BuildplateMenuTest, TheLevellingEntriesTellTheFrequencyInForce)
{
    // A 'current' value of 'once a day' shows as 'Every day' on description entries 1 and 2. Entry
    // 0 keeps the plate temperatures.
    services.addMethod(DBusPrinter::PATH, "getProcedureMetaData", "s", "a{sv}",
                       "ret = dbus.Dictionary({'current': 'once a day'}, signature='sv')");
    BuildplateMenu* menu = build("dbus.Array(['glass'], signature='s')");
    std::vector<std::string> const found = descriptions(menu);
    ASSERT_GE(found.size(), 3U);
    EXPECT_EQ(std::vector<std::string>(found.begin() + 1, found.begin() + 3),
              (std::vector<std::string>{"Every day", "Every day"}));
    // The frequency entry's wizard uses the bed level correction mode procedure key.
    EXPECT_EQ(menu->getLevellingFrequencyWizard()->getProcedureKey(),
              ChooseBedLevelCorrectionModeWizard::PROCEDURE_KEY);
}

} // namespace
