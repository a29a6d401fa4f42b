/*
 * Gives widget tests a prepared window and ways to inspect the canvas it draws into. Tests create
 * screens under the window's initial screen and draw them by calling the window's update. The
 * pixel queries then read the canvas, treating any value above 128 as lit. litBox and darkBox
 * share one scan that shrinks a bounding box onto the pixels of a single colour.
 */
#include "WidgetScreen.h"

#include "Gui/GuiFontFactory.h"
#include "Gui/GuiImage.h"
#include "Gui/GuiScreen.h"
#include "Gui/GuiWindow.h"
#include "TestEnvironment.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace WidgetScreen {

namespace {

bool isLit(int x, int y)
{
    // The canvas is laid out row after row with one element per pixel, so (x, y) sits at y times
    // DISPLAY_WIDTH plus x.
    return GuiWindow::getInstance()->getCanvas()[y * ThemeConstants::DISPLAY_WIDTH + x] > 128;
}

Rectangle boxOf(Rectangle const& area, bool lit)
{
    // The box starts inverted, with left and top past the area's far edge and right and bottom
    // before its start, so the first matching pixel sets all four.
    int left = area.x + area.w;
    int top = area.y + area.h;
    int right = area.x - 1;
    int bottom = area.y - 1;
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            if (isLit(x, y) == lit) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    // If no pixel matched, right is still below left, and an empty rectangle at the origin stands
    // for that.
    if (right < left) {
        return Rectangle(0, 0, 0, 0);
    }
    // The bounds are inclusive, hence the +1: pixels at x 10 and x 12 give a width of 3.
    return Rectangle(left, top, right - left + 1, bottom - top + 1);
}

} // namespace

void prepareFontsAndPictures()
{
    TestEnvironment::installFonts();
    TestEnvironment::installResources();
    // Captures stderr around font registration so its output stays out of the test log; the
    // captured text is thrown away.
    testing::internal::CaptureStderr();
    GuiFontFactory::registerFonts();
    testing::internal::GetCapturedStderr();
}

GuiScreen* showNewScreen()
{
    // Created below the window's initial screen, then shown so that it is the screen being drawn.
    auto* screen = new GuiScreen(GuiWindow::getInstance()->getInitialScreen());
    screen->show();
    return screen;
}

void runFrames(int count)
{
    for (int i = 0; i < count; ++i) {
        GuiWindow::getInstance()->update();
    }
}

Rectangle litBox(Rectangle const& area)
{
    return boxOf(area, true);
}

Rectangle darkBox(Rectangle const& area)
{
    return boxOf(area, false);
}

int litPixelsOutside(Rectangle const& area)
{
    int count = 0;
    for (int y = 0; y < ThemeConstants::DISPLAY_HEIGHT; ++y) {
        for (int x = 0; x < ThemeConstants::DISPLAY_WIDTH; ++x) {
            if (isLit(x, y) && !area.contains(Point{x, y})) {
                ++count;
            }
        }
    }
    return count;
}

::testing::AssertionResult showsImageAt(GuiImage const& image, int x, int y, bool lit)
{
    for (int row = 0; row < image.getHeight(); ++row) {
        for (int column = 0; column < image.getWidth(); ++column) {
            Point const pixel{x + column, y + row};
            bool const ink = image.getBuffer()[row * image.getWidth() + column] > 128;
            // An image pixel that falls outside the 128 by 64 display counts as a mismatch, so an
            // image that does not fit fails.
            bool const onDisplay = Rectangle(0, 0, 128, 64).contains(pixel);
            // With lit false the expectation flips: the ink must be dark and the rest of the image
            // area lit.
            if (!onDisplay || isLit(pixel.x, pixel.y) != (ink == lit)) {
                return ::testing::AssertionFailure() << "differs at pixel " << pixel;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace WidgetScreen
