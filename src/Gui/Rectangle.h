#pragma once

#include "Point.h"

#include <ostream>

// A pixel rectangle, clamped to the display when constructed.
class Rectangle
{
public:
    Rectangle() = default;
    // Moves the origin onto the display and cuts the size at its edges.
    Rectangle(int x, int y, int w, int h);
    Rectangle(Point const& origin, int w, int h);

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
