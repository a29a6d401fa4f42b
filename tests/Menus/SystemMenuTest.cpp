/*
 * Tests the system menu on a printer double whose bed reports 24.6 degrees current and 60 target,
 * with the system, network and LED calls stubbed before the menu is built. It checks the title,
 * the entry texts and descriptions, and that pressing each entry reaches its submenu. It also
 * checks that the bed line updates from announced properties without polling, and the drawn frame.
 */
#include "Menus/SystemMenu.h"

#include "DBus/DBusPrinterBed.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/BuildplateMenu.h"
#include "Menus/FrameLightMenu.h"
#include "Menus/LanguageMenu.h"
#include "Menus/MaintenanceMenu.h"
#include "Menus/NetworkMenu.h"
#include "Menus/PrintheadMenu.h"
#include "Support/GoldenFrame.h"
#include "Support/MenuFixture.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class SystemMenuTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // The bed line shows 24.6 as 24, so the current temperature is cut to whole degrees rather
        // than rounded.
        addPrinter("{}", "{'current_temperature': 24.6, 'target_temperature': 60.0}");
        services.addMethodReturning(DBusSystem::PATH, "isDeveloperModeActive", "", "b", "False");
        services.addMethodReturning(DBusNetwork::PATH, "getMode", "", "s", "'CABLE'");
        services.addMethodReturning(DBusLed::PATH, "getMainLightingModeFlag", "s", "b", "True");
        // The stubs are added before the menu is built, and the sync settles the bus before a test
        // starts.
        menu = new SystemMenu(root());
        PrivateBus::sync();
    }

    SystemMenu* menu = nullptr;
};

TEST_F(SystemMenuTest, EachEntryOpensItsMenu)
{
    EXPECT_EQ(menu->getTitleBar()->getText().toUtf8(), "SYSTEM");
    EXPECT_EQ(texts(menu), (std::vector<std::string>{"Network", "Build plate", "Print head", "Frame light",
                                                     "Maintenance", "Language", "< Return"}));
    EXPECT_EQ(descriptions(menu), (std::vector<std::string>{"", "24\u00B0C/60\u00B0C", "", "", "", "", ""}));
    struct Case
    {
        int entry;
        std::function<GuiScreen*()> opens;
    } const cases[] = {
        {0, [this] { return menu->getNetworkMenu(); }},
        {1, [this] { return menu->getBuildplateMenu(); }},
        {2, [this] { return menu->getPrintheadMenu(); }},
        {3, [this] { return menu->getFrameLightMenu(); }},
        {4, [this] { return menu->getMaintenanceMenu(); }},
        {5, [this] { return menu->getLanguageMenu(); }},
        {6, [] { return root(); }},
    };
    // Each case opens the menu and closes it again, so one case's submenu cannot leave the next
    // case on the wrong screen; entry 6, Return, lands on the root.
    for (auto const& c : cases) {
        open(menu);
        select(menu, c.entry);
        knob.press();
        Knob::pass();
        GuiScreen* opened = c.opens();
        // A menu may open with a screen of its own in front.
        EXPECT_TRUE(activeScreen() == opened || opened->isChild(activeScreen())) << c.entry;
        close(menu);
    }
}

TEST_F(SystemMenuTest, TheBuildPlateTemperaturesFollowWithoutACallAtRest)
{
    open(menu);
    select(menu, 1);
    EXPECT_EQ(shownDescription(menu), "24\u00B0C/60\u00B0C");
    services.clearCalls();
    // Calls were just cleared, so only this signal can change the reading; after half a second of
    // frames, 31.2 shows as 31.
    announce(DBusPrinterBed::PATH, "current_temperature", "31.2");
    time.advance(500);
    Knob::pass(10);
    EXPECT_EQ(shownDescription(menu), "31\u00B0C/60\u00B0C");
    for (int i = 0; i < 5; ++i) {
        time.advance(1000);
        Knob::pass(10);
    }
    // Five more seconds with the entry shown make no bus calls, so the line is kept current by
    // announcements alone.
    EXPECT_EQ(calls(), std::vector<std::string>{});
}

TEST_F(SystemMenuTest, GoldenSystemMenu)
{
    open(menu);
    select(menu, 1);
    Knob::pass(10);
    EXPECT_GOLDEN_FRAME("system_menu");
}

} // namespace
