/*
 * Checks GuiLabel on the 128 by 64 display: how its focus size follows the height of its wrapped
 * text, how a tall text scrolls one row per knob step beside a two-column thumb, centring and
 * inversion, losing the slider when a new text fits, hiding, bad sizes and positions, the
 * bottom-row buttons and a golden frame. Each test prepares fonts and pictures, shows a fresh
 * screen, adds widgets to it, runs frames, turns the knob through the window and reads the canvas
 * back through CanvasProbe and WidgetScreen.
 */
#include "Gui/Widgets/GuiLabel.h"

#include "Gui/GuiScreen.h"
#include "Gui/GuiTextImage.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiReturnButton.h"
#include "Gui/Widgets/GuiSingleButton.h"
#include "Gui/Widgets/GuiSlider.h"
#include "Support/CanvasProbe.h"
#include "Support/GoldenFrame.h"
#include "Support/WidgetScreen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using WidgetScreen::runFrames;
using WidgetScreen::showsImageAt;

// Five lines of the 10-pixel font: 50 rows.
UnicodeString const FIVE_LINES("one\ntwo\nthree\nfour\nfive");

// Knob turns reach widgets through this one window's handleRotate.
GuiWindow* window()
{
    return GuiWindow::getInstance();
}

// Reads the canvas rows from to to, both included, each cut to the columns left to right, so two
// parts of a frame compare as vectors; rows(5, 24, 1, 124) gives 20 strings of 124 characters.
std::vector<std::string> rows(int from, int to, int left, int right)
{
    std::vector<std::string> result;
    for (int y = from; y <= to; ++y) {
        result.push_back(CanvasProbe::row(y, left, right));
    }
    return result;
}

// The focus size is the height of the laid-out text less the label's height: "Hello" is one 10-row
// line, so 10 - 12 = -2; five lines are 50 rows, so 50 - 20 = 30; 150 characters at four words a
// line make 80 rows, so 80 - 12 = 68; an empty text has 0 rows, so 0 - 12 = -12. A single-line
// label reports -1 here. Only a positive size lets the label take the focus and show its slider.
TEST(GuiLabelTest, FocusSizeIsTheRowsAWrappedTextIsTooTall)
{
    WidgetScreen::prepareFontsAndPictures();
    struct Case
    {
        char const* name;
        UnicodeString text;
        bool multiLine;
        // Label height in rows; every case is 126 columns wide.
        int height;
        int focusSize;
        bool focusable;
    } const cases[] = {
        {"a wrapped text that fits", "Hello", true, 12, -2, false},
        {"exactly as tall as the label", "Hello", true, 10, 0, false},
        {"30 rows too tall", FIVE_LINES, true, 20, 30, true},
        // Four words a line, eight lines.
        {"wrapped to the width", UnicodeString("word ") * 30, true, 12, 68, true},
        {"single line", FIVE_LINES, false, 12, -1, false},
        {"empty", "", true, 12, -12, false},
    };
    // Each case gets a fresh screen, and hideAll takes it down before the next case.
    for (auto const& c : cases) {
        GuiScreen* screen = WidgetScreen::showNewScreen();
        auto* label = new GuiLabel(screen, c.text, c.multiLine, GuiFontFactory::SIZE_10);
        label->setSize(126, c.height);
        runFrames();
        EXPECT_EQ(label->getFocusSize(), c.focusSize) << c.name;
        // One knob step moves the focus onward; a label whose focus size is not positive is passed
        // over.
        window()->handleRotate(1);
        EXPECT_EQ(screen->getFocusedWidget() == label, c.focusable) << c.name;
        EXPECT_EQ(label->isSliderShown(), c.focusable) << c.name;
        screen->hideAll();
    }
}

// Five lines, 50 rows, in a label 20 rows high at y 5 give 30 focus positions, 0 to 29.
TEST(GuiLabelTest, TheKnobScrollsATallTextOneRowPerStep)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* label = new GuiLabel(screen, FIVE_LINES, true, GuiFontFactory::SIZE_10);
    label->setRect(1, 5, 126, 20);
    ASSERT_EQ(label->getFocusSize(), 30);
    runFrames();

    // The first step only lands on the label.
    window()->handleRotate(1);
    runFrames();
    // The unscrolled picture of the label's rows 5 to 24, leaving out the thumb columns 125 and
    // 126.
    std::vector<std::string> const top = rows(5, 24, 1, 124);
    // The thumb is 5 rows (3 of 30 positions would be 2) in the last two columns.
    EXPECT_EQ(CanvasProbe::column(125, 4, 25), ".#####................");
    EXPECT_EQ(CanvasProbe::column(126, 4, 25), CanvasProbe::column(125, 4, 25));
    // Column 127, the display's last, stays dark: the thumb is exactly two columns wide.
    EXPECT_EQ(CanvasProbe::column(127, 4, 25), std::string(22, '.'));

    // Twenty-nine more steps walk the focus value from 1 up to 29, the last of the 30 positions.
    for (int step = 1; step <= 29; ++step) {
        window()->handleRotate(1);
        runFrames();
        EXPECT_EQ(screen->getFocusValue(), step);
        // Only up to step 19: at step s, rows 5 to 24 - s must equal rows s to 19 of the first
        // picture, and from step 20 on none of that picture is left in view.
        if (step < 20) {
            // What was below moves up a row per step.
            std::vector<std::string> const shown = rows(5, 24 - step, 1, 124);
            std::vector<std::string> const expected(top.begin() + step, top.end());
            ASSERT_EQ(shown, expected) << "step " << step;
        }
    }
    // At the last position the thumb reaches the bottom.
    EXPECT_EQ(CanvasProbe::column(125, 4, 25), "................#####.");
    // Nothing is drawn above or below the label.
    EXPECT_EQ(CanvasProbe::row(4), std::string(128, '.'));
    EXPECT_EQ(CanvasProbe::row(25), std::string(128, '.'));
}

