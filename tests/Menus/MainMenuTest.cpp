/*
 * Tests MainMenu: button layout and icons, knob focus that wraps both ways, and each button
 * opening its screen. It also covers the developer title, which shows the IPv4 address and rereads
 * it once a second, a fault MessageScreen that covers the menu until the service clears it, golden
 * frames, and running with no services. The fixture starts one mock process for the system and
 * network services. Tests set its developer and address attributes through services.run.
 * showMainMenu builds a menu under the initial screen, shows it and runs frames before returning
 * it.
 */
#include "Menus/MainMenu.h"

#include "DBus/DBusNetwork.h"
#include "DBus/DBusPrinter.h"
#include "DBus/DBusSystem.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiMainMenuButton.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/FileSelectionMenu.h"
#include "Menus/MaterialCartridgeMenu.h"
#include "Menus/MessageScreen.h"
#include "Support/GoldenFrame.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"
#include "Support/TestClock.h"
#include "Support/WidgetScreen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using WidgetScreen::runFrames;

GuiWindow* window()
{
    return GuiWindow::getInstance();
}

MainMenu* showMainMenu()
{
    auto* menu = new MainMenu(window()->getInitialScreen());
    menu->show();
    // Runs frames so layout and the first service reads are done before a test inspects the menu.
    runFrames();
    return menu;
}

Rectangle rectOf(GuiWidget const* widget)
{
    return Rectangle(widget->getX(), widget->getY(), widget->getWidth(), widget->getHeight());
}

// The system and network services with developer mode and the address as a test sets them.
class MainMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Defaults to developer mode off and an empty address, so each test starts with no title.
        WidgetScreen::prepareFontsAndPictures();
        services.addMethod(DBusSystem::PATH, "isDeveloperModeActive", "", "b", "ret = self.developer");
        services.addMethod(DBusNetwork::PATH, "getIPv4Address", "", "s", "ret = self.address");
        setDeveloperMode(false);
        setAddress("");
    }

    void setDeveloperMode(bool on)
    {
        // The path is quoted so the Python statement indexes the mock's objects by the path
        // string.
        services.run("objects[" + MockService::quote(DBusSystem::PATH) +
                     "].developer = " + (on ? "True" : "False"));
    }
    void setAddress(std::string const& address)
    {
        services.run("objects[" + MockService::quote(DBusNetwork::PATH) +
                     "].address = " + MockService::quote(address));
    }

    TestClock time;
    PrivateBus bus;
    // One mock process serves both services, so fullCalls sees the reads of developer mode and
    // address together.
    MockService services{std::vector<std::string>{DBusSystem::SERVICE, DBusNetwork::SERVICE}};
};

TEST_F(MainMenuTest, ThreeButtonsWithTheirIconsAndNoTitleOutsideDeveloperMode)
{
    MainMenu* menu = showMainMenu();
    EXPECT_EQ(menu->getTitleBar(), nullptr);
    struct Case
    {
        char const* text;
        Rectangle rect;
    } const cases[] = {
        {"PRINT", Rectangle(1, 12, 126, 17)},
        {"MATERIAL/HOTCART", Rectangle(1, 29, 126, 17)},
        {"SYSTEM", Rectangle(1, 46, 126, 17)},
    };
    // The buttons stack 17 pixels apart at y 12, 29 and 46, each 126 wide from x 1.
    // STARTPOS_BUTTON_Y must give the same y.
    for (int i = 0; i < MainMenu::BUTTON_COUNT; ++i) {
        EXPECT_EQ(menu->getButton(i)->getText().toUtf8(), cases[i].text);
        EXPECT_EQ(rectOf(menu->getButton(i)), cases[i].rect) << cases[i].text;
        EXPECT_EQ(STARTPOS_BUTTON_Y(i), cases[i].rect.y);
    }
    // A lit box of height 0 over the top 12 rows means nothing is drawn there.
    EXPECT_EQ(WidgetScreen::litBox(Rectangle(0, 0, 128, 12)).h, 0) << "nothing above the buttons";
    // 12 to 62 covers the three buttons, and no pixel outside them is lit.
    EXPECT_EQ(WidgetScreen::litPixelsOutside(Rectangle(1, 12, 126, 51)), 0);

    // Outside developer mode the frames ask the services nothing.
    services.clearCalls();
    runFrames(10);
    time.advance(5000);
    runFrames(10);
    EXPECT_EQ(services.fullCalls(), std::vector<std::string>{});
}

