/*
 * Checks Rectangle's two ways of fitting an area to the 128 x 64 display, the clamping constructor
 * and onDisplay, and then intersect, contains, printing and the assertValid check.
 */
#include "Gui/Rectangle.h"

#include <sstream>

#include <gtest/gtest.h>

namespace {

TEST(RectangleTest, ClampsToTheDisplay)
{
    struct Case
    {
        int x, y, w, h;
        int cx, cy, cw, ch;
    } const cases[] = {
        {-5, 10, 200, 100, 0, 10, 128, 54}, {10, 20, 30, 5, 10, 20, 30, 5}, {120, 60, 20, 20, 120, 60, 8, 4},
        {200, 70, 5, 5, 128, 64, 0, 0},     {3, 3, -4, -1, 3, 3, 0, 0},
    };
    // The constructor moves a negative origin to 0 and then cuts the size to the display: (-5, 10,
    // 200, 100) becomes x 0 with width 128, and an origin past the display gives (128, 64, 0, 0).
    for (auto const& c : cases) {
        Rectangle const r(c.x, c.y, c.w, c.h);
        EXPECT_EQ((std::array<int, 4>{r.x, r.y, r.w, r.h}), (std::array<int, 4>{c.cx, c.cy, c.cw, c.ch}))
            << c.x << "," << c.y << "," << c.w << "," << c.h;
        // Every clamped result, empty ones included, must pass assertValid.
        r.assertValid();
    }
}

TEST(RectangleTest, OnDisplayKeepsOnlyThePartOnTheDisplay)
{
    struct Case
    {
        int x, y, w, h;
        int cx, cy, cw, ch;
    } const cases[] = {
        // Beyond the left edge the part on the display is narrower, not shifted.
        {-5, 10, 20, 10, 0, 10, 15, 10},
        {10, -3, 5, 5, 10, 0, 5, 2},
        {120, 60, 20, 20, 120, 60, 8, 4},
        {-50, 0, 20, 5, 0, 0, 0, 5},
        {200, 70, 5, 5, 128, 64, 0, 0},
        {3, 3, -4, -1, 3, 3, 0, 0},
        {100, 0, 2147483647, 2147483647, 100, 0, 28, 64},
    };
    // onDisplay takes the part left of or above the display off the size, so (-5, 10, 20, 10)
    // keeps width 15; width 2147483647 from x 100 gives 28 without overflowing.
    for (auto const& c : cases) {
        Rectangle const r = Rectangle::onDisplay(c.x, c.y, c.w, c.h);
        EXPECT_EQ((std::array<int, 4>{r.x, r.y, r.w, r.h}), (std::array<int, 4>{c.cx, c.cy, c.cw, c.ch}))
            << c.x << "," << c.y << "," << c.w << "," << c.h;
        r.assertValid();
    }
    // The overlap runs from the later start to the earlier end on each axis: x 10 to 20 and y 5 to
    // 20.
    Rectangle const overlap = Rectangle(0, 0, 20, 20).intersect(Rectangle(10, 5, 30, 30));
    EXPECT_EQ((std::array<int, 4>{overlap.x, overlap.y, overlap.w, overlap.h}),
              (std::array<int, 4>{10, 5, 10, 15}));
    Rectangle const apart = Rectangle(0, 0, 5, 5).intersect(Rectangle(10, 10, 5, 5));
    // Rectangles that do not meet give an empty area, which still passes assertValid.
    EXPECT_EQ(apart.w * apart.h, 0);
    apart.assertValid();
}

TEST(RectangleTest, ContainsItsAreaOnly)
{
    Rectangle const r(2, 3, 4, 5);
    // contains covers x to x + w - 1 and y to y + h - 1, so (5, 7) is inside while (6, 7) and (5,
    // 8) are not; a zero-size rectangle contains nothing.
    EXPECT_TRUE(r.contains({2, 3}));
    EXPECT_TRUE(r.contains({5, 7}));
    EXPECT_FALSE(r.contains({6, 7}));
    EXPECT_FALSE(r.contains({5, 8}));
    EXPECT_FALSE(r.contains({1, 3}));
    EXPECT_FALSE(Rectangle(0, 0, 0, 0).contains({0, 0}));
}

TEST(RectangleTest, Prints)
{
    std::ostringstream text;
    text << Rectangle(1, 2, 3, 4) << " " << Point{5, 6};
    EXPECT_EQ(text.str(), "R[1,2,3,4] P(5,6)");
}

TEST(RectangleDeathTest, InvalidRectangleIsAProgrammingError)
{
    Rectangle r;
    r.w = 129;
    // Width 129 is more than the display's 128, so the width check fails; the backslashes escape
    // the plus for the death-test regex.
    EXPECT_DEATH(r.assertValid(), "this->x \\+ this->w <= ThemeConstants::DISPLAY_WIDTH");
}

} // namespace
