/*
 * Tests GuiButton and GuiMainMenuButton on fresh screens built by WidgetScreen. The cases cover
 * where each kind sits in the bottom row and how knob steps move the focus between buttons. They
 * also check that a press runs the focused button's callback, that text is centred, clipped and
 * scrolled, and that a screen can hide its buttons. Frames are drawn with runFrames and checked
 * with showsImageAt, with lit and dark bounding boxes, and against two golden frames.
 */
#include "Gui/Widgets/GuiButton.h"

#include "Gui/GuiImage.h"
#include "Gui/GuiScreen.h"
#include "Gui/GuiTextImage.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiBottomSeparator.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiMainMenuButton.h"
#include "Support/CanvasProbe.h"
#include "Support/GoldenFrame.h"
#include "Support/WidgetScreen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using WidgetScreen::runFrames;
using WidgetScreen::showsImageAt;

GuiWindow* window()
{
    return GuiWindow::getInstance();
}

// Builds a rectangle from the widget's getters so a placement can be compared as one value.
Rectangle rectOf(GuiWidget const* widget)
{
    return Rectangle(widget->getX(), widget->getY(), widget->getWidth(), widget->getHeight());
}

TEST(GuiButtonTest, TheKindChoosesThePlaceInTheBottomRow)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    struct Case
    {
        GuiButton::ButtonKind kind;
        Rectangle rect;
    } const cases[] = {
        {GuiButton::BUTTON_FULL_WIDTH, Rectangle(1, 51, 126, 12)},
        {GuiButton::BUTTON_LEFT, Rectangle(1, 51, 62, 12)},
        {GuiButton::BUTTON_RIGHT, Rectangle(65, 51, 62, 12)},
        {static_cast<GuiButton::ButtonKind>(7), Rectangle(1, 51, 126, 12)},
    };
    for (auto const& c : cases) {
        // An unknown kind such as 7 falls back to the full-width place; the kind is streamed into
        // the failure message to tell the cases apart.
        EXPECT_EQ(rectOf(new GuiButton(screen, "OK", c.kind)), c.rect) << c.kind;
    }
}

TEST(GuiButtonTest, TheKnobPassesEachButtonInEightStepsAndThePressRunsTheFocusedOne)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    std::vector<std::string> pressed;
    // right is created first, so it comes first in focus order even though it sits on the right.
    auto* right = new GuiButton(screen, "YES", GuiButton::BUTTON_RIGHT);
    auto* left = new GuiButton(screen, "NO", GuiButton::BUTTON_LEFT);
    right->setCallback([&pressed] { pressed.push_back("YES"); });
    left->setCallback([&pressed] { pressed.push_back("NO"); });
    runFrames();

    // Nothing has the focus yet: a press does nothing.
    window()->handlePress();
    EXPECT_EQ(pressed, std::vector<std::string>{});
    struct Step
    {
        int turn;
        GuiButton* focused;
        int value;
    } const steps[] = {
        {1, right, 0}, {7, right, 7}, {1, left, 0}, {8, right, 0}, {-1, left, 7}, {-8, right, 7},
    };
    // Each button takes eight steps, and the focus value counts them from 0 to 7. 1 step focuses
    // right at 0, 7 more reach 7, one more moves to left at 0, and 8 from there wrap to right; -1
    // from right at 0 wraps back to left at 7.
    for (auto const& step : steps) {
        window()->handleRotate(step.turn);
        runFrames();
        EXPECT_EQ(screen->getFocusedWidget(), step.focused) << step.turn;
        EXPECT_EQ(screen->getFocusValue(), step.value) << step.turn;
        EXPECT_EQ(right->hasFocus(), step.focused == right);
        EXPECT_EQ(left->hasFocus(), step.focused == left);
        // The focused button is a lit bar; the other has lit text only.
        EXPECT_EQ(WidgetScreen::darkBox(rectOf(step.focused)).w < 62, true);
        // The press after each step runs the button focused at that moment, which builds the
        // expected list.
        window()->handlePress();
    }
    EXPECT_EQ(pressed, (std::vector<std::string>{"YES", "YES", "NO", "YES", "NO", "YES"}));
}

TEST(GuiButtonTest, TheTextIsCentredAndFollowsChanges)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* button = new GuiButton(screen, "CONTINUE", GuiButton::BUTTON_FULL_WIDTH);
    runFrames();
    GuiTextImage const text("CONTINUE", 124, GuiTextImage::CENTER);
    // (x + w / 2 - width / 2, y + h / 2 - height / 2) = (64 - 24, 57 - 5).
    EXPECT_TRUE(showsImageAt(text, 40, 52, true));

    button->setText("OK");
    // Focused, the button is drawn as a filled bar, so the text is checked in the other polarity
    // and the lit box is the whole button.
    screen->focusWidget(button, 0);
    runFrames();
    GuiTextImage const ok("OK", 124, GuiTextImage::CENTER);
    EXPECT_TRUE(showsImageAt(ok, 58, 52, false));
    EXPECT_EQ(WidgetScreen::litBox(), Rectangle(1, 51, 126, 12));
}

TEST(GuiButtonTest, LongAndEmptyTextsStayInsideTheButton)
{
    WidgetScreen::prepareFontsAndPictures();
    struct Case
    {
        char const* name;
        UnicodeString text;
        bool focused;
    } const cases[] = {
        {"empty", "", false},
        {"empty, focused", "", true},
        {"wraps to several lines", UnicodeString("CONTINUE ") * 10, false},
        {"one long word", UnicodeString("W") * 100, true},
    };
    for (auto const& c : cases) {
        GuiScreen* screen = WidgetScreen::showNewScreen();
        auto* button = new GuiButton(screen, c.text, GuiButton::BUTTON_LEFT);
        if (c.focused) {
            screen->focusWidget(button, 0);
        }
        runFrames();
        // Long, wrapped and empty texts, focused or not, light nothing outside the left button's
        // rectangle.
        EXPECT_EQ(WidgetScreen::litPixelsOutside(GuiButton::LEFT_RECT), 0) << c.name;
        screen->hideAll();
    }
}