TEST_F(MainMenuTest, TheKnobMovesTheFocusAndEachButtonOpensItsScreen)
{
    MainMenu* menu = showMainMenu();
    EXPECT_EQ(menu->getFocusedWidget(), nullptr) << "nothing is focused until the knob turns";
    struct Step
    {
        int turn;
        int focused;
    } const steps[] = {{1, 0}, {8, 1}, {8, 2}, {8, 0}, {-1, 2}, {-8, 1}, {-9, 0}};
    for (auto const& step : steps) {
        window()->handleRotate(step.turn);
        runFrames();
        EXPECT_EQ(menu->getFocusedWidget(), menu->getButton(step.focused)) << step.turn;
        EXPECT_TRUE(menu->getButton(step.focused)->hasFocus());
    }
    // PRINT opens the file browser (which shows its insert-drive screen
    // without a drive), MATERIAL/HOTCART the material and Hotcart menu,
    // SYSTEM the system menu.
    EXPECT_NE(dynamic_cast<FileSelectionMenu*>(menu->getButtonScreen(0)), nullptr);
    EXPECT_NE(dynamic_cast<MaterialCartridgeMenu*>(menu->getButtonScreen(1)), nullptr);
    for (int i = 0; i < MainMenu::BUTTON_COUNT; ++i) {
        window()->handleRotate(8);
        runFrames();
        // The turn of 8 comes before each press, so starting from button 0 the loop presses 1, 2
        // and then 0.
        int const pressed = (i + 1) % MainMenu::BUTTON_COUNT;
        ASSERT_TRUE(menu->getButton(pressed)->hasFocus());
        GuiScreen* screen = menu->getButtonScreen(pressed);
        ASSERT_NE(screen, nullptr) << pressed;
        window()->handlePress();
        runFrames();
        GuiScreen* active = window()->getActiveScreen();
        // The active screen may instead be a child of the button's screen, as when the file
        // browser shows its insert-drive screen.
        EXPECT_TRUE(active == screen || active->getParent() == screen) << pressed;
        EXPECT_TRUE(menu->isVisible());
        // Hiding it returns to the menu before the next button is tried.
        screen->hideAll();
        runFrames();
    }
}

TEST_F(MainMenuTest, TheDeveloperTitleShowsTheAddressAndFollowsItOnceASecond)
{
    setDeveloperMode(true);
    setAddress("192.168.1.5");
    MainMenu* menu = showMainMenu();
    ASSERT_NE(menu->getTitleBar(), nullptr);
    EXPECT_EQ(rectOf(menu->getTitleBar()), Rectangle(0, 0, 128, 14));
    EXPECT_EQ(menu->getTitleBar()->getText().toUtf8(), "DEV: 192.168.1.5");
    // The 14-pixel title lights the whole top 12 rows that were dark outside developer mode.
    EXPECT_EQ(WidgetScreen::litBox(Rectangle(0, 0, 128, 12)), Rectangle(0, 0, 128, 12));

    struct Step
    {
        char const* address;
        std::uint64_t after;
        char const* title;
        // Developer mode and the address are asked once in the five frames, or not at all.
        std::size_t calls;
    } const steps[] = {
        {"", 500, "DEV: 192.168.1.5", 0},
        {"", 500, "DEV: Not connected", 2},
        {"10.0.0.7", 999, "DEV: Not connected", 0},
        {"10.0.0.7", 1, "DEV: 10.0.0.7", 2},
    };
    for (auto const& step : steps) {
        setAddress(step.address);
        services.clearCalls();
        time.advance(step.after);
        runFrames(5);
        EXPECT_EQ(menu->getTitleBar()->getText().toUtf8(), step.title) << step.address << " " << step.after;
        EXPECT_EQ(services.fullCalls().size(), step.calls) << step.address << " " << step.after;
    }

    // Developer mode turned off: the title keeps its last text.
    setDeveloperMode(false);
    setAddress("10.0.0.8");
    time.advance(1000);
    runFrames();
    EXPECT_EQ(menu->getTitleBar()->getText().toUtf8(), "DEV: 10.0.0.7");
}

