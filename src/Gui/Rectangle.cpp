#include "Rectangle.h"

#include "ThemeConstants.h"

#include <algorithm>
#include <cassert>

Rectangle::Rectangle(int x_, int y_, int w_, int h_)
    : x(std::clamp(x_, 0, ThemeConstants::DISPLAY_WIDTH)),
      y(std::clamp(y_, 0, ThemeConstants::DISPLAY_HEIGHT)),
      w(std::clamp(w_, 0, ThemeConstants::DISPLAY_WIDTH - x)),
      h(std::clamp(h_, 0, ThemeConstants::DISPLAY_HEIGHT - y))
{
    // A rectangle beyond an edge or of negative size becomes an empty one on
    // the display instead of one that would fail assertValid().
}

Rectangle::Rectangle(Point const& origin, int w_, int h_) : Rectangle(origin.x, origin.y, w_, h_)
{}

bool Rectangle::contains(Point const& point) const
{
    return x <= point.x && point.x < x + w && y <= point.y && point.y < y + h;
}

void Rectangle::assertValid() const
{
    assert(this->x >= 0);
    assert(this->y >= 0);
    assert(this->w >= 0);
    assert(this->h >= 0);
    assert(this->x + this->w <= ThemeConstants::DISPLAY_WIDTH);
    assert(this->y + this->h <= ThemeConstants::DISPLAY_HEIGHT);
}

std::ostream& operator<<(std::ostream& stream, Rectangle const& rectangle)
{
    return stream << "R[" << rectangle.x << "," << rectangle.y << "," << rectangle.w << "," << rectangle.h
                  << "]";
}