TEST(GuiButtonTest, AScreenKnowsWhetherItShowsButtons)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* label = new GuiLabel(screen, "text", false, GuiFontFactory::SIZE_10);
    EXPECT_FALSE(screen->areButtonsVisible());

    auto* button = new GuiButton(screen, "OK", GuiButton::BUTTON_RIGHT);
    auto* big = new GuiMainMenuButton(screen, "PRINT", GuiButton::BUTTON_FULL_WIDTH);
    EXPECT_TRUE(screen->areButtonsVisible());
    button->setVisible(false);
    // Hiding the plain button still leaves the main-menu button, which counts as a button.
    EXPECT_TRUE(screen->areButtonsVisible()) << "a main-menu button is a button too";

    screen->focusWidget(big, 0);
    // hideButtons hides every button but keeps other widgets, and drops the focus when a button
    // held it.
    screen->hideButtons();
    EXPECT_FALSE(screen->areButtonsVisible());
    EXPECT_FALSE(big->isVisible());
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(screen->getFocusedWidget(), nullptr) << "a hidden button keeps no focus";
}

TEST(GuiButtonTest, AFocusedMainMenuButtonScrollsItsLongTextAfterThirtyFrames)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    // 25 characters: 150 pixels in a place of 126 - 14.
    UnicodeString const text("MATERIAL/HOTCART SETTINGS");
    auto* button = new GuiMainMenuButton(screen, text, GuiButton::BUTTON_FULL_WIDTH);
    button->setImage("icon_material.png");
    button->setRect(1, 12, 126, 17);
    auto* other = new GuiMainMenuButton(screen, "SYSTEM", GuiButton::BUTTON_FULL_WIDTH);
    other->setImage("icon_system.png");
    other->setRect(1, 29, 126, 17);
    runFrames();

    // Unfocused: the icon at (x + 1, y + (17 - 11) / 2), the text 3 pixels
    // after it and 2 into the scroller, at y + 4.
    GuiImage const icon("icon_material.png");
    EXPECT_TRUE(showsImageAt(icon, 2, 15, true));
    GuiTextImage const start("MATERIAL/HOTCA", 1000, GuiTextImage::LEFT);
    EXPECT_TRUE(showsImageAt(start, 1 + 12 + 3 + 2, 16, true));

    window()->handleRotate(1);
    // For 30 frames after gaining the focus the text has not moved.
    runFrames(30);
    EXPECT_TRUE(button->hasFocus());
    EXPECT_TRUE(showsImageAt(icon, 2, 15, false));
    EXPECT_TRUE(showsImageAt(start, 18, 16, false)) << "still for 30 frames";
    runFrames(3);
    GuiTextImage const moved("ATERIAL/HOTCAR", 1000, GuiTextImage::LEFT);
    // Three more frames move the text 3 pixels left, so the first character is partly gone and the
    // second, 6 pixels on, starts at 18 + 6 - 3 = 21.
    EXPECT_TRUE(showsImageAt(moved, 18 + 6 - 3, 16, false)) << "then a pixel a frame";

    // Losing the focus puts the text back at its start.
    window()->handleRotate(8);
    runFrames();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_TRUE(showsImageAt(start, 18, 16, true));
}

TEST(GuiButtonTest, AMainMenuButtonWithoutIconStartsItsTextAtTheLeft)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* button = new GuiMainMenuButton(screen, "PRINT", GuiButton::BUTTON_FULL_WIDTH);
    button->setRect(1, 12, 126, 17);
    runFrames();
    // Without an icon the text starts at 1 + 3 + 2 = 6, so the icon's share of the offset drops
    // out.
    EXPECT_TRUE(showsImageAt(GuiTextImage("PRINT", 1000, GuiTextImage::LEFT), 1 + 3 + 2, 16, true));
    EXPECT_EQ(WidgetScreen::litPixelsOutside(Rectangle(1, 12, 126, 17)), 0);
}

TEST(GuiButtonTest, GoldenTwoButtonsWithTheRightOneFocused)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* info = new GuiLabel(screen, "Do you want to abort the print?", true, GuiFontFactory::SIZE_10);
    info->setRect(1, 5, 126, 43);
    new GuiBottomSeparator(screen, 1, 49, 126, 49);
    new GuiButton(screen, "YES", GuiButton::BUTTON_RIGHT);
    new GuiButton(screen, "< RETURN", GuiButton::BUTTON_LEFT);
    runFrames();
    // One step focuses YES, which was created before RETURN.
    window()->handleRotate(1);
    runFrames();
    EXPECT_GOLDEN_FRAME("buttons_right_focused");
}

TEST(GuiButtonTest, GoldenMainMenuWithTheSecondButtonFocused)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    char const* const texts[] = {"PRINT", "MATERIAL/HOTCART", "SYSTEM"};
    char const* const icons[] = {"icon_print.png", "icon_material.png", "icon_system.png"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new GuiMainMenuButton(screen, texts[i], GuiButton::BUTTON_FULL_WIDTH);
        button->setImage(icons[i]);
        button->setRect(1, 12 + 17 * i, 126, 17);
    }
    runFrames();
    // The first step focuses PRINT at value 0 and eight more move to MATERIAL/HOTCART.
    window()->handleRotate(9);
    runFrames();
    EXPECT_GOLDEN_FRAME("main_menu_button_focused");
}

} // namespace
