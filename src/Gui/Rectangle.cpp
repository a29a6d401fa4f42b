/*
 * Geometry behind clipping: half-open point tests, areas cut to the display in wide integers,
 * intersections that never give a negative size, and a bounds check made before a region becomes
 * the clip.
 */
#include "Rectangle.h"

#include "Check.h"
#include "ThemeConstants.h"

#include <algorithm>

bool Rectangle::contains(Point const& point) const
{
    // Half-open: x + w and y + h lie outside, so an empty rectangle contains no point.
    return x <= point.x && point.x < x + w && y <= point.y && point.y < y + h;
}

Rectangle Rectangle::onDisplay(int x, int y, int w, int h)
{
    // In long long, so that a huge width or height cannot overflow the edge.
    long long const left = std::clamp<long long>(x, 0, ThemeConstants::DISPLAY_WIDTH);
    long long const top = std::clamp<long long>(y, 0, ThemeConstants::DISPLAY_HEIGHT);
    // An area at x -10 with w 30 becomes x 0, w 20, where the constructor would give x 0, w 30.
    long long const right = std::clamp<long long>(static_cast<long long>(x) + std::max(w, 0), left,
                                                  ThemeConstants::DISPLAY_WIDTH);
    long long const bottom = std::clamp<long long>(static_cast<long long>(y) + std::max(h, 0), top,
                                                   ThemeConstants::DISPLAY_HEIGHT);
    return Rectangle(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                     static_cast<int>(bottom - top));
}

Rectangle Rectangle::intersect(Rectangle const& other) const
{
    int const left = std::max(x, other.x);
    int const top = std::max(y, other.y);
    // The max with left keeps widths at 0 or more: (0,0,10,10) and (20,0,5,5) give left 20, right
    // 20, width 0.
    int const right = std::max(left, std::min(x + w, other.x + other.w));
    int const bottom = std::max(top, std::min(y + h, other.y + other.h));
    return Rectangle(left, top, right - left, bottom - top);
}

void Rectangle::assertValid() const
{
    DISPLAY_CHECK(this->x >= 0);
    DISPLAY_CHECK(this->y >= 0);
    DISPLAY_CHECK(this->w >= 0);
    DISPLAY_CHECK(this->h >= 0);
    DISPLAY_CHECK(this->x + this->w <= ThemeConstants::DISPLAY_WIDTH);
    DISPLAY_CHECK(this->y + this->h <= ThemeConstants::DISPLAY_HEIGHT);
}

std::ostream& operator<<(std::ostream& stream, Rectangle const& rectangle)
{
    return stream << "R[" << rectangle.x << "," << rectangle.y << "," << rectangle.w << "," << rectangle.h
                  << "]";
}
