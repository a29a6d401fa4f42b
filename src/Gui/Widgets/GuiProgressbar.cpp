#include "GuiProgressbar.h"

#include "Clock.h"
#include "Gui/GuiWindow.h"

#include <algorithm>
#include <cmath>

GuiProgressbar::GuiProgressbar(GuiScreen* screen, float minimum, float maximum)
    : GuiWidget(screen), m_minimum(minimum), m_maximum(maximum), m_value(minimum)
{
    setRect(DEFAULT_RECT);
}

void GuiProgressbar::draw()
{
    if (m_w <= 0 || m_h <= 0) {
        // An outline of no size would still light the columns beside it.
        return;
    }
    GuiWindow* window = GuiWindow::getInstance();
    window->drawRect(m_x, m_y, m_w, m_h, 255);
    if (m_valueless_activity) {
        int t = static_cast<int>(getMilliseconds() % ACTIVITY_PERIOD_MS);
        if (t > ACTIVITY_PERIOD_MS / 2) {
            t = ACTIVITY_PERIOD_MS - t;
        }
        window->drawFilledRect(m_x + t * (m_w / 2) / (ACTIVITY_PERIOD_MS / 2), m_y, m_w / 2, m_h, 255);
        return;
    }
    // An empty range or a value outside it must neither divide by zero nor
    // paint outside the bar.
    float const range = m_maximum - m_minimum;
    float const fraction = range != 0.0f ? (m_value - m_minimum) / range : 0.0f;
    float const width = static_cast<float>(std::max(m_w, 0));
    float const filled = std::isfinite(fraction) ? std::clamp(width * fraction, 0.0f, width) : 0.0f;
    window->drawFilledRect(m_x, m_y, static_cast<int>(filled), m_h, 255);
}
