/*
 * Measures the row's height at construction without building the left text's image, and creates
 * the scroller only when the row is first drawn or gains focus. Drawing gives the scroller the
 * row's width less the right text's width. The right text's image is then drawn at the row's right
 * end, dark on a selected row.
 */
#include "Gui/Widgets/GuiListEntryText.h"

#include "Gui/GuiWindow.h"

#include <algorithm>
#include <limits>

GuiListEntryText::GuiListEntryText(UnicodeString const& text, UnicodeString const& rightText) : m_text(text)
{
    if (!rightText.empty()) {
        m_right_image = std::make_unique<GuiTextImage>(rightText, std::numeric_limits<int>::max(),
                                                       GuiTextImage::RIGHT, GuiFontFactory::SIZE_10);
    }
    // The height of the text's image, known before the image exists.
    m_height =
        std::max(GuiTextImage::measure(text, std::numeric_limits<int>::max(), GuiFontFactory::SIZE_10).h,
                 m_right_image ? m_right_image->getHeight() : 0);
}

GuiTextScroller& GuiListEntryText::scroller()
{
    if (!m_scroller) {
        m_scroller = std::make_unique<GuiTextScroller>(m_text, GuiTextImage::LEFT);
    }
    return *m_scroller;
}

void GuiListEntryText::draw(bool selected, int x, int y, int width, unsigned char colour)
{
    int const rightWidth = m_right_image ? m_right_image->getWidth() : 0;
    // Example: a row 100 wide with a right text 6 pixels wide passes 94, and the right text is
    // drawn at x+94.
    scroller().draw(selected, x, y, width, colour, width - rightWidth);
    if (m_right_image) {
        GuiWindow::getInstance()->drawImage(x + width - rightWidth, y, *m_right_image, selected ? 0 : 255);
    }
}

void GuiListEntryText::onFocusGained()
{
    scroller().resetOffset();
    scroller().setDelay(SCROLL_DELAY);
}

void GuiListEntryText::onFocusLost()
{
    // Losing focus creates no scroller for a row that was never drawn or selected.
    if (m_scroller) {
        m_scroller->resetOffset();
    }
}
