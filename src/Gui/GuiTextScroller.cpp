#include "Gui/GuiTextScroller.h"

#include "Gui/GuiWindow.h"
#include "Gui/ThemeConstants.h"

#include <algorithm>
#include <limits>

namespace {

// A clip region on the display for any place, however far off it lies, so
// that a place partly or wholly off the display draws what is on it.
Rectangle clipOnDisplay(int x, int y, int w, int h)
{
    int const left = std::clamp(x, 0, ThemeConstants::DISPLAY_WIDTH);
    int const top = std::clamp(y, 0, ThemeConstants::DISPLAY_HEIGHT);
    int const right = std::clamp(x + std::max(w, 0), left, ThemeConstants::DISPLAY_WIDTH);
    int const bottom = std::clamp(y + std::max(h, 0), top, ThemeConstants::DISPLAY_HEIGHT);
    return Rectangle(left, top, right - left, bottom - top);
}

} // namespace

GuiTextScroller::GuiTextScroller(UnicodeString const& text, GuiTextImage::EAlign align)
    : m_image(std::make_shared<GuiTextImage>(text, std::numeric_limits<int>::max(), align,
                                             GuiFontFactory::SIZE_10)),
      m_text(text), m_align(align)
{}

void GuiTextScroller::draw(bool selected, int x, int y, int width, unsigned char, int visibleWidth)
{
    GuiWindow* window = GuiWindow::getInstance();
    int const height = m_image->getHeight();
    int const visible = visibleWidth != 0 ? visibleWidth : width;
    bool const centredIdle = m_align == GuiTextImage::CENTER && !selected;

    if ((selected || centredIdle) && m_image->getWidth() > visible - m_offset - 2) {
        if (m_delay > 0) {
            --m_delay;
        } else {
            --m_offset;
        }
    }

    int left = x;
    if (centredIdle && m_image->getWidth() < width) {
        // Centred on the display's columns 0 .. width, not on the place.
        left = (width - m_image->getWidth()) / 2;
    }
    unsigned char colour = 255;
    // Drawn inside its owner's region too (a list entry partly outside its
    // list box must not paint over the widgets around it).
    Rectangle const region = window->getClip();
    if (selected) {
        window->pushClip(clipOnDisplay(left, y, width, height).intersect(region));
        window->drawFilledRect(left, y, width, height, 255);
        window->popClip();
        colour = 0;
    }
    window->pushClip(clipOnDisplay(left, y, visible, height).intersect(region));
    window->drawImage(left + 2 + m_offset, y, *m_image, colour);
    window->popClip();
}