TEST_F(MainMenuTest, AFaultCoversTheMenuUntilItIsCleared)
{
    MockService printer(DBusPrinter::SERVICE);
    printer.addProperties(DBusPrinter::PATH, "{'job_state': 'none'}");
    // getError's answer is fixed, so the fault screen learns of a fault only from the onError
    // signal below.
    printer.addMethodReturning(DBusPrinter::PATH, "getError", "", "iisa{sv}",
                               "(dbus.Int32(255), dbus.Int32(0), '', {})");
    printer.addMethod(DBusPrinter::PATH, "clearError", "uu", "");
    // Created in the order of start-up: the fault screen first.
    auto* faults = new MessageScreen(window()->getInitialScreen());
    MainMenu* menu = showMainMenu();
    // Synced after both screens exist, so the signal emitted below reaches the fault screen.
    PrivateBus::sync();
    // Focuses button 0, so the end of the test can check the focus survives the fault.
    window()->handleRotate(1);
    runFrames();
    ASSERT_EQ(window()->getActiveScreen(), menu);

    printer.emitSignal(DBusPrinter::PATH, "onError", "iisa{sv}", "[dbus.Int32(4), dbus.Int32(14), '', {}]");
    // deliverUntil pumps the bus until the fault screen is visible, and the assertion fails if it
    // never is.
    ASSERT_TRUE(PrivateBus::deliverUntil([faults] { return faults->isVisible(); }));
    runFrames();
    EXPECT_EQ(window()->getActiveScreen(), faults);
    window()->handlePress();
    // Pressing sends clearError with the two numbers of the signal, but the screen stays up.
    EXPECT_EQ(printer.calls(DBusPrinter::PATH).back(), "clearError(uint32 4, uint32 14)");
    runFrames();
    EXPECT_EQ(window()->getActiveScreen(), faults) << "until the service says the fault is gone";

    // The screen goes away on this second signal, not on the press.
    printer.emitSignal(DBusPrinter::PATH, "onError", "iisa{sv}", "[dbus.Int32(255), dbus.Int32(0), '', {}]");
    ASSERT_TRUE(PrivateBus::deliverUntil([faults] { return !faults->isVisible(); }));
    runFrames();
    EXPECT_EQ(window()->getActiveScreen(), menu);
    EXPECT_EQ(menu->getFocusedWidget(), menu->getButton(0)) << "the menu keeps its focus";
}

TEST_F(MainMenuTest, GoldenMainMenu)
{
    showMainMenu();
    EXPECT_GOLDEN_FRAME("main_menu");
}

TEST_F(MainMenuTest, GoldenMainMenuWithTheDeveloperTitleAndPrintFocused)
{
    setDeveloperMode(true);
    setAddress("192.168.1.5");
    showMainMenu();
    window()->handleRotate(1);
    runFrames();
    EXPECT_GOLDEN_FRAME("main_menu_developer");
}

TEST(MainMenuWithoutServicesTest, HasNoTitleAndKeepsRunning)
{
    WidgetScreen::prepareFontsAndPictures();
    // Output is captured and dropped, so failed service calls print nothing into the test log.
    testing::internal::CaptureStdout();
    MainMenu* menu = showMainMenu();
    runFrames(3);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(menu->getTitleBar(), nullptr);
    EXPECT_EQ(window()->getActiveScreen(), menu);
}

} // namespace