TEST(GuiLabelTest, ASingleLineIsCentredOrAtTheLeftAndInvertedIsDarkOnLit)
{
    WidgetScreen::prepareFontsAndPictures();
    // The reference picture of "Hi", laid out in a box 1000 wide so it cannot wrap.
    GuiTextImage const text("Hi", 1000, GuiTextImage::LEFT);
    struct Case
    {
        char const* name;
        bool centred;
        bool inverted;
        int x, y;
    } const cases[] = {
        // (126 - 12) / 2 = 57 from x 1; (12 - 10) / 2 = 1 from y 5.
        {"centred", true, false, 58, 6},
        {"centred, inverted", true, true, 58, 6},
        {"at the left", false, false, 1, 5},
        {"at the left, inverted", false, true, 1, 5},
    };
    for (auto const& c : cases) {
        GuiScreen* screen = WidgetScreen::showNewScreen();
        // The label keeps GuiLabel::DEFAULT_RECT; the expected x and y are measured from its
        // corner at 1, 5.
        auto* label = new GuiLabel(screen, "Hi", false, GuiFontFactory::SIZE_10);
        label->setCentered(c.centred);
        label->setInverted(c.inverted);
        runFrames();
        // The last argument asks for lit text on a normal label and for dark text on an inverted
        // one.
        EXPECT_TRUE(showsImageAt(text, c.x, c.y, !c.inverted)) << c.name;
        // A normal label may light only the text's 12 by 10 box; an inverted one may light its
        // whole rectangle but nothing beyond it.
        Rectangle const expectedLit = c.inverted ? GuiLabel::DEFAULT_RECT : Rectangle(c.x, c.y, 12, 10);
        EXPECT_EQ(WidgetScreen::litPixelsOutside(expectedLit), 0) << c.name;
        if (c.inverted) {
            Rectangle const dark = WidgetScreen::darkBox(GuiLabel::DEFAULT_RECT);
            // The intersection equals the dark box only if the dark box lies wholly inside the
            // text's box, so no dark pixel strays into the lit background.
            EXPECT_EQ(dark.intersect(Rectangle(c.x, c.y, 12, 10)), dark)
                << c.name << ": dark only in the text";
        }
        screen->hideAll();
    }
}

TEST(GuiLabelTest, ChangingTheTextToOneThatFitsTakesTheSliderAway)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* label = new GuiLabel(screen, FIVE_LINES, true, GuiFontFactory::SIZE_10);
    label->setRect(1, 5, 126, 20);
    runFrames();
    // The first step only lands on the label; the next twenty put the focus value at 20.
    window()->handleRotate(1);
    window()->handleRotate(20);
    runFrames();
    // Before the text changes, the thumb shows somewhere in column 125 within the label's rows.
    EXPECT_EQ(CanvasProbe::column(125, 5, 24).find('#') != std::string::npos, true);

    // The focus value stays at 20, far beyond the new text: it is drawn from
    // its top, centred, without a thumb.
    label->setText("two\nlines");
    runFrames();
    // Two lines are 20 rows in a label 20 rows high, a focus size of 20 - 20 = 0, which is not
    // positive, so the slider goes away.
    EXPECT_FALSE(label->isSliderShown());
    // Columns 125 and 126 are dark over all 64 display rows.
    EXPECT_EQ(CanvasProbe::column(125, 0, 63), std::string(64, '.'));
    EXPECT_EQ(CanvasProbe::column(126, 0, 63), std::string(64, '.'));
    GuiTextImage const text("two\nlines", 126, GuiTextImage::CENTER);
    // Centred text starts at 1 + (126 - width) / 2 and at the label's top row 5, not scrolled by
    // the focus value left at 20.
    EXPECT_TRUE(showsImageAt(text, 1 + (126 - text.getWidth()) / 2, 5, true));
}

