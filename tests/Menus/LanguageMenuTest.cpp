/*
 * Tests LanguageMenu against a system service mock that answers isDeveloperModeActive from a flag
 * and records setLanguage. It checks the entries and greetings for every combination of developer
 * mode and the return entry. Choosing a language must call setLanguage with its code and end the
 * process with status zero. The return entry must close the menu without calling anything.
 */
#include "Menus/LanguageMenu.h"

#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Support/GoldenFrame.h"
#include "Support/MenuFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class LanguageMenuTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // The flag is read on each call, so setting it before building a menu decides which
        // entries that menu gets.
        services.addMethod(DBusSystem::PATH, "isDeveloperModeActive", "", "b", "ret = self.developer");
        services.addMethod(DBusSystem::PATH, "setLanguage", "s", "");
        setDeveloperMode(false);
    }

    void setDeveloperMode(bool on)
    {
        onObject(DBusSystem::PATH, std::string("self.developer = ") + (on ? "True" : "False"));
    }
};

// LANGUAGES and GREETINGS run in parallel: the greeting at index i is the description expected for
// language i.
std::vector<std::string> const LANGUAGES{
    "English", "Chinese (simplified)", "French",  "German",  "Italian", "Netherlands",
    "Polish",  "Portuguese",           "Russian", "Spanish", "Turkish"};
std::vector<std::string> const GREETINGS{"Hello!",       "N\u01D0 h\u01CEo", "Bonjour!",          "Hallo!",
                                         "Ciao!",        "Hallo!",           "Dzie\u0144 dobry!", "Ol\u00E1!",
                                         "Zdravstvuyte", "\u00A1Hola!",      "Merhaba!"};

TEST_F(LanguageMenuTest, ListsTheLanguagesWithTheTestLanguageOnlyInDeveloperModeAndTheReturnOnlyWhenAsked)
{
    struct Case
    {
        char const* name;
        bool developer;
        bool withReturn;
    } const cases[] = {
        {"system menu", false, true},
        {"system menu in developer mode", true, true},
        {"welcome setup", false, false},
        {"welcome setup in developer mode", true, false},
    };
    for (auto const& c : cases) {
        setDeveloperMode(c.developer);
        auto* menu = new LanguageMenu(root(), c.withReturn);
        std::vector<std::string> texts = LANGUAGES;
        std::vector<std::string> descriptions = GREETINGS;
        // Developer mode puts TEST first, shifting every other entry down by one. The return entry
        // goes last with an empty description.
        if (c.developer) {
            texts.insert(texts.begin(), "TEST");
            descriptions.insert(descriptions.begin(), "#Hello!#");
        }
        if (c.withReturn) {
            texts.emplace_back("< Return");
            descriptions.emplace_back("");
        }
        EXPECT_EQ(MenuFixture::texts(menu), texts) << c.name;
        EXPECT_EQ(MenuFixture::descriptions(menu), descriptions) << c.name;
        EXPECT_EQ(menu->getTitleBar()->getText().toUtf8(), "Language selection");
    }
}

TEST_F(LanguageMenuTest, ChoosingALanguageTellsTheSystemAndEndsTheProgramWithStatusZero)
{
    struct Case
    {
        char const* name;
        bool developer;
        int index;
        char const* call;
    } const cases[] = {
        {"Netherlands", false, 5, "setLanguage('nl')"},
        {"English", false, 0, "setLanguage('en')"},
        {"Turkish", false, 10, "setLanguage('tr')"},
        {"TEST", true, 0, "setLanguage('x-test')"},
    };
    for (auto const& c : cases) {
        setDeveloperMode(c.developer);
        auto* menu = new LanguageMenu(root(), true);
        open(menu);
        // The index counts from the top, so with developer mode index 0 is TEST, whose greeting is
        // "#Hello!#".
        select(menu, c.index);
        EXPECT_EQ(shownDescription(menu),
                  c.developer ? "#Hello!#" : GREETINGS[static_cast<std::size_t>(c.index)])
            << c.name;
        services.clearCalls();
        // EXPECT_EXIT runs the press in a child process and expects it to end with status 0. The
        // setLanguage call is then read from the service's log.
        EXPECT_EXIT(knob.press(), ::testing::ExitedWithCode(0), "") << c.name;
        EXPECT_EQ(callsOn(DBusSystem::PATH), std::vector<std::string>{c.call}) << c.name;
        // Closed so the next case builds a fresh menu under the root.
        close(menu);
    }
}

TEST_F(LanguageMenuTest, TheReturnEntryClosesTheMenuWithoutChoosing)
{
    GuiScreen* below = root();
    auto* menu = new LanguageMenu(root(), true);
    open(menu);
    EXPECT_EQ(activeScreen(), menu);
    services.clearCalls();
    // Turning back one entry from the first one selects the return entry, the only entry with an
    // empty description.
    knob.turn(-GuiListbox::FOCUS_POSITIONS_PER_ENTRY);
    EXPECT_EQ(shownDescription(menu), "");
    knob.press();
    Knob::pass();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(activeScreen(), below);
    EXPECT_EQ(callsOn(DBusSystem::PATH), std::vector<std::string>{});
}

TEST_F(LanguageMenuTest, GoldenLanguageMenu)
{
    auto* menu = new LanguageMenu(root(), true);
    open(menu);
    select(menu, 1);
    // Ten passes run before the frame is compared with the stored golden image.
    Knob::pass(10);
    EXPECT_GOLDEN_FRAME("language_menu");
}

} // namespace
