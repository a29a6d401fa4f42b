/*
 * Draws a main menu button as an optional icon at the left with its text beside it, turned dark on
 * a lit fill while the button has the focus. The text is drawn through a scroller that is built
 * again whenever the text changes and rewound on every focus change, so a focused button starts
 * its text from the beginning.
 */
#include "Gui/Widgets/GuiMainMenuButton.h"

#include "Gui/GuiWindow.h"

GuiMainMenuButton::GuiMainMenuButton(GuiScreen* screen, UnicodeString const& text, ButtonKind kind)
    : GuiButton(screen, text, kind), m_scroller(std::make_shared<GuiTextScroller>(text, GuiTextImage::LEFT))
{}

void GuiMainMenuButton::setText(UnicodeString const& text)
{
    GuiButton::setText(text);
    // The scroller is made from the text it is given, so a new text needs a new scroller; the old
    // scroll offset goes with the old one.
    m_scroller = std::make_shared<GuiTextScroller>(text, GuiTextImage::LEFT);
}

void GuiMainMenuButton::setImage(std::string const& name)
{
    m_icon = std::make_shared<GuiImage>(name);
}

void GuiMainMenuButton::onFocusGained()
{
    GuiButton::onFocusGained();
    // Rewinding and restarting the delay on each focus gain makes the text wait the full delay
    // before it starts to move again.
    m_scroller->resetOffset();
    m_scroller->setDelay(GuiTextScroller::DEFAULT_DELAY);
}

void GuiMainMenuButton::onFocusLost()
{
    GuiButton::onFocusLost();
    m_scroller->resetOffset();
}

void GuiMainMenuButton::draw()
{
    GuiWindow* window = GuiWindow::getInstance();
    int const iconWidth = m_icon ? m_icon->getWidth() : 0;
    int const iconHeight = m_icon ? m_icon->getHeight() : 0;
    window->pushClip(Rectangle::onDisplay(m_x, m_y, m_w, m_h));
    unsigned char colour = 255;
    if (m_has_focus) {
        window->drawFilledRect(m_x, m_y, m_w, m_h, 255);
        colour = 0;
    }
    window->drawImage(m_x + 1, m_y + (m_h - iconHeight) / 2, m_icon, colour);
    // The text starts three pixels past the icon: with a 16-pixel icon it begins at m_x + 19, and
    // at m_x + 3 without one.
    int const textStart = iconWidth + 3;
    m_scroller->draw(m_has_focus, m_x + textStart, m_y + getFocusSize() / 2, m_w - textStart, colour, 0);
    window->popClip();
}
