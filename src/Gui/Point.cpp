/*
 * Formats a point for streams: x 3, y 4 prints P(3,4).
 */
#include "Point.h"

std::ostream& operator<<(std::ostream& stream, Point const& point)
{
    return stream << "P(" << point.x << "," << point.y << ")";
}
