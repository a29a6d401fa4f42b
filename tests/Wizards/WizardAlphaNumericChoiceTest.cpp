/*
 * Checks the alphanumeric choice page built by the offset helper and by direct construction. It
 * covers the option list, how a key is matched to an option text, focusing, knob turning and
 * pressing, and the label layout. The offset page has 81 options from -20 to +20 in steps of 0.5,
 * that is 40 / 0.5 + 1. A key without an option comes back as "nt(" plus the key.
 */
#include "Wizards/WizardAlphaNumericChoice.h"

#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Support/GoldenFrame.h"
#include "Support/WizardFixture.h"
#include "Wizards/Wizard.h"
#include "Wizards/WizardXyOffsetChoicesHelper.h"

#include <string>
#include <vector>

namespace {

using WizardAlphaNumericChoiceTest = WizardFixture;

TEST_F(WizardAlphaNumericChoiceTest, TheOffsetChoiceRunsFromMinusTwentyToTwentyInHalves)
{
    WizardAlphaNumericChoice* page =
        WizardXyOffsetChoicesHelper::createOffsetChoiceScreen(wizard, "Set the X offset");
    GuiAlphaNumericInput* input = page->getInput();
    // Four focus units per option; the knob test relies on this, where a turn of 4 moves one
    // option.
    EXPECT_EQ(input->getFocusSize(), 81 * 4);
    EXPECT_EQ(input->getValue(), "+00.0") << "the middle option";
    EXPECT_EQ(page->getFocusedWidget(), input);
    struct Case
    {
        char const* key;
        char const* text;
    } const cases[] = {
        {"-20.0", "-20.0"}, {"-19.5", "-19.5"}, {"-0.5", "-00.5"}, {"0", "+00.0"},       {"1.5", "+01.5"},
        {"+20", "+20.0"},   {"1.504", "+01.5"}, {"", "+00.0"},     {"1.25", "nt(1.25)"}, {"left", "nt(left)"},
    };
    // Keys are compared as numbers: "1.504" and "+20" find their options, while "1.25", between
    // two options, finds none. An empty key gives the middle option.
    for (auto const& c : cases) {
        EXPECT_EQ(page->getTextForOption(c.key).toUtf8(), c.text) << c.key;
    }
}

TEST_F(WizardAlphaNumericChoiceTest, SetFocusSelectsTheOptionAndShowsItAsTheCurrentValue)
{
    WizardAlphaNumericChoice* page =
        WizardXyOffsetChoicesHelper::createOffsetChoiceScreen(wizard, "Set the X offset");
    page->setFocus("-1.5");
    EXPECT_EQ(page->getInput()->getValue(), "-01.5");
    EXPECT_EQ(page->getCurrentValueLabel()->getText().toUtf8(), "-01.5");
}

TEST_F(WizardAlphaNumericChoiceTest, WordsCompareAsWordsNotAsZero)
{
    // The last argument is the default key, which an empty key looks up; "0" matches only the
    // option whose key is "0".
    auto* page = new WizardAlphaNumericChoice(
        wizard, "Pick", {{"Never", "manual"}, {"Always", "always"}, {"Zero", "0"}}, "always");
    EXPECT_EQ(page->getTextForOption("0").toUtf8(), "Zero");
    EXPECT_EQ(page->getTextForOption("manual").toUtf8(), "Never");
    EXPECT_EQ(page->getTextForOption("").toUtf8(), "Always") << "an empty key is the default";
    EXPECT_EQ(page->getTextForOption("often").toUtf8(), "nt(often)");
}

TEST_F(WizardAlphaNumericChoiceTest, TheKnobChoosesAndThePressSendsTheChoiceOncePerStep)
{
    WizardAlphaNumericChoice* page =
        WizardXyOffsetChoicesHelper::createOffsetChoiceScreen(wizard, "Set the Y offset");
    page->setFocus("1.5");
    bringForward(page);
    // From +01.5, a turn of 4 moves one option to +02.0; the second press sends nothing more until
    // the next step.
    knob.turn(4);
    knob.press();
    knob.press();
    EXPECT_EQ(procedures.answers(), std::vector<std::string>{message("USER_INPUT +02.0")});
    // The ends hold: no wrap round from the last option to the first.
    knob.turn(400);
    EXPECT_EQ(page->getInput()->getValue(), "+20.0");
    EXPECT_GOLDEN_FRAME("wizard_alphanumeric_choice");
}

TEST_F(WizardAlphaNumericChoiceTest, TheRowsLineUpUnderTheCaption)
{
    WizardAlphaNumericChoice* page =
        WizardXyOffsetChoicesHelper::createOffsetChoiceScreen(wizard, "Set the X offset");
    std::vector<GuiLabel*> labels = widgetsOf<GuiLabel>(page);
    // Title, caption, " : ", current value, caption, " : ", usage tip, button.
    ASSERT_EQ(labels.size(), 8u);
    int const caption = labels[1]->getWidth();
    EXPECT_GT(caption, 0);
    EXPECT_EQ(rectOf(labels[0]), Rectangle(1, 5, 126, 12));
    EXPECT_EQ(rectOf(labels[1]), Rectangle(1, 15, caption, 12));
    EXPECT_EQ(rectOf(labels[2]), Rectangle(caption, 15, labels[2]->getWidth(), 12));
    // The value column starts where the caption and the " : " label end and runs to x 126; the
    // input in the second row uses the same column.
    int const value = caption + labels[2]->getWidth();
    EXPECT_EQ(rectOf(labels[3]), Rectangle(value, 15, 126 - value, 12));
    EXPECT_EQ(rectOf(labels[4]), Rectangle(1, 26, caption, 12));
    EXPECT_EQ(rectOf(page->getInput()), Rectangle(value, 26, 126 - value, 12));
    EXPECT_EQ(rectOf(labels[6]), Rectangle(1, 38, 126, 12));
    EXPECT_EQ(labels[7]->getText().toUtf8(), "CLICK TO CONTINUE");
}

} // namespace
