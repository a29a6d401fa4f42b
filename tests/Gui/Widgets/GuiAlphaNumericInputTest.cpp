/*
 * Tests GuiAlphaNumericInput, a widget whose knob picks one option from a list, each option
 * pairing a display text with a value. Each case shows a fresh screen through WidgetScreen and
 * adds the input. It then drives the input with setFocus, handleRotate, handlePress and runFrames,
 * and reads back the chosen value, the focus state and the canvas. The cases cover how an initial
 * value picks an option, how four knob steps move one option with or without wrap, how the text is
 * centred and cut to the widget, and why an empty option list breaks nothing.
 */
#include "Gui/Widgets/GuiAlphaNumericInput.h"

#include "Gui/GuiScreen.h"
#include "Gui/GuiTextImage.h"
#include "Gui/GuiWindow.h"
#include "Support/CanvasProbe.h"
#include "Support/WidgetScreen.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using WidgetScreen::runFrames;
using WidgetScreen::showsImageAt;
using Options = std::vector<GuiAlphaNumericInput::Option>;

Options const ABC{{"Alpha", "a"}, {"Bravo", "b"}, {"Charlie", "c"}};

GuiWindow* window()
{
    return GuiWindow::getInstance();
}

std::string lower(std::string text)
{
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

TEST(GuiAlphaNumericInputTest, TheInitialValueChoosesTheOption)
{
    WidgetScreen::prepareFontsAndPictures();
    struct Case
    {
        char const* name;
        std::string initial;
        bool ignoreCase;
        int selected;
        bool focused;
        int value;
    } const cases[] = {
        {"empty: the first, without focus", "", false, 0, false, 0},
        {"the third, focused there", "c", false, 2, true, 8},
        {"unknown: the first, without focus", "x", false, 0, false, 0},
        {"other case, compared exactly", "C", false, 0, false, 0},
        {"other case, compared without case", "C", true, 2, true, 8},
    };
    for (auto const& c : cases) {
        GuiScreen* screen = WidgetScreen::showNewScreen();
        auto* input = new GuiAlphaNumericInput(screen, ABC, "", true);
        if (c.ignoreCase) {
            // The default comparison is exact, so "C" matches nothing until this case-blind one is
            // set.
            input->setCompareFunction([](std::string a, std::string b) { return lower(a) == lower(b); });
        }
        // A match focuses the input at four steps per option, so index 2 gives focus value 8; with
        // no match the first option stays selected and the input stays unfocused.
        input->setFocus(c.initial);
        EXPECT_EQ(input->getSelectedIndex(), c.selected) << c.name;
        EXPECT_EQ(screen->getFocusedWidget() == input, c.focused) << c.name;
        EXPECT_EQ(screen->getFocusValue(), c.value) << c.name;
        screen->hideAll();
    }
}

TEST(GuiAlphaNumericInputTest, TextsForValues)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* input = new GuiAlphaNumericInput(screen, ABC, "b", true);
    EXPECT_EQ(input->getValue(), "b");
    EXPECT_EQ(input->getTextForOption("c"), UnicodeString("Charlie"));
    // A value with no option, the empty one included, gets a placeholder text built around it
    // instead of an empty string.
    EXPECT_EQ(input->getTextForOption("x"), UnicodeString("nt(x)"));
    EXPECT_EQ(input->getTextForOption(""), UnicodeString("nt()"));
    // 7 is the length of "Charlie", the longest option text.
    EXPECT_EQ(input->getMaxDisplayCharacters(), 7);
}

TEST(GuiAlphaNumericInputTest, TheKnobStepsThroughTheOptionsWithOrWithoutWrap)
{
    WidgetScreen::prepareFontsAndPictures();
    struct Case
    {
        char const* name;
        bool wrap;
        std::vector<int> turns;
        std::string value;
    } const cases[] = {
        {"four steps an option", true, {4}, "b"},
        {"three steps stay", true, {3}, "a"},
        {"past the last to the first", true, {12}, "a"},
        {"before the first to the last", true, {-1}, "c"},
        {"stops at the last", false, {40}, "c"},
        {"stops at the first", false, {-40}, "a"},
        {"stops at the first, then steps on", false, {-40, 4}, "b"},
    };
    for (auto const& c : cases) {
        GuiScreen* screen = WidgetScreen::showNewScreen();
        // Every case starts at "a", index 0, so 4 steps reach "b", 3 stay on "a", 12 go round all
        // three options, and with wrap -1 lands on the last option.
        auto* input = new GuiAlphaNumericInput(screen, ABC, "a", c.wrap);
        int clicks = 0;
        input->setCallback([&clicks] { ++clicks; });
        runFrames();
        for (int turn : c.turns) {
            // Without wrap the focus value stops at an end and surplus steps are not kept, so 4
            // steps after -40 still reach "b".
            window()->handleRotate(turn);
        }
        EXPECT_EQ(input->getValue(), c.value) << c.name;
        window()->handlePress();
        // The press runs the callback once, whichever option is chosen.
        EXPECT_EQ(clicks, 1) << c.name;
        screen->hideAll();
    }
}

TEST(GuiAlphaNumericInputTest, TheCurrentOptionIsCentredAndKeepsToTheWidgetsColumns)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    Options const options{{"A", "a"}, {UnicodeString("W") * 40, "w"}};
    auto* input = new GuiAlphaNumericInput(screen, options, "a", true);
    input->setRect(40, 26, 86, 12);
    runFrames();
    // (86 - 6) / 2 = 40 in from x 40; no highlight.
    EXPECT_TRUE(showsImageAt(GuiTextImage("A", 1000, GuiTextImage::LEFT), 80, 26, true));
    EXPECT_EQ(WidgetScreen::litPixelsOutside(Rectangle(80, 26, 6, 10)), 0);

    window()->handleRotate(4);
    runFrames();
    EXPECT_EQ(input->getValue(), "w");
    EXPECT_EQ(WidgetScreen::litPixelsOutside(Rectangle(40, 26, 86, 10)), 0);
    // The 40-character option is far wider than 86 pixels; it is cut at the widget's edges rather
    // than left out, so more than 80 columns light.
    EXPECT_GT(WidgetScreen::litBox().w, 80) << "cut at the columns, not left out";
}

TEST(GuiAlphaNumericInputTest, WithoutOptionsNothingIsChosenAndNothingBreaks)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* input = new GuiAlphaNumericInput(screen, Options{}, "a", false);
    // With no options the focus size is 0, so the screen never focuses the input and rotate and
    // press have nothing to act on.
    EXPECT_EQ(input->getFocusSize(), 0);
    EXPECT_EQ(input->getValue(), "");
    EXPECT_EQ(input->getMaxDisplayCharacters(), 0);
    runFrames();
    window()->handleRotate(5);
    window()->handlePress();
    runFrames();
    EXPECT_EQ(screen->getFocusedWidget(), nullptr);
    EXPECT_EQ(CanvasProbe::litPixels(), std::vector<std::string>{});
    // A stale focus value from outside keeps to the options there are.
    screen->focusWidget(input, 17);
    EXPECT_EQ(input->getValue(), "");
    runFrames();
}

} // namespace