TEST(GuiLabelTest, AHiddenLabelLeavesNoThumbBehind)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    // At its default 12 rows, five lines leave 50 - 12 = 38 rows to scroll, so the slider shows.
    auto* label = new GuiLabel(screen, FIVE_LINES, true, GuiFontFactory::SIZE_10);
    runFrames();
    ASSERT_TRUE(label->isSliderShown());
    // The slider is a widget of the screen that the screen itself never draws.
    ASSERT_EQ(screen->getWidgets().size(), 2u);
    // The slider is the screen's second widget, added after the label.
    auto* slider = dynamic_cast<GuiSlider*>(screen->getWidgets()[1].get());
    ASSERT_NE(slider, nullptr);
    // The thumb is on the canvas although the slider widget reports itself invisible, so hiding
    // the label must also take the thumb away.
    EXPECT_FALSE(slider->isVisible());

    label->setVisible(false);
    runFrames();
    // No lit pixel anywhere: neither text nor thumb is left behind.
    EXPECT_EQ(CanvasProbe::litPixels(), std::vector<std::string>{});
}

// Whatever the text, size, position or inversion, a label must light nothing outside its
// rectangle, even after frames and knob steps.
TEST(GuiLabelTest, BadInputStaysInsideTheLabel)
{
    WidgetScreen::prepareFontsAndPictures();
    // 200 W's on one line and 40 lines are far wider and far taller than any rectangle in the
    // cases.
    UnicodeString const wide = UnicodeString("W") * 200;
    UnicodeString const tall = UnicodeString("line\n") * 40;
    struct Case
    {
        char const* name;
        UnicodeString text;
        bool multiLine;
        bool inverted;
        int x, y, w, h;
    } const cases[] = {
        {"empty line", "", false, false, 1, 5, 126, 12},
        {"empty wrapped", "", true, false, 1, 5, 126, 12},
        {"empty inverted", "", true, true, 1, 5, 126, 12},
        {"far too wide", wide, false, false, 10, 20, 50, 12},
        {"far too wide, wrapped", wide, true, true, 10, 20, 50, 12},
        {"far too tall", tall, true, false, 30, 10, 40, 20},
        {"higher than the font", "Hi", false, false, 30, 30, 40, 4},
        {"partly off the display", tall, true, true, -20, 50, 60, 30},
        {"no size", "Hi", true, false, 5, 5, 0, 0},
        {"negative size", "Hi", true, true, 50, 20, -10, -10},
        {"narrower than a character", "Hello world", true, false, 5, 5, 3, 12},
    };
    for (auto const& c : cases) {
        GuiScreen* screen = WidgetScreen::showNewScreen();
        auto* label = new GuiLabel(screen, c.text, c.multiLine, GuiFontFactory::SIZE_10);
        label->setRect(c.x, c.y, c.w, c.h);
        label->setInverted(c.inverted);
        // Two frames draw the label, then three knob steps scroll whichever case can take the
        // focus, so a thumb and scrolled text are checked as well.
        runFrames(2);
        window()->handleRotate(3);
        runFrames();
        // Rectangle::onDisplay builds the allowed area from the case's rectangle; one lit pixel
        // outside it fails the case.
        EXPECT_EQ(WidgetScreen::litPixelsOutside(Rectangle::onDisplay(c.x, c.y, c.w, c.h)), 0) << c.name;
        screen->hideAll();
    }
}

// A single button sits at its DEFAULT_RECT and draws nothing outside it; a return button carries
// "CLICK TO RETURN" and lights that same rectangle, with dark centred text whose top is at row 52.
TEST(GuiLabelTest, BottomRowButtons)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* single = new GuiSingleButton(screen, "CLICK TO CONTINUE");
    // Built without a rectangle, the button stands at GuiSingleButton::DEFAULT_RECT.
    EXPECT_EQ(Rectangle(single->getX(), single->getY(), single->getWidth(), single->getHeight()),
              GuiSingleButton::DEFAULT_RECT);
    // It takes no focus: the screen that owns it reacts to the button.
    window()->handleRotate(1);
    EXPECT_EQ(screen->getFocusedWidget(), nullptr);
    runFrames();
    EXPECT_EQ(WidgetScreen::litPixelsOutside(GuiSingleButton::DEFAULT_RECT), 0);
    screen->hideAll();

    screen = WidgetScreen::showNewScreen();
    auto* back = new GuiReturnButton(screen);
    EXPECT_EQ(back->getText(), UnicodeString("CLICK TO RETURN"));
    runFrames();
    // Dark text on the lit bottom row.
    EXPECT_EQ(WidgetScreen::litBox(), GuiSingleButton::DEFAULT_RECT);
    GuiTextImage const text("CLICK TO RETURN", 126, GuiTextImage::CENTER);
    // Dark text, centred in 126 columns from x 1.
    EXPECT_TRUE(showsImageAt(text, 1 + (126 - text.getWidth()) / 2, 52, false));
}

// A long wrapped message in a 43-row label above a return button, scrolled and then compared pixel
// by pixel with the stored frame of the name below.
TEST(GuiLabelTest, GoldenInvertedAndScrolledLabels)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* info = new GuiLabel(screen,
                              "The print head is cooling down. Wait until it is cold before you "
                              "remove the hot end cartridge from the print head.",
                              true, GuiFontFactory::SIZE_10);
    info->setRect(1, 5, 126, 43);
    new GuiReturnButton(screen);
    runFrames();
    // Scrolled 12 rows into the text.
    window()->handleRotate(13);
    runFrames();
    EXPECT_GOLDEN_FRAME("label_scrolled_and_return_button");
}

} // namespace
