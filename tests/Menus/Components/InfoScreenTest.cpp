/*
 * Checks InfoScreen, a text with an optional title and one button, on the test display. It covers
 * where the label and button sit with and without a title, where the focus starts, and what a
 * press does by default or with a callback. It also checks how a long text is scrolled before the
 * button is reached. Each test shows the screen over a fresh parent, runs frames so the screen
 * draws and takes the focus, and drives it through the GuiWindow singleton's rotate and press
 * handlers.
 */
#include "Menus/Components/InfoScreen.h"

#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiTitleBar.h"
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

// Returns the first widget of type T in the screen's widget order, or null when there is none.
template <typename T>
T* firstOf(GuiScreen const* screen)
{
    for (auto const& widget : screen->getWidgets()) {
        if (auto* typed = dynamic_cast<T*>(widget.get())) {
            return typed;
        }
    }
    return nullptr;
}

// Packs a widget's position and size so that a whole layout can be compared in one expectation.
Rectangle rectOf(GuiWidget const* widget)
{
    return Rectangle(widget->getX(), widget->getY(), widget->getWidth(), widget->getHeight());
}

TEST(InfoScreenTest, TheTextStartsBelowTheTitleOrAtTheTop)
{
    WidgetScreen::prepareFontsAndPictures();
    // An empty title gives no title bar and a label from y 5 that is 43 rows high. A title moves
    // the label to y 16 with 32 rows, so in both cases the label ends at row 48.
    struct Case
    {
        char const* title;
        bool titleBar;
        Rectangle label;
    } const cases[] = {
        {"", false, Rectangle(1, 5, 126, 43)},
        {"BUILD PLATE", true, Rectangle(1, 16, 126, 32)},
    };
    for (auto const& c : cases) {
        GuiScreen* parent = WidgetScreen::showNewScreen();
        auto* screen = new InfoScreen(parent, c.title, "Remove the build plate.");
        EXPECT_EQ(firstOf<GuiTitleBar>(screen) != nullptr, c.titleBar) << c.title;
        EXPECT_EQ(rectOf(firstOf<GuiLabel>(screen)), c.label) << c.title;
        GuiButton* button = firstOf<GuiButton>(screen);
        EXPECT_EQ(rectOf(button), GuiButton::FULL_WIDTH_RECT);
        EXPECT_EQ(button->getText().toUtf8(), "CONTINUE");

        // A title set on a screen without a title bar changes nothing.
        screen->setTitleText("OTHER");
        screen->show();
        runFrames();
        // Lit pixels in the top five rows can come only from a title bar.
        Rectangle const top = WidgetScreen::litBox(Rectangle(0, 0, 128, 5));
        EXPECT_EQ(top.h > 0, c.titleBar) << c.title;
        // Closes this case's screens so the next case starts from a fresh parent.
        parent->hideAll();
    }
}

TEST(InfoScreenTest, TheButtonHasTheFocusAndClosesTheScreenByDefault)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* parent = WidgetScreen::showNewScreen();
    auto* screen = new InfoScreen(parent, "", "Done.");
    GuiButton* button = firstOf<GuiButton>(screen);
    screen->show();
    runFrames();
    EXPECT_EQ(screen->getFocusedWidget(), button);
    EXPECT_EQ(screen->getFocusValue(), 4) << "the button's middle position";
    EXPECT_TRUE(button->hasFocus());

    window()->handleRotate(20);
    runFrames();
    EXPECT_EQ(screen->getFocusedWidget(), button) << "no wrap, nothing else to focus";
    // The default action hides the screen at once, before any frame runs. The parent becomes the
    // active screen only after the next frames.
    window()->handlePress();
    EXPECT_FALSE(screen->isVisible());
    runFrames();
    EXPECT_EQ(window()->getActiveScreen(), parent);
}

TEST(InfoScreenTest, AnotherCallbackReplacesTheDefaultActionAndDoesNotClose)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* parent = WidgetScreen::showNewScreen();
    auto* screen = new InfoScreen(parent, "", "Done.");
    int presses = 0;
    // A callback set here runs on every press in place of hiding, so the screen is still up after
    // two presses.
    screen->setOnButton([&presses] { ++presses; });
    screen->setButtonText("OK");
    screen->show();
    runFrames();
    window()->handlePress();
    window()->handlePress();
    EXPECT_EQ(presses, 2);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(firstOf<GuiButton>(screen)->getText().toUtf8(), "OK");
}

// A screen whose default action is its own, and whose text comes from its update.
class CountingInfoScreen : public InfoScreen
{
public:
    using InfoScreen::InfoScreen;
    // Counts instead of running the base action, so a press on the button never hides this screen.
    void executeDefaultAction() override { ++actions; }
    void onUpdate() override
    {
        // The base update runs first and the text is set again on every update. A text assigned
        // before show therefore takes effect in the first frames.
        InfoScreen::onUpdate();
        setInfoText(text);
    }
    int actions = 0;
    UnicodeString text = "short";
};

TEST(InfoScreenTest, ALongTextIsScrolledBeforeTheButtonAndTheDerivedActionRuns)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* parent = WidgetScreen::showNewScreen();
    auto* screen = new CountingInfoScreen(parent, "TITLE", "");
    // The text that onUpdate sets decides the focus when the screen opens.
    screen->text = UnicodeString("Turn the knob to read on. ") * 8;
    auto* label = firstOf<GuiLabel>(screen);
    screen->show();
    runFrames();
    // A text taller than the label takes the focus at value 0, the top of the text. A press there
    // reaches no action.
    EXPECT_EQ(screen->getFocusedWidget(), label);
    EXPECT_EQ(screen->getFocusValue(), 0);
    window()->handlePress();
    EXPECT_EQ(screen->actions, 0) << "a press on the text does nothing";

    // Rotating by the label's focus size scrolls past the end of the text and onto the button.
    window()->handleRotate(label->getFocusSize());
    runFrames();
    EXPECT_EQ(screen->getFocusedWidget(), firstOf<GuiButton>(screen));
    window()->handlePress();
    EXPECT_EQ(screen->actions, 1);
    // The derived action replaced hiding, so the screen stays visible.
    EXPECT_TRUE(screen->isVisible());
}

} // namespace
