#pragma once

#include <ostream>

// A pixel position on the display.
struct Point
{
    int x = 0;
    int y = 0;
};

// Prints "P(x,y)".
std::ostream& operator<<(std::ostream& stream, Point const& point);
