#include "Gui/Widgets/GuiButton.h"

#include "Gui/GuiWindow.h"

GuiButton::GuiButton(GuiScreen* screen, UnicodeString const& text, ButtonKind kind)
    : GuiWidget(screen), m_text(text)
{
    switch (kind) {
    case BUTTON_LEFT:
        setRect(LEFT_RECT);
        break;
    case BUTTON_RIGHT:
        setRect(RIGHT_RECT);
        break;
    default:
        setRect(FULL_WIDTH_RECT);
        break;
    }
}

void GuiButton::setText(UnicodeString const& text)
{
    m_text = text;
    m_text_image.reset();
}

GuiTextImage const& GuiButton::textImage()
{
    // Laid out when first drawn, so that a button placed after it was built
    // wraps its text to the width it has.
    if (!m_text_image || m_built_width != m_w) {
        m_text_image =
            std::make_shared<GuiTextImage>(m_text, m_w - 2, GuiTextImage::CENTER, GuiFontFactory::SIZE_10);
        m_built_width = m_w;
    }
    return *m_text_image;
}

void GuiButton::draw()
{
    GuiTextImage const& image = textImage();
    GuiWindow* window = GuiWindow::getInstance();
    window->pushClip(Rectangle::onDisplay(m_x, m_y, m_w, m_h));
    unsigned char colour = 255;
    if (m_has_focus) {
        window->drawFilledRect(m_x, m_y, m_w, m_h, 255);
        colour = 0;
    }
    window->drawImage(m_x + m_w / 2 - image.getWidth() / 2, m_y + m_h / 2 - image.getHeight() / 2, image,
                      colour);
    window->popClip();
}

int GuiButton::getFocusSize()
{
    return FOCUS_SIZE;
}

void GuiButton::onFocusGained()
{
    m_has_focus = true;
}

void GuiButton::onFocusLost()
{
    m_has_focus = false;
}

void GuiButton::onClick()
{
    // A copy, so that the callback may replace itself.
    if (auto callback = m_callback) {
        callback();
    }
}
