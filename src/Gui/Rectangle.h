#pragma once

#include "Point.h"
#include "ThemeConstants.h"

#include <algorithm>
#include <ostream>

// A pixel rectangle, clamped to the display when constructed.
class Rectangle
{
public:
    constexpr Rectangle() = default;
    // Moves the origin onto the display and cuts the size at its edges, so a
    // rectangle beyond an edge or of negative size becomes an empty one.
    constexpr Rectangle(int x_, int y_, int w_, int h_)
        : x(std::clamp(x_, 0, ThemeConstants::DISPLAY_WIDTH)),
          y(std::clamp(y_, 0, ThemeConstants::DISPLAY_HEIGHT)),
          w(std::clamp(w_, 0, ThemeConstants::DISPLAY_WIDTH - x)),
          h(std::clamp(h_, 0, ThemeConstants::DISPLAY_HEIGHT - y))
    {}
    constexpr Rectangle(Point const& origin, int w_, int h_) : Rectangle(origin.x, origin.y, w_, h_) {}

    // The part of the area (x, y, w, h) that lies on the display, empty when
    // none does. Unlike the constructor it never widens an area that starts
    // left of or above the display, so it suits clipping to a widget that
    // reaches beyond an edge.
    static Rectangle onDisplay(int x, int y, int w, int h);
    // The part that lies inside both rectangles (empty when they do not meet).
    Rectangle intersect(Rectangle const& other) const;

    bool contains(Point const& point) const;
    // Stops the process if the rectangle does not lie inside the display.
    void assertValid() const;

    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

constexpr bool operator==(Rectangle const& a, Rectangle const& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

constexpr bool operator!=(Rectangle const& a, Rectangle const& b)
{
    return !(a == b);
}

// Prints "R[x,y,w,h]".
std::ostream& operator<<(std::ostream& stream, Rectangle const& rectangle);
