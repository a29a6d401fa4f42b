/*
 * Checks the menu for one head slot: its five actions and their status lines, which printer
 * procedure each action starts, and how a started wizard takes the screen and hands it back. The
 * fixture gives slot 0 a cartridge with material and slot 1 none. It wraps the services in
 * PrinterProcedures, which records procedure starts and can report a procedure starting and
 * finishing as the printer would. The tests read these recorded calls around each knob press, and
 * compare the active screen with the menu or its submenus.
 */
#include "Menus/MaterialMenu.h"

#include "DBus/DBusPrinterHeadSlot.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/MoveMaterialMenu.h"
#include "Support/MenuFixture.h"
#include "Support/PrinterProcedures.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string slotPath(int slot)
{
    // Object path of a head slot: PATH_PREFIX followed by the slot number, such as "0" for the
    // first slot.
    return DBusPrinterHeadSlot::PATH_PREFIX + std::to_string(slot);
}

// Slot 1 holds a Hotcart with PLA on its feeder, slot 2 is empty.
class MaterialMenuTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        addPrinter("{}", "{}", "{}", "{'material_guid': 'g-pla'}", "{'is_present': dbus.Int32(0)}");
        // Built after addPrinter so that it works over the same services the menu calls.
        procedures = std::make_unique<PrinterProcedures>(services);
        services.addMethodReturning(DBusPrinter::PATH, "getHotendCartridgeProperty", "us", "v", "'AA 0.4'");
        services.addMethodReturning(DBusMaterial::PATH, "getMaterialNameFields", "s", "sss",
                                    "('Orvane', 'PLA', 'Red')");
        services.addMethodReturning(DBusNfc::PATH, "getMaterialAmount", "u", "dd", "(-1.0, -1.0)");
    }

    std::unique_ptr<PrinterProcedures> procedures;
};

// Every slot menu shows these entries, whether or not the slot holds a cartridge.
std::vector<std::string> const ENTRIES{"Change", "Load", "Unload", "Select type", "Move", "< Return"};

TEST_F(MaterialMenuTest, FiveActionsEachWithTheFeedersMaterialOrTheEmptySlot)
{
    struct Case
    {
        int slot;
        char const* title;
        char const* status;
    } const cases[] = {
        {0, "MATERIAL 1", "PLA (Red)"},
        {1, "MATERIAL 2", "Empty slot"},
    };
    for (auto const& c : cases) {
        // Slot numbers are zero-based, while titles count from 1.
        auto* menu = new MaterialMenu(root(), c.slot);
        EXPECT_EQ(menu->getTitleBar()->getText().toUtf8(), c.title);
        EXPECT_EQ(texts(menu), ENTRIES);
        // Every action repeats the slot's status, and only the return entry has none.
        EXPECT_EQ(descriptions(menu),
                  (std::vector<std::string>{c.status, c.status, c.status, c.status, c.status, ""}));
    }
}

TEST_F(MaterialMenuTest, TheEntriesStartTheirWizardForTheSlotOrDoNothingWithoutAHotcart)
{
    struct Case
    {
        int slot;
        int entry;
        std::vector<std::string> calls;
        bool showsMove;
    } const cases[] = {
        {0, 0, {"startProcedure('CHANGE_MATERIAL_WIZARD', {'hotend_nr': <'0'>})"}, false},
        {0, 1, {"startProcedure('LOAD_MATERIAL_WIZARD', {'hotend_nr': <'0'>})"}, false},
        {0, 2, {"startProcedure('UNLOAD_MATERIAL_WIZARD', {'hotend_nr': <'0'>})"}, false},
        {0, 3, {"startProcedure('SELECT_MATERIAL_WIZARD', {'hotend_nr': <'0'>})"}, false},
        {0, 4, {}, true},
        {1, 0, {}, false},
        {1, 1, {}, false},
        {1, 2, {}, false},
        {1, 3, {}, false},
        {1, 4, {}, false},
    };
    // Both menus are built once and reused; each case opens one and closes it again.
    MaterialMenu* menus[] = {new MaterialMenu(root(), 0), new MaterialMenu(root(), 1)};
    for (auto const& c : cases) {
        MaterialMenu* menu = menus[c.slot];
        open(menu);
        select(menu, c.entry);
        // Cleared after selecting, so only calls caused by the press are compared.
        procedures->clearCalls();
        knob.press();
        Knob::pass();
        std::vector<std::string> starts;
        for (auto const& call : procedures->answers()) {
            // Starts whose key begins with MOVE or SET_HOTEND are set aside, so the comparison
            // covers only the wizard starts the table lists.
            if (call.rfind("startProcedure('MOVE", 0) != 0 &&
                call.rfind("startProcedure('SET_HOTEND", 0) != 0) {
                starts.push_back(call);
            }
        }
        EXPECT_EQ(starts, c.calls) << c.slot << " " << c.entry;
        EXPECT_EQ(activeScreen(), c.showsMove ? static_cast<GuiScreen*>(menu->getMoveMaterialMenu()) : menu)
            << c.slot << " " << c.entry;
        close(menu);
    }
}

TEST_F(MaterialMenuTest, TheWizardComesForwardWhenThePrinterStartsItAndTheMenuIsBackAfterIt)
{
    auto* menu = new MaterialMenu(root(), 0);
    open(menu);
    select(menu, 3);
    knob.press();
    // The printer reports the wizard running at its user selection step, which brings one of its
    // pages forward.
    procedures->start("SELECT_MATERIAL_WIZARD", "USER_SELECT_MATERIAL");
    GuiScreen* page = activeScreen();
    ASSERT_NE(page, menu);
    // The page belongs to this menu's SELECT wizard, not to another menu's wizard.
    EXPECT_EQ(page->getParent(), menu->getWizard(ChangeMaterialWizard::SELECT));
    // When the procedure finishes, the menu comes back with the entry that started it still
    // selected.
    procedures->finish("SELECT_MATERIAL_WIZARD");
    EXPECT_EQ(activeScreen(), menu);
    EXPECT_EQ(menu->getListbox()->getSelectedIndex(), 3);
}

TEST_F(MaterialMenuTest, TheStatusLineFollowsTheSlot)
{
    auto* menu = new MaterialMenu(root(), 0);
    open(menu);
    EXPECT_EQ(shownDescription(menu), "PLA (Red)");
    // Marking the slot absent and running one pass switches the visible line to the empty-slot
    // text.
    announce(slotPath(0), "is_present", "dbus.Int32(0)");
    Knob::pass();
    EXPECT_EQ(shownDescription(menu), "Empty slot");
}

} // namespace
