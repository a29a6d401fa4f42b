/*
 * Draws a screen title as dark text on a lit bar. The text is laid out once into an image that is
 * built again only when needed: setText and setImage drop it, and a change of width since the last
 * layout is caught at the next draw. With an icon, the layout width leaves room for the icon.
 */
#include "Gui/Widgets/GuiTitleBar.h"

#include "Gui/GuiWindow.h"

#include <algorithm>

GuiTitleBar::GuiTitleBar(GuiScreen* screen, UnicodeString const& text) : GuiWidget(screen), m_text(text)
{
    setRect(DEFAULT_RECT);
}

void GuiTitleBar::setText(UnicodeString const& text)
{
    // Returning here keeps the laid-out image, which would otherwise be dropped and built again.
    if (text == m_text) {
        return;
    }
    m_text = text;
    m_text_image.reset();
}

void GuiTitleBar::setImage(std::string const& name)
{
    m_icon = std::make_shared<GuiImage>(name);
    m_text_image.reset();
}

void GuiTitleBar::buildTextImage()
{
    // The image is built again only after it was dropped or the bar's width changed.
    if (m_text_image && m_built_width == m_w) {
        return;
    }
    m_built_width = m_w;
    if (m_icon) {
        // Beside an icon the text gets the bar width less 2 and the icon width: a 16-pixel icon in
        // a 128-pixel bar leaves 110 pixels.
        m_text_image = std::make_shared<GuiTextImage>(m_text, m_w - 2 - m_icon->getWidth(),
                                                      GuiTextImage::LEFT, GuiFontFactory::SIZE_10);
    } else {
        m_text_image =
            std::make_shared<GuiTextImage>(m_text, m_w - 2, GuiTextImage::CENTER, GuiFontFactory::SIZE_10);
    }
}

void GuiTitleBar::draw()
{
    if (m_text.empty()) {
        return;
    }
    buildTextImage();
    GuiWindow* window = GuiWindow::getInstance();
    int const textWidth = m_text_image->getWidth();
    int const textHeight = m_text_image->getHeight();
    window->pushClip(Rectangle::onDisplay(m_x, m_y, m_w, m_h));
    // The bar is lit in full and everything on it is drawn dark.
    window->drawFilledRect(m_x, m_y, m_w, m_h, 255);
    if (m_icon) {
        // The gap left above the text is used as the margin before the icon and between icon and
        // text: a 16-pixel bar with 12-pixel text gives 2 pixels each.
        int const margin = (m_h - textHeight) / 2;
        window->drawImage(m_x + margin, m_y + margin, *m_icon, 0);
        // An icon lower than the text (a picture that failed to load is one
        // pixel) would lift the text out of the bar.
        window->drawImage(m_x + margin + m_icon->getWidth() + margin,
                          m_y + margin + std::max(0, m_icon->getHeight() - textHeight), *m_text_image, 0);
    } else {
        window->drawImage(m_x + m_w / 2 - textWidth / 2, m_y + m_h / 2 - textHeight / 2, *m_text_image, 0);
    }
    window->popClip();
}
