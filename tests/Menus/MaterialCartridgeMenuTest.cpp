/*
 * Checks the combined material and cartridge menu against the fixture's printer services, where
 * head slot 0 has material on its feeder and slot 1 reports no cartridge. The services also give
 * fixed answers for the cartridge type, the material's name fields and its amount. Each test gets
 * its menu from build(), which sets the hot-end count before the menu exists and then syncs the
 * private bus so the menu's first reads have arrived. The tests then check the entry list for each
 * count, the status lines, that an idle open menu makes no calls, that slots reported later appear
 * when the menu opens, and that each entry opens its own submenu and returns to it.
 */
#include "Menus/MaterialCartridgeMenu.h"

#include "DBus/DBusPrinterHeadSlot.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/CartridgeMenu.h"
#include "Menus/MaterialMenu.h"
#include "Support/MenuFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Slot 1 holds a Hotcart with PLA on its feeder, slot 2 is empty.
class MaterialCartridgeMenuTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // The last two dictionaries are the two head slots: a material guid on the first, and
        // is_present 0 on the second, which the menus show as an empty slot.
        addPrinter("{}", "{}", "{}", "{'material_guid': 'g-pla'}", "{'is_present': dbus.Int32(0)}");
        services.addMethod(DBusPrinter::PATH, "startProcedure", "sa{sv}", "b", "ret = True");
        // The status line of a cartridge entry shows this answer after "Type: ".
        services.addMethodReturning(DBusPrinter::PATH, "getHotendCartridgeProperty", "us", "v", "'AA 0.4'");
        services.addMethodReturning(DBusMaterial::PATH, "getMaterialNameFields", "s", "sss",
                                    "('Orvane', 'PLA', 'Red')");
        // The first amount, 500.0, appears as "0.50 m" on Material 1's status line.
        services.addMethodReturning(DBusNfc::PATH, "getMaterialAmount", "u", "dd", "(500.0, 750.0)");
    }

    // A menu built while the printer reports this hot-end count.
    MaterialCartridgeMenu* build(std::string const& hotends)
    {
        // The count is set before the menu is built, so the entries made when it is constructed
        // already reflect it.
        announce(DBusPrinter::PATH, "hotend_count", hotends);
        auto* menu = new MaterialCartridgeMenu(root());
        // Lets pending bus traffic reach the new menu before the test inspects it.
        PrivateBus::sync();
        return menu;
    }
};

// Material entries come first, then cartridge entries, then return. Any count of two or more gives
// this list, because the head has two slots.
std::vector<std::string> const TWO{"Material 1", "Material 2", "Hotcart 1", "Hotcart 2", "< Return"};

TEST_F(MaterialCartridgeMenuTest, OneMaterialAndOneHotcartEntryPerSlotThatExists)
{
    struct Case
    {
        char const* hotends;
        std::vector<std::string> entries;
    } const cases[] = {
        {"dbus.Int32(2)", TWO},
        {"dbus.Int32(1)", {"Material 1", "Hotcart 1", "< Return"}},
        {"dbus.Int32(0)", {"< Return"}},
        // More hot-ends than the head has slots: the slots there are.
        {"dbus.Int32(3)", TWO},
        {"dbus.Int32(-1)", {"< Return"}},
        {"'two'", {"< Return"}},
    };
    // One fixture builds a fresh menu for each count, so no case sees another case's entries.
    for (auto const& c : cases) {
        MaterialCartridgeMenu* menu = build(c.hotends);
        EXPECT_EQ(menu->getTitleBar()->getText().toUtf8(), "MATERIAL/HOTCART");
        EXPECT_EQ(texts(menu), c.entries) << c.hotends;
        // Each slot adds two entries, so the count is (entries - 1) / 2. Five entries give 2 and
        // the lone return entry gives 0, which means negative and non-integer counts read as no
        // hot-ends.
        EXPECT_EQ(menu->getHotendCount(), static_cast<int>(c.entries.size() - 1) / 2) << c.hotends;
    }
}

