/*
 * Checks the multiple-choice menu page. The page turns a key-to-label map into list entries
 * ordered by key and calls the handler attached with attachOnSelect with the chosen key. It can
 * also add tooltips, a return entry, check boxes and an initial focus chosen by label. The menu
 * answers no procedure messages itself, so the caller's callbacks decide what a choice does. Four
 * knob steps move the focus one entry.
 */
#include "Wizards/WizardMultipleChoiceMenu.h"

#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiListEntryCheckbox.h"
#include "Gui/Widgets/GuiListEntryText.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Support/WizardFixture.h"
#include "Wizards/Wizard.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using WizardMultipleChoiceMenuTest = WizardFixture;

// Keys and labels sort differently, so the menu's order shows which of the two it sorts by.
WizardMultipleChoiceMenu::Options const FREQUENCIES{
    {"manual", "Never"},           {"automatic", "Automatic"}, {"once a day", "Every day"},
    {"once a week", "Every week"}, {"always", "Always"},       {"at boot", "After startup"},
};

// Records the label of each text entry, and 'box' for any other kind of entry, such as a check
// box.
std::vector<std::string> entryTexts(WizardMultipleChoiceMenu const* menu)
{
    std::vector<std::string> texts;
    for (auto const& entry : menu->getListbox()->getEntries()) {
        if (auto const* text = dynamic_cast<GuiListEntryText const*>(entry.get())) {
            texts.push_back(text->getText().toUtf8());
        } else {
            texts.push_back("box");
        }
    }
    return texts;
}

TEST_F(WizardMultipleChoiceMenuTest, EntriesInKeyOrderCallTheWizardWithTheirKey)
{
    auto* menu = new WizardMultipleChoiceMenu(wizard, "Leveling frequency", FREQUENCIES, nullptr, nullptr,
                                              WizardMultipleChoiceMenu::TEXT);
    // Sorted by key: always, at boot, automatic, manual, once a day, once a week.
    EXPECT_EQ(entryTexts(menu), (std::vector<std::string>{"Always", "After startup", "Automatic", "Never",
                                                          "Every day", "Every week"}));
    EXPECT_EQ(menu->getTitleBar()->getText().toUtf8(), "Leveling frequency");
    std::vector<std::string> chosen;
    menu->attachOnSelect([&chosen](std::string const& key) { chosen.push_back(key); });
    bringForward(menu);
    // The first press needs no turn because the first entry is already focused; sixteen steps then
    // reach index 4, Every day, whose key is once a day.
    knob.press();
    knob.turn(4 * 4);
    knob.press();
    EXPECT_EQ(chosen, (std::vector<std::string>{"always", "once a day"}));
    EXPECT_EQ(procedures.answers(), std::vector<std::string>{}) << "the menu sends nothing itself";
}

TEST_F(WizardMultipleChoiceMenuTest, TooltipsAndTheReturnEntry)
{
    WizardMultipleChoiceMenu::Options const options{{"hotcart_0", "Hotcart 1"}, {"hotcart_1", "Hotcart 2"}};
    // Only hotcart_1 has a tooltip, so the other entry gets empty metadata.
    WizardMultipleChoiceMenu::Options const tooltips{{"hotcart_1", "Clean Hotcart 2"}};
    int returns = 0;
    // Passing a return callback adds a final '< Return' entry with a tooltip of its own.
    std::function<void()> const onReturn = [&returns] { ++returns; };
    auto* menu = new WizardMultipleChoiceMenu(wizard, "Select Hotcart", options, &tooltips, &onReturn,
                                              WizardMultipleChoiceMenu::TEXT);
    EXPECT_EQ(entryTexts(menu), (std::vector<std::string>{"Hotcart 1", "Hotcart 2", "< Return"}));
    auto const& entries = menu->getListbox()->getEntries();
    EXPECT_EQ(entries[0]->getMetaData().toUtf8(), "");
    EXPECT_EQ(entries[1]->getMetaData().toUtf8(), "Clean Hotcart 2");
    EXPECT_EQ(entries[2]->getMetaData().toUtf8(), "Back to the menu");
    bringForward(menu);
    // Eight steps move two entries, onto < Return.
    knob.turn(8);
    knob.press();
    EXPECT_EQ(returns, 1);
    EXPECT_TRUE(menu->isVisible()) << "the return callback decides what happens";
}

TEST_F(WizardMultipleChoiceMenuTest, CheckBoxesToggleAndReport)
{
    // Options may be given inline; CHECKBOX makes the menu use check box entries.
    auto* menu = new WizardMultipleChoiceMenu(wizard, "Options", {{"a", "First"}, {"b", "Second"}}, nullptr,
                                              nullptr, WizardMultipleChoiceMenu::CHECKBOX);
    std::vector<std::string> chosen;
    menu->attachOnSelect([&chosen](std::string const& key) { chosen.push_back(key); });
    bringForward(menu);
    // Four steps focus the second entry, b; the press both reports its key and ticks its box.
    knob.turn(4);
    knob.press();
    EXPECT_EQ(chosen, std::vector<std::string>{"b"});
    auto const* box = dynamic_cast<GuiListEntryCheckbox const*>(menu->getListbox()->getEntries()[1].get());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->getValue());
}

TEST_F(WizardMultipleChoiceMenuTest, ItOpensOnTheEntryTheFocusOptionNames)
{
    auto* menu = new WizardMultipleChoiceMenu(wizard, "Leveling frequency", FREQUENCIES, nullptr, nullptr,
                                              WizardMultipleChoiceMenu::TEXT);
    std::string current = "Every day";
    // The callback returns a label, not a key, and the menu opens on the entry with that label.
    menu->attachGetFocusOption([&current] { return current; });
    bringForward(menu);
    // Every day sits at index 4 in key order.
    EXPECT_EQ(menu->getListbox()->getSelectedIndex(), 4);
    procedures.finish(KEY);
    current = "no such entry";
    // The new start asks the callback again.
    procedures.start(KEY, STEP);
    EXPECT_EQ(menu->getListbox()->getSelectedIndex(), 0) << "the first entry when the text is unknown";
}

} // namespace
