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

    bool contains(Point const& point) const;
    // Stops the process if the rectangle does not lie inside the display.
    void assertValid() const;

    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Prints "R[x,y,w,h]".
std::ostream& operator<<(std::ostream& stream, Rectangle const& rectangle);
