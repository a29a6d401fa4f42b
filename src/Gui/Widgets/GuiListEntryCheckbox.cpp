/*
 * Draws the entry's text through a scroller, and draws a square box at the right end as wide as
 * the row is high. The click callback set in the constructor flips the value and then passes the
 * new value to the check callback. Gaining focus restarts the text's scroll with its delay, and
 * losing focus resets it.
 */
#include "Gui/Widgets/GuiListEntryCheckbox.h"

#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiListEntryText.h"

GuiListEntryCheckbox::GuiListEntryCheckbox(UnicodeString const& text)
    : m_scroller(std::make_unique<GuiTextScroller>(text, GuiTextImage::LEFT))
{
    setCallback([this] {
        m_value = !m_value;
        if (auto callback = m_check_callback) {
            callback(m_value);
        }
    });
}

int GuiListEntryCheckbox::getHeight() const
{
    return m_scroller->getHeight();
}

void GuiListEntryCheckbox::draw(bool selected, int x, int y, int width, unsigned char colour)
{
    // Example: a 12-pixel row 100 wide gives text 88 wide and a 10-pixel box from x+89 to x+98.
    int const box = getHeight();
    int const textWidth = width - box;
    m_scroller->draw(selected, x, y, textWidth, colour, 0);
    if (box <= 2) {
        // No room for a box inside an entry this low.
        return;
    }
    GuiWindow* window = GuiWindow::getInstance();
    int const left = x + textWidth + 1;
    int const right = x + textWidth + box - 2;
    int const top = y + 1;
    int const bottom = y + box - 2;
    window->drawRect(left, top, box - 2, box - 2, colour);
    if (m_value) {
        window->drawLine(left, top, right, bottom, colour);
        window->drawLine(left, bottom, right, top, colour);
    }
}

void GuiListEntryCheckbox::onFocusGained()
{
    m_scroller->resetOffset();
    m_scroller->setDelay(GuiListEntryText::SCROLL_DELAY);
}

void GuiListEntryCheckbox::onFocusLost()
{
    m_scroller->resetOffset();
}
