/*
 * Drives GuiProgressbar on a shown screen and checks the canvas pixel by pixel. It covers the
 * filled width for values inside, outside and on an empty range, and the sliding block of
 * valueless activity at set clock times. It also checks that odd rectangles and non-finite values
 * light nothing outside the bar, and compares one golden frame. Each case builds its own screen on
 * the initial one, updates the window once to draw, and hides the screen afterwards so only the
 * current bar is drawn.
 */
#include "Gui/Widgets/GuiProgressbar.h"

#include "Gui/GuiScreen.h"
#include "Gui/GuiWindow.h"
#include "Support/CanvasProbe.h"
#include "Support/GoldenFrame.h"
#include "Support/TestClock.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Row 45 is the middle of the default bar (x 1, y 43, 126 x 5): the outline
// at columns 1 and 126 and the fill between.
std::string middleRow()
{
    return CanvasProbe::row(45, 1, 126);
}

std::string filled(int columns)
{
    // Index 0 of the row is column 1, so the first `columns` characters are the fill counted from
    // the bar's left edge. The outline then overrides both ends, which is why 0 columns still
    // gives '#' at each end.
    std::string row = std::string(static_cast<std::size_t>(columns), '#') + std::string(126 - columns, '.');
    row.front() = '#';
    row.back() = '#';
    return row;
}

GuiProgressbar* shownBar(float minimum, float maximum)
{
    auto* screen = new GuiScreen(GuiWindow::getInstance()->getInitialScreen());
    screen->show();
    return new GuiProgressbar(screen, minimum, maximum);
}

TEST(GuiProgressbarTest, FillsInProportionToTheValue)
{
    struct Case
    {
        char const* name;
        float minimum, maximum, value;
        // Expected filled width out of the 126-column bar. For example, 25 in 20..40 is a quarter,
        // which is 31.5 columns, and the case expects 31.
        int columns;
    } const cases[] = {
        {"half", 0, 100, 50, 63},
        {"full", 0, 100, 100, 126},
        {"offset range", 20, 40, 25, 31},
        {"above the range stays inside the bar", 0, 100, 150, 126},
        {"below the range fills nothing", 0, 100, -20, 0},
        {"empty range fills nothing", 5, 5, 5, 0},
    };
    for (auto const& c : cases) {
        GuiProgressbar* bar = shownBar(c.minimum, c.maximum);
        bar->setValue(c.value);
        GuiWindow::getInstance()->update();
        EXPECT_EQ(middleRow(), filled(c.columns)) << c.name;
        // Rows 42 and 48 lie just above and below the bar's rows 43 to 47, so an overfull value
        // must not spill vertically.
        EXPECT_EQ(CanvasProbe::row(42), std::string(128, '.')) << c.name;
        EXPECT_EQ(CanvasProbe::row(48), std::string(128, '.')) << c.name;
        bar->getScreen()->hideAll();
    }
}

TEST(GuiProgressbarTest, ValuelessActivityMovesAHalfWidthBlockBackAndForth)
{
    TestClock time(0);
    GuiProgressbar* bar = shownBar(0, 100);
    bar->setValuelessActivity(true);
    struct Case
    {
        int milliseconds;
        // First '#' column of the 63-wide block (half of 126) in the full 128-column row. The
        // cases put it at 1 at 0 ms and 64 at 1000 ms, and bring it back, so 2250 ms is a quarter
        // into the next forward sweep: 1 + 63 / 4 = 16.75, expected as 16.
        int blockStart;
    } const cases[] = {{0, 1}, {500, 32}, {1000, 64}, {1500, 32}, {2250, 16}};
    for (auto const& c : cases) {
        time.set(static_cast<std::uint64_t>(c.milliseconds));
        GuiWindow::getInstance()->update();
        std::string expected(128, '.');
        expected.replace(static_cast<std::size_t>(c.blockStart), 63, 63, '#');
        expected[1] = expected[126] = '#';
        EXPECT_EQ(CanvasProbe::row(45), expected) << c.milliseconds << " ms";
    }
}

TEST(GuiProgressbarTest, OddSizesAndValuesDrawNothingOutsideTheBar)
{
    struct Case
    {
        char const* name;
        int x, y, w, h;
        float value;
    } const cases[] = {
        {"no width", 10, 10, 0, 5, 50},
        {"negative width", 10, 10, -20, 5, 50},
        {"not a number", 10, 10, 50, 5, std::numeric_limits<float>::quiet_NaN()},
        {"infinite", 10, 10, 50, 5, std::numeric_limits<float>::infinity()},
        {"beyond the right edge", 100, 10, 50, 5, 100},
    };
    for (auto const& c : cases) {
        GuiProgressbar* bar = shownBar(0, 100);
        bar->setRect(c.x, c.y, c.w, c.h);
        bar->setValue(c.value);
        GuiWindow::getInstance()->update();
        for (std::string const& pixel : CanvasProbe::litPixels()) {
            int const x = std::stoi(pixel);
            int const y = std::stoi(pixel.substr(pixel.find(',') + 1));
            // Each lit pixel, given as "x,y", must lie in the requested rectangle. A negative
            // width counts as zero, so that case allows no lit pixel at all.
            EXPECT_TRUE(x >= c.x && x < c.x + std::max(c.w, 0) && y >= c.y && y < c.y + c.h)
                << c.name << " " << pixel;
        }
        bar->getScreen()->hideAll();
    }
}

TEST(GuiProgressbarTest, GoldenValuelessActivity)
{
    TestClock time(500);
    GuiProgressbar* bar = shownBar(0, 100);
    bar->setValuelessActivity(true);
    GuiWindow::getInstance()->update();
    EXPECT_GOLDEN_FRAME("progressbar_valueless_activity");
}

} // namespace
