#include "Gui/GuiTextScroller.h"

#include "Gui/GuiFontFactory.h"
#include "Gui/GuiWindow.h"
#include "Support/TestEnvironment.h"

#include <string>

#include <gtest/gtest.h>

namespace {

constexpr int WIDTH = ThemeConstants::DISPLAY_WIDTH;

void registerFonts()
{
    TestEnvironment::installFonts();
    testing::internal::CaptureStderr();
    GuiFontFactory::registerFonts();
    testing::internal::GetCapturedStderr();
}

unsigned char canvasAt(int x, int y)
{
    return GuiWindow::getInstance()->getCanvas()[y * WIDTH + x];
}

TEST(GuiTextScrollerTest, ALongTextWaitsThirtyFramesThenScrollsToItsEnd)
{
    registerFonts();
    // 30 characters of 6 pixels: 180 pixels in a place of 126.
    UnicodeString const longText("abcdefghijklmnopqrstuvwxyz0123");
    struct Case
    {
        char const* name;
        UnicodeString text;
        GuiTextImage::EAlign align;
        bool selected;
        int frames;
        int offset;
        int delay;
    } const cases[] = {
        {"fitting text never moves", "short", GuiTextImage::LEFT, true, 200, 0, 30},
        {"selected: still after 29 frames", longText, GuiTextImage::LEFT, true, 29, 0, 1},
        {"selected: still after 30 frames", longText, GuiTextImage::LEFT, true, 30, 0, 0},
        {"selected: moves on frame 31", longText, GuiTextImage::LEFT, true, 31, -1, 0},
        // It stops with its end 2 pixels inside: 180 = 126 + 56 - 2.
        {"selected: stops at its end", longText, GuiTextImage::LEFT, true, 86, -56, 0},
        {"selected: stays at its end", longText, GuiTextImage::LEFT, true, 300, -56, 0},
        {"unselected left text stays", longText, GuiTextImage::LEFT, false, 300, 0, 30},
        {"unselected centred text scrolls", longText, GuiTextImage::CENTER, false, 31, -1, 0},
    };
    for (auto const& c : cases) {
        GuiTextScroller scroller(c.text, c.align);
        for (int frame = 0; frame < c.frames; ++frame) {
            scroller.draw(c.selected, 1, 51, 126, 255, 0);
        }
        EXPECT_EQ(scroller.getOffset(), c.offset) << c.name;
        EXPECT_EQ(scroller.getDelay(), c.delay) << c.name;
    }

    GuiTextScroller scroller(longText);
    for (int frame = 0; frame < 40; ++frame) {
        scroller.draw(true, 0, 0, 126, 255, 0);
    }
    scroller.resetOffset();
    EXPECT_EQ(scroller.getOffset(), 0);
    scroller.draw(true, 0, 0, 126, 255, 0);
    EXPECT_EQ(scroller.getOffset(), -1) << "the delay is not restored";
    scroller.setDelay(30);
    scroller.resetOffset();
    scroller.draw(true, 0, 0, 126, 255, 0);
    EXPECT_EQ(scroller.getOffset(), 0);
}

TEST(GuiTextScrollerTest, ASelectedTextIsDarkOnALitBarCutAtTheVisibleWidth)
{
    registerFonts();
    GuiTextScroller scroller("HH");
    EXPECT_EQ(scroller.getWidth(), 12);
    EXPECT_EQ(scroller.getHeight(), 10);
    // The place is 30 wide, of which 8 show the text.
    scroller.draw(true, 10, 20, 30, 255, 8);

    // The bar covers the whole place.
    EXPECT_EQ(canvasAt(10, 20), 255);
    EXPECT_EQ(canvasAt(39, 29), 255);
    EXPECT_EQ(canvasAt(40, 20), 0);
    EXPECT_EQ(canvasAt(10, 30), 0);
    // The first H starts 2 pixels in; its left stroke is dark on the bar.
    EXPECT_EQ(canvasAt(12, 21), 0);
    EXPECT_EQ(canvasAt(13, 21), 255);
    // The second H lies beyond the visible width.
    EXPECT_EQ(canvasAt(18, 21), 255);
    EXPECT_EQ(GuiWindow::getInstance()->getClip().w, ThemeConstants::DISPLAY_WIDTH) << "clip restored";
}

TEST(GuiTextScrollerTest, PlacesPartlyOffTheDisplayDrawWhatIsOnIt)
{
    registerFonts();
    GuiTextScroller scroller("HH");
    // A negative visible width, a place beyond the right edge and one below
    // the bottom must neither stop the program nor draw elsewhere.
    scroller.draw(true, 120, 60, 30, 255, -5);
    scroller.draw(true, 140, 10, 30, 255, 0);
    scroller.draw(false, 0, 70, 30, 255, 0);
    EXPECT_EQ(canvasAt(127, 63), 255);
    EXPECT_EQ(canvasAt(0, 10), 0);
}

TEST(GuiTextScrollerTest, AnIdleCentredTextIsCentredFromTheDisplaysLeftEdge)
{
    registerFonts();
    GuiTextScroller scroller("H", GuiTextImage::CENTER);
    scroller.draw(false, 50, 0, 60, 255, 0);
    // (60 - 6) / 2 = 27, and the text starts 2 further in.
    EXPECT_EQ(canvasAt(29, 1), 255);
    EXPECT_EQ(canvasAt(33, 1), 255);
    EXPECT_EQ(canvasAt(52, 1), 0);
}

} // namespace
