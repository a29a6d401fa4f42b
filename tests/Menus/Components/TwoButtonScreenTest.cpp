/*
 * Checks TwoButtonScreen and its five presets, which are dialogs with a text label and a left and
 * a right button. The tests cover each preset's button texts and which callback a knob step and
 * press run, and whether the dialog hides after the answer. They also cover how the knob moves and
 * wraps between the buttons, how a text taller than its label is scrolled before the buttons are
 * reached, and the layout of text, separator and buttons. Buttons are found by comparing their
 * rectangles with GuiButton's LEFT_RECT and RIGHT_RECT. Each preset is described by a Preset built
 * from member pointers to its two answer setters.
 */
#include "Menus/Components/TwoButtonScreen.h"

#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Menus/Components/BackConfirmScreen.h"
#include "Menus/Components/BackContinueScreen.h"
#include "Menus/Components/CancelContinueScreen.h"
#include "Menus/Components/QuestionScreen.h"
#include "Menus/Components/SkipContinueScreen.h"
#include "Support/WidgetScreen.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using WidgetScreen::runFrames;

GuiWindow* window()
{
    return GuiWindow::getInstance();
}

// Collects every widget of type T in the screen's widget order.
template <typename T>
std::vector<T*> widgetsOf(GuiScreen const* screen)
{
    std::vector<T*> found;
    for (auto const& widget : screen->getWidgets()) {
        if (auto* typed = dynamic_cast<T*>(widget.get())) {
            found.push_back(typed);
        }
    }
    return found;
}

// Returns the first button whose rectangle equals place, or null, so a missing or moved button
// fails the ASSERTs that use it.
GuiButton* buttonAt(GuiScreen const* screen, Rectangle const& place)
{
    for (GuiButton* button : widgetsOf<GuiButton>(screen)) {
        if (Rectangle(button->getX(), button->getY(), button->getWidth(), button->getHeight()) == place) {
            return button;
        }
    }
    return nullptr;
}

// A preset built under a fresh parent screen, with its answers recorded.
struct Preset
{
    char const* name;
    std::function<TwoButtonScreen*(GuiScreen*, std::vector<std::string>&)> build;
    char const* left;
    char const* right;
    bool hides;
};

// Generic over the preset class so that each class's own setter names can be passed as member
// pointers. Each recorded answer names its side and whether the dialog was visible when the
// callback ran.
template <typename Screen>
Preset preset(char const* name, void (Screen::*onLeft)(std::function<void()>),
              void (Screen::*onRight)(std::function<void()>), char const* left, char const* right, bool hides)
{
    return {name,
            [onLeft, onRight](GuiScreen* parent, std::vector<std::string>& answers) {
                auto* screen = new Screen(parent, "Remove the build plate?");
                // Whether the dialog was still up while its callback ran.
                (screen->*onLeft)([screen, &answers] {
                    answers.push_back(std::string("left ") + (screen->isVisible() ? "visible" : "hidden"));
                });
                (screen->*onRight)([screen, &answers] {
                    answers.push_back(std::string("right ") + (screen->isVisible() ? "visible" : "hidden"));
                });
                return screen;
            },
            left, right, hides};
}

// Of the five presets, only cancel/continue stays open after an answer.
std::vector<Preset> presets()
{
    return {
        preset("back/confirm", &BackConfirmScreen::setOnBackAnswer, &BackConfirmScreen::setOnConfirmAnswer,
               "< RETURN", "CONFIRM", true),
        preset("back/continue", &BackContinueScreen::setOnBackAnswer,
               &BackContinueScreen::setOnContinueAnswer, "< RETURN", "CONTINUE", true),
        preset("cancel/continue", &CancelContinueScreen::setOnCancelAnswer,
               &CancelContinueScreen::setOnContinueAnswer, "CANCEL", "CONTINUE", false),
        preset("skip/continue", &SkipContinueScreen::setOnSkipAnswer,
               &SkipContinueScreen::setOnContinueAnswer, "SKIP", "CONTINUE", true),
        preset("question", &QuestionScreen::setOnNoAnswer, &QuestionScreen::setOnYesAnswer, "NO", "YES",
               true),
    };
}

TEST(TwoButtonScreenTest, PresetsAnswerWithTheirButtonsAndCloseOrStay)
{
    WidgetScreen::prepareFontsAndPictures();
    for (Preset const& p : presets()) {
        // One knob step forward answers with the right-hand button, one step
        // back with the left-hand one (wrapping from the first to the last).
        for (int const step : {1, -1}) {
            std::string const name = std::string(p.name) + (step > 0 ? ", right" : ", left");
            GuiScreen* parent = WidgetScreen::showNewScreen();
            std::vector<std::string> answers;
            TwoButtonScreen* screen = p.build(parent, answers);
            GuiButton* left = buttonAt(screen, GuiButton::LEFT_RECT);
            GuiButton* right = buttonAt(screen, GuiButton::RIGHT_RECT);
            ASSERT_NE(left, nullptr) << name;
            ASSERT_NE(right, nullptr) << name;
            EXPECT_EQ(left->getText().toUtf8(), p.left) << name;
            EXPECT_EQ(right->getText().toUtf8(), p.right) << name;

            screen->show();
            runFrames();
            // Right after opening, no button has the focus, so this press answers nothing.
            window()->handlePress();
            EXPECT_EQ(answers, std::vector<std::string>{})
                << name << ": a press before any turn does nothing";

            window()->handleRotate(step);
            runFrames();
            EXPECT_EQ(screen->getFocusedWidget(), step > 0 ? right : left) << name;
            window()->handlePress();
            std::string const answered = step > 0 ? "right visible" : "left visible";
            EXPECT_EQ(answers, std::vector<std::string>{answered}) << name << ": the callback runs first";
            // The dialog hides after the callback only for presets that set hides.
            EXPECT_EQ(screen->isVisible(), !p.hides) << name;
            // Closes this case's dialog together with its parent before the next case.
            parent->hideAll();
        }
    }
}

