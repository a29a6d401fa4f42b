/*
 * Checks the Hotcart menu for two slots against a printer fixture. It covers the menu's title and
 * entries, which entry starts which hotend procedure for a filled or an empty slot, and how the
 * change wizard stays in front until its procedure finishes. Each test builds menus under the
 * fixture's root and drives them with the simulated knob. It then reads back the procedure calls
 * recorded by PrinterProcedures and the fixture's active screen.
 */
#include "Menus/CartridgeMenu.h"

#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/HotendTemperatureScreen.h"
#include "Support/MenuFixture.h"
#include "Support/PrinterProcedures.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Slot 1 holds a Hotcart at 210 degrees, slot 2 is empty.
class CartridgeMenuTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        addPrinter("{}", "{}", "{}", "{'current_temperature': 205.0, 'target_temperature': 210.0}",
                   "{'is_present': dbus.Int32(0)}");
        procedures = std::make_unique<PrinterProcedures>(services);
        // Every cartridge property query answers 'BB 0.4', so the filled slot's first three
        // entries read 'Type: BB 0.4'. The empty slot shows 'Empty slot' on all four entries
        // instead.
        services.addMethodReturning(DBusPrinter::PATH, "getHotendCartridgeProperty", "us", "v", "'BB 0.4'");
    }

    // Records the procedure starts that the menus ask for, and lets a test start, step and finish
    // a procedure by hand.
    std::unique_ptr<PrinterProcedures> procedures;
};

TEST_F(CartridgeMenuTest, FourActionsWithTheHotcartsTypeOrItsTemperature)
{
    struct Case
    {
        int slot;
        char const* title;
        std::vector<std::string> descriptions;
    } const cases[] = {
        {0, "Hotcart 1", {"Type: BB 0.4", "Type: BB 0.4", "Type: BB 0.4", "205\u00B0C / 210\u00B0C", ""}},
        {1, "Hotcart 2", {"Empty slot", "Empty slot", "Empty slot", "Empty slot", ""}},
    };
    for (auto const& c : cases) {
        // Slot indexes count from 0 while the titles count from 1. The fifth, Return entry has no
        // description, and the temperature entry shows current over target from SetUp's 205 and
        // 210.
        auto* menu = new CartridgeMenu(root(), c.slot);
        EXPECT_EQ(menu->getTitleBar()->getText().toUtf8(), c.title);
        EXPECT_EQ(texts(menu),
                  (std::vector<std::string>{"Change", "Load", "Unload", "Set temperature", "< Return"}));
        EXPECT_EQ(descriptions(menu), c.descriptions);
    }
}

TEST_F(CartridgeMenuTest, ChangeAndUnloadNeedAHotcartAndLoadAnEmptySlot)
{
    CartridgeMenu* menus[] = {new CartridgeMenu(root(), 0), new CartridgeMenu(root(), 1)};
    // For each slot and entry index, a case gives the procedure starts the press must cause and
    // whether the temperature screen comes forward. Only Change and Unload on slot 0 and Load on
    // slot 1 start a wizard, and each passes the slot index as a string in hotend_nr.
    struct Case
    {
        int slot;
        int entry;
        std::vector<std::string> calls;
        bool showsTemperature;
    } const cases[] = {
        {0, 0, {"startProcedure('CHANGE_HOTEND_WIZARD', {'hotend_nr': <'0'>})"}, false},
        {0, 1, {}, false},
        {0, 2, {"startProcedure('UNLOAD_HOTEND_WIZARD', {'hotend_nr': <'0'>})"}, false},
        {0, 3, {}, true},
        {1, 0, {}, false},
        {1, 1, {"startProcedure('LOAD_HOTEND_WIZARD', {'hotend_nr': <'1'>})"}, false},
        {1, 2, {}, false},
        {1, 3, {}, false},
    };
    for (auto const& c : cases) {
        CartridgeMenu* menu = menus[c.slot];
        open(menu);
        select(menu, c.entry);
        // Calls made while opening and selecting are dropped, so only the press's procedure start
        // is compared.
        procedures->clearCalls();
        knob.press();
        Knob::pass();
        EXPECT_EQ(procedures->answers(), c.calls) << c.slot << " " << c.entry;
        // Only Set temperature on the filled slot brings the temperature screen forward; every
        // other press leaves the menu active.
        EXPECT_EQ(activeScreen(),
                  c.showsTemperature ? static_cast<GuiScreen*>(menu->getTemperatureScreen()) : menu)
            << c.slot << " " << c.entry;
        close(menu);
    }
}

TEST_F(CartridgeMenuTest, ASwapRunsInItsWizardInFrontOfTheMenu)
{
    auto* menu = new CartridgeMenu(root(), 0);
    open(menu);
    knob.press();
    // The press on the menu's first entry asked for the change wizard. The procedure is then
    // started, moved to another step and finished by hand.
    procedures->start("CHANGE_HOTEND_WIZARD", "HEATUP_WAIT");
    // At both procedure steps the active screen belongs to this menu's CHANGE wizard.
    EXPECT_EQ(activeScreen()->getParent(), menu->getWizard(ChangeHotendWizard::CHANGE));
    procedures->next("CHANGE_HOTEND_WIZARD", "WAIT_FOR_FAN_BRACKET_OPEN");
    EXPECT_EQ(activeScreen()->getParent(), menu->getWizard(ChangeHotendWizard::CHANGE));
    procedures->finish("CHANGE_HOTEND_WIZARD");
    // Once the procedure finishes, control comes back to the menu itself.
    EXPECT_EQ(activeScreen(), menu);
}

} // namespace
