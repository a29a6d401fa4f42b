/*
 * Checks how GuiSlider sizes and places its thumb in a vertical track. It also checks how a
 * horizontal slider draws its outline and thumb and drops the outline on request, and that a
 * content size of zero is refused by an assertion.
 */
#include "Gui/Widgets/GuiSlider.h"

#include "Gui/GuiScreen.h"
#include "Gui/GuiWindow.h"
#include "Support/CanvasProbe.h"

#include <gtest/gtest.h>

namespace {

GuiSlider* shownSlider(int content, int window, int position, GuiSlider::Orientation orientation,
                       bool outline)
{
    auto* screen = new GuiScreen(GuiWindow::getInstance()->getInitialScreen());
    screen->show();
    return new GuiSlider(screen, content, window, position, orientation, outline);
}

TEST(GuiSliderTest, VerticalThumbSizeAndPosition)
{
    struct Case
    {
        char const* name;
        int content, window, position;
        // Thumb length follows window / content of the 12-pixel track but is at least 5. Its start
        // is (12 - thumb) x position / (content - window), held at the end of the track. Half-way
        // gives (12 - 5) x 1 / 2 = 3.5, drawn from row 3.
        char const* column; // column 11 of a slider at (10, 0, 2, 12)
    } const cases[] = {
        {"window larger than the content fills the track", 1, 3, 0, "############...."},
        {"thumb never below 5 pixels, at the start", 100, 3, 0, "#####..........."},
        {"thumb at the last position", 100, 3, 99, ".......#####...."},
        {"half-way", 3, 1, 1, "...#####........"},
        {"position beyond the content stays at the end", 10, 1, 1000, ".......#####...."},
        {"single position with an empty window", 1, 0, 5, "#####..........."},
    };
    for (auto const& c : cases) {
        GuiSlider* slider = shownSlider(c.content, c.window, c.position, GuiSlider::VERTICAL, false);
        slider->setRect(10, 0, 2, 12);
        GuiWindow::getInstance()->update();
        EXPECT_EQ(CanvasProbe::column(11, 0, 15), c.column) << c.name;
        // Column 10 stays dark although the slider is 2 wide, and the trailing dots in the cases
        // require rows 12 to 15 below the track to stay dark.
        EXPECT_EQ(CanvasProbe::column(10, 0, 15), "................") << c.name;
        slider->getScreen()->hideAll();
    }
}

TEST(GuiSliderTest, HorizontalWithOutline)
{
    GuiSlider* slider = shownSlider(4, 1, 3, GuiSlider::HORIZONTAL, true);
    slider->setRect(0, 0, 20, 4);
    GuiWindow::getInstance()->update();
    EXPECT_EQ(CanvasProbe::row(0, 0, 20), "####################.");
    // Thumb 5 wide at (20 - 5) x 3 / 3 = 15, from row 1 down.
    EXPECT_EQ(CanvasProbe::row(1, 0, 20), "#..............#####.");
    EXPECT_EQ(CanvasProbe::row(3, 0, 20), "####################.");
    slider->disableOutline();
    GuiWindow::getInstance()->update();
    EXPECT_EQ(CanvasProbe::row(0, 0, 20), ".....................");
}

TEST(GuiSliderDeathTest, ContentSizeMustBePositive)
{
    GuiSlider* slider = shownSlider(1, 1, 0, GuiSlider::VERTICAL, false);
    EXPECT_DEATH(slider->setContentSize(0), "content_size > 0");
}

} // namespace