TEST(TwoButtonScreenTest, WithoutCallbacksTheButtonsOnlyClose)
{
    WidgetScreen::prepareFontsAndPictures();
    struct Case
    {
        char const* name;
        bool hideOnClick;
        int step;
    } const cases[] = {
        {"closing dialog, right", true, 1},
        {"closing dialog, left", true, -1},
        {"dialog that stays, right", false, 1},
    };
    for (auto const& c : cases) {
        GuiScreen* parent = WidgetScreen::showNewScreen();
        // Built directly with the texts NO and YES and the hide flag, with no callbacks set.
        auto* screen = new TwoButtonScreen(parent, "Text", "NO", "YES", c.hideOnClick);
        screen->show();
        runFrames();
        window()->handleRotate(c.step);
        window()->handlePress();
        EXPECT_EQ(screen->isVisible(), !c.hideOnClick) << c.name;
        parent->hideAll();
    }
}

TEST(TwoButtonScreenTest, TheKnobMovesBetweenTheButtonsAndWrapsRound)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* parent = WidgetScreen::showNewScreen();
    auto* screen = new QuestionScreen(parent, "Abort the print?");
    GuiButton* left = buttonAt(screen, GuiButton::LEFT_RECT);
    GuiButton* right = buttonAt(screen, GuiButton::RIGHT_RECT);
    screen->show();
    runFrames();
    // Traced from no focus: 1 step reaches the right button, 8 more wrap to the left, and 8 more
    // go back to the right. Then -1 goes to the left, and -8 wraps to the right.
    struct Step
    {
        int turn;
        GuiButton* focused;
    } const steps[] = {{1, right}, {8, left}, {8, right}, {-1, left}, {-8, right}};
    for (auto const& step : steps) {
        window()->handleRotate(step.turn);
        runFrames();
        EXPECT_EQ(screen->getFocusedWidget(), step.focused) << step.turn;
    }
}

TEST(TwoButtonScreenTest, ATextTallerThanTheLabelIsScrolledFirstWithoutWrapping)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* parent = WidgetScreen::showNewScreen();
    UnicodeString const longText = UnicodeString("The nozzle must be cleaned first. ") * 6;
    auto* screen = new QuestionScreen(parent, longText);
    GuiLabel* label = widgetsOf<GuiLabel>(screen).front();
    GuiButton* left = buttonAt(screen, GuiButton::LEFT_RECT);
    GuiButton* right = buttonAt(screen, GuiButton::RIGHT_RECT);
    screen->show();
    runFrames();
    int const rows = label->getFocusSize();
    // Makes sure the text needs more than 8 focus rows, so the steps below really scroll it.
    ASSERT_GT(rows, 8);
    EXPECT_EQ(screen->getFocusedWidget(), label);
    EXPECT_EQ(screen->getFocusValue(), 0);

    // Turning backwards from the top of the text stays on the text at 0.
    window()->handleRotate(-1);
    runFrames();
    EXPECT_EQ(screen->getFocusedWidget(), label) << "no wrap from the text to the last button";
    EXPECT_EQ(screen->getFocusValue(), 0);
    window()->handleRotate(3);
    runFrames();
    EXPECT_EQ(screen->getFocusValue(), 3) << "the knob scrolls the text";
    // The remaining rows of text bring the focus onto the right button.
    window()->handleRotate(rows - 3);
    runFrames();
    EXPECT_EQ(screen->getFocusedWidget(), right);
    // After a scrolled text, the left button ends the focus order, and further steps keep the
    // focus there.
    window()->handleRotate(8 + 20);
    runFrames();
    EXPECT_EQ(screen->getFocusedWidget(), left) << "the last button holds the focus";

    // Reused with a text that fits, the dialog opens with nothing focused and wraps again.
    screen->hideAll();
    runFrames();
    screen->setInfoText("Abort?");
    screen->show();
    runFrames();
    EXPECT_EQ(screen->getFocusedWidget(), nullptr);
    // From no focus, -1 wraps to the left button, as it does for a short text.
    window()->handleRotate(-1);
    runFrames();
    EXPECT_EQ(screen->getFocusedWidget(), left);
}

// The label sits where an InfoScreen without a title puts it, covering rows 5 to 47.
TEST(TwoButtonScreenTest, LayoutOfTextSeparatorAndButtons)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* parent = WidgetScreen::showNewScreen();
    auto* screen = new BackConfirmScreen(parent, "Confirm the new build plate.");
    GuiLabel* label = widgetsOf<GuiLabel>(screen).front();
    EXPECT_EQ(Rectangle(label->getX(), label->getY(), label->getWidth(), label->getHeight()),
              Rectangle(1, 5, 126, 43));
    screen->show();
    runFrames();
    // The separator row is lit from x 1 to 126; the text stays inside its label.
    EXPECT_EQ(WidgetScreen::litBox(Rectangle(0, 49, 128, 1)), Rectangle(1, 49, 126, 1));
    // The lit text starts at row 5 or later and ends by row 48, so it stays within its label.
    Rectangle const text = WidgetScreen::litBox(Rectangle(0, 0, 128, 49));
    EXPECT_GT(text.h, 0);
    EXPECT_GE(text.y, 5);
    EXPECT_LE(text.y + text.h, 48);
}

} // namespace
