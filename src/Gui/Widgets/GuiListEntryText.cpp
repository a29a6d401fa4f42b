#include "Gui/Widgets/GuiListEntryText.h"

#include "Gui/GuiWindow.h"

#include <algorithm>
#include <limits>

GuiListEntryText::GuiListEntryText(UnicodeString const& text, UnicodeString const& rightText)
    : m_scroller(std::make_unique<GuiTextScroller>(text, GuiTextImage::LEFT))
{
    if (!rightText.empty()) {
        m_right_image = std::make_unique<GuiTextImage>(rightText, std::numeric_limits<int>::max(),
                                                       GuiTextImage::RIGHT, GuiFontFactory::SIZE_10);
    }
}

int GuiListEntryText::getHeight() const
{
    return std::max(m_scroller->getHeight(), m_right_image ? m_right_image->getHeight() : 0);
}

void GuiListEntryText::draw(bool selected, int x, int y, int width, unsigned char colour)
{
    int const rightWidth = m_right_image ? m_right_image->getWidth() : 0;
    m_scroller->draw(selected, x, y, width, colour, width - rightWidth);
    if (m_right_image) {
        GuiWindow::getInstance()->drawImage(x + width - rightWidth, y, *m_right_image, selected ? 0 : 255);
    }
}

void GuiListEntryText::onFocusGained()
{
    m_scroller->resetOffset();
    m_scroller->setDelay(SCROLL_DELAY);
}

void GuiListEntryText::onFocusLost()
{
    m_scroller->resetOffset();
}
