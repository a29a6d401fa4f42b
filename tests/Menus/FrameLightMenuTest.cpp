/*
 * Tests FrameLightMenu against scripted LED service methods set up through MenuFixture: two mode
 * flags held in a dictionary on the service object and a fixed user brightness of 80.0. The menu
 * reads both flags each time it opens and shows them as check boxes. A press writes the opposite
 * of the shown value, and the boxes then follow what the service reports rather than what was
 * sent.
 */
#include "Menus/FrameLightMenu.h"

#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/FrameLightBrightnessScreen.h"
#include "Support/MenuFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The LED service keeps the flags it is given, unless told to refuse.
class FrameLightMenuTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // The getter returns False for a flag the dictionary lacks. The setter writes only while
        // self.obey is true, which is how a test makes the service refuse.
        services.addMethod(DBusLed::PATH, "getMainLightingModeFlag", "s", "b",
                           "ret = self.flags.get(args[0], False)");
        services.addMethod(DBusLed::PATH, "setMainLightingModeFlag", "sb", "",
                           "if self.obey: self.flags[args[0]] = bool(args[1])");
        services.addMethodReturning(DBusLed::PATH, "getMainLightingUserBrightness", "", "d", "80.0");
        // Flags and obey are set before the menu is built, so an open without other setup sees
        // on_when_printing true and glow_when_print_is_finished false.
        setFlags("True", "False");
        onObject(DBusLed::PATH, "self.obey = True");
        menu = new FrameLightMenu(root());
    }

    void setFlags(char const* onWhilePrinting, char const* glowWhenDone)
    {
        onObject(DBusLed::PATH, std::string("self.flags = {'on_when_printing': ") + onWhilePrinting +
                                    ", 'glow_when_print_is_finished': " + glowWhenDone + "}");
    }

    FrameLightMenu* menu = nullptr;
};

TEST_F(FrameLightMenuTest, TheBoxesShowTheServicesFlagsWhenTheMenuOpens)
{
    EXPECT_EQ(menu->getTitleBar()->getText().toUtf8(), "FRAME LIGHT");
    struct Case
    {
        char const* onWhilePrinting;
        char const* glowWhenDone;
        std::vector<std::string> entries;
    } const cases[] = {
        {"True", "False", {"Brightness", "[x] On while printing", "[ ] Glow when done", "< Return"}},
        {"False", "True", {"Brightness", "[ ] On while printing", "[x] Glow when done", "< Return"}},
        {"True", "True", {"Brightness", "[x] On while printing", "[x] Glow when done", "< Return"}},
        {"False", "False", {"Brightness", "[ ] On while printing", "[ ] Glow when done", "< Return"}},
    };
    for (auto const& c : cases) {
        setFlags(c.onWhilePrinting, c.glowWhenDone);
        // Calls are cleared after the flags are set, so only the reads made by opening are
        // compared, in entry order.
        services.clearCalls();
        open(menu);
        EXPECT_EQ(texts(menu), c.entries) << c.onWhilePrinting << " " << c.glowWhenDone;
        EXPECT_EQ(callsOn(DBusLed::PATH),
                  (std::vector<std::string>{"getMainLightingModeFlag('on_when_printing')",
                                            "getMainLightingModeFlag('glow_when_print_is_"
                                            "finished')"}));
        close(menu);
    }
}

TEST_F(FrameLightMenuTest, APressSendsTheOtherValueAndTheBoxesShowWhatTheServiceReports)
{
    struct Case
    {
        int entry;
        bool obey;
        char const* call;
        std::vector<std::string> entries;
    } const cases[] = {
        {1,
         true,
         "setMainLightingModeFlag('on_when_printing', false)",
         {"Brightness", "[ ] On while printing", "[ ] Glow when done", "< Return"}},
        {2,
         true,
         "setMainLightingModeFlag('glow_when_print_is_finished', true)",
         {"Brightness", "[ ] On while printing", "[x] Glow when done", "< Return"}},
        {1,
         true,
         "setMainLightingModeFlag('on_when_printing', true)",
         {"Brightness", "[x] On while printing", "[x] Glow when done", "< Return"}},
        {2,
         false,
         "setMainLightingModeFlag('glow_when_print_is_finished', false)",
         {"Brightness", "[x] On while printing", "[x] Glow when done", "< Return"}},
    };
    open(menu);
    // The cases share one open menu and build on each other. Starting from True/False, entry 1
    // sends false, entry 2 sends true and entry 1 sends true. In the last case the service
    // refuses, so glow stays [x] although false was sent.
    for (auto const& c : cases) {
        onObject(DBusLed::PATH, std::string("self.obey = ") + (c.obey ? "True" : "False"));
        select(menu, c.entry);
        services.clearCalls();
        knob.press();
        std::vector<std::string> const calls = callsOn(DBusLed::PATH);
        // The press makes three calls on the LED object, and the write must be the first of them.
        ASSERT_EQ(calls.size(), 3u) << c.call;
        EXPECT_EQ(calls[0], c.call);
        EXPECT_EQ(texts(menu), c.entries) << c.call;
    }
}

TEST_F(FrameLightMenuTest, BrightnessOpensItsScreen)
{
    open(menu);
    // Brightness is entry 0 and focused on open, so the first press opens its screen, which shows
    // the service's 80.0 as 80.
    knob.press();
    Knob::pass();
    EXPECT_EQ(activeScreen(), menu->getBrightnessScreen());
    EXPECT_EQ(menu->getBrightnessScreen()->getBrightness(), 80);
    knob.press();
    Knob::pass();
    EXPECT_EQ(activeScreen(), menu) << "any press closes a value screen";
}

} // namespace