TEST_F(MaterialCartridgeMenuTest, TheStatusLinesTellTheMaterialAndTheHotcartOfEachSlot)
{
    MaterialCartridgeMenu* menu = build("dbus.Int32(2)");
    // The lines follow the entry order: material with type, colour and length, the empty second
    // slot, the cartridge type, the empty second slot again, and a blank for return.
    EXPECT_EQ(descriptions(menu),
              (std::vector<std::string>{"PLA (Red) 0.50 m", "Empty slot", "Type: AA 0.4", "Empty slot", ""}));
    // A feeder without material.
    announce(std::string(DBusPrinterHeadSlot::PATH_PREFIX) + "0", "material_guid", "''");
    // An empty guid keeps the slot present but turns its line into the no-material text.
    EXPECT_EQ(descriptions(menu)[0], "No material");
}

TEST_F(MaterialCartridgeMenuTest, AtRestTheMenuAsksNothingUntilTheSlotChanges)
{
    MaterialCartridgeMenu* menu = build("dbus.Int32(2)");
    open(menu);
    EXPECT_EQ(shownDescription(menu), "PLA (Red) 0.50 m");
    // Calls are cleared after opening, so only what happens while the menu sits idle is recorded.
    services.clearCalls();
    time.advance(5000);
    Knob::pass(10);
    // Five seconds and ten passes with nothing announced must cause no bus calls: the line is not
    // polled.
    EXPECT_EQ(calls(), std::vector<std::string>{});
    // The material changes: the line is read again, once.
    announce(std::string(DBusPrinterHeadSlot::PATH_PREFIX) + "0", "material_guid", "''");
    // A few passes let the property change reach the visible line.
    Knob::pass(3);
    EXPECT_EQ(shownDescription(menu), "No material");
}

TEST_F(MaterialCartridgeMenuTest, SlotsReportedAfterTheMenuWasBuiltShowWhenItOpens)
{
    MaterialCartridgeMenu* menu = build("dbus.Int32(0)");
    EXPECT_EQ(texts(menu), std::vector<std::string>{"< Return"});
    // Raising the count after construction leaves the list unchanged until the menu is opened.
    announce(DBusPrinter::PATH, "hotend_count", "dbus.Int32(2)");
    open(menu);
    EXPECT_EQ(texts(menu), TWO);
    // The rebuilt list starts with the first entry selected.
    EXPECT_EQ(menu->getListbox()->getSelectedIndex(), 0);
}

TEST_F(MaterialCartridgeMenuTest, EachEntryOpensItsSlotsMenu)
{
    MaterialCartridgeMenu* menu = build("dbus.Int32(2)");
    // Material submenu titles are upper case and cartridge titles are mixed case, as each case
    // expects.
    struct Case
    {
        int entry;
        GuiScreen* shows;
        char const* title;
    } const cases[] = {
        {0, menu->getMaterialMenu(0), "MATERIAL 1"},
        {1, menu->getMaterialMenu(1), "MATERIAL 2"},
        {2, menu->getCartridgeMenu(0), "Hotcart 1"},
        {3, menu->getCartridgeMenu(1), "Hotcart 2"},
    };
    for (auto const& c : cases) {
        open(menu);
        select(menu, c.entry);
        knob.press();
        // One pass lets the screen switch take effect before the active screen is checked.
        Knob::pass();
        EXPECT_EQ(activeScreen(), c.shows) << c.entry;
        EXPECT_EQ(static_cast<MultiButtonMenu*>(c.shows)->getTitleBar()->getText().toUtf8(), c.title);
        // Its return entry comes back to the entry that opened it.
        select(static_cast<MultiButtonMenu*>(c.shows),
               static_cast<int>(texts(static_cast<MultiButtonMenu*>(c.shows)).size()) - 1);
        knob.press();
        Knob::pass();
        EXPECT_EQ(activeScreen(), menu) << c.entry;
        EXPECT_EQ(menu->getListbox()->getSelectedIndex(), c.entry);
        // Closing resets the screen stack so the next case opens the menu again from the start.
        close(menu);
    }
}

} // namespace
