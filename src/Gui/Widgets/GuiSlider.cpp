/*
 * Draws a scroll indicator whose thumb takes the window's share of the track, at least
 * MINIMUM_THUMB pixels, and moves by position over content size minus one. The sizes are kept as
 * floats so the ratios are not cut to whole numbers before they are scaled to pixels.
 */
#include "GuiSlider.h"

#include "Check.h"
#include "Gui/GuiWindow.h"

#include <algorithm>

GuiSlider::GuiSlider(GuiScreen* screen, int contentSize, int windowSize, int position,
                     Orientation orientation, bool outline)
    : GuiWidget(screen), m_window_size(static_cast<float>(windowSize)),
      m_position(static_cast<float>(position)), m_orientation(orientation), m_outline(outline)
{
    setContentSize(contentSize);
}

void GuiSlider::setContentSize(int size)
{
    float const content_size = static_cast<float>(size);
    // draw divides by the content size, so it must be above zero.
    DISPLAY_CHECK(content_size > 0);
    m_content_size = content_size;
}

void GuiSlider::draw()
{
    int const track = m_orientation == HORIZONTAL ? m_w : m_h;
    // The thumb is the window's share of the track: a window of 3 in a content of 10 on a 60-pixel
    // track gives 18 pixels, and 1 of 100 gives 0.6, which is raised to 5.
    float const proportional = m_window_size / m_content_size * static_cast<float>(track);
    int thumb = proportional >= static_cast<float>(track)
                    ? track
                    : std::max(MINIMUM_THUMB, static_cast<int>(proportional));
    float offset = 0;
    if (thumb >= track) {
        thumb = track;
    } else if (m_content_size > 1) {
        // With a single position there is nowhere to move (and content size - 1
        // would divide by zero); a position beyond the content stays at the end.
        offset = static_cast<float>(track - thumb) * m_position / (m_content_size - 1);
        offset = std::clamp(offset, 0.0f, static_cast<float>(track - thumb));
    }

    GuiWindow* window = GuiWindow::getInstance();
    if (m_outline) {
        window->drawRect(m_x, m_y, m_w, m_h, 255);
    }
    if (m_orientation == HORIZONTAL) {
        window->drawFilledRect(static_cast<int>(static_cast<float>(m_x) + offset), m_y + 1, thumb, m_h, 255);
    } else {
        window->drawFilledRect(m_x + 1, static_cast<int>(static_cast<float>(m_y) + offset), m_w, thumb, 255);
    }
}
