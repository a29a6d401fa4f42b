#include "Rectangle.h"

#include "ThemeConstants.h"

#include <cassert>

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
