/*
 * Lays out the label's text into an image on demand and draws it clipped to the rectangle,
 * scrolled by the focus value. The setters that change the look drop the image, and buildTextImage
 * rebuilds it on the next draw or size query. A wrapped text is also rebuilt when the rectangle
 * changed size. A wrapped text taller than the label is wrapped two columns narrower, and the
 * private slider is placed and drawn after the text.
 */
#include "Gui/Widgets/GuiLabel.h"

#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiSlider.h"

#include <algorithm>
#include <limits>

GuiLabel::GuiLabel(GuiScreen* screen, UnicodeString const& text, bool multiLine, GuiFontFactory::Size size)
    : GuiWidget(screen), m_text(text), m_multi_line(multiLine), m_font_size(size),
      m_slider(new GuiSlider(screen, 1, 3, 0, GuiSlider::VERTICAL, false))
{
    setRect(DEFAULT_RECT);
    m_slider->setVisible(false);
}

void GuiLabel::setText(UnicodeString const& text)
{
    if (text == m_text) {
        return;
    }
    m_text = text;
    m_text_image.reset();
}

void GuiLabel::setInverted(bool inverted)
{
    m_inverted = inverted;
    m_text_image.reset();
}

void GuiLabel::setCentered(bool centered)
{
    m_centered = centered;
    m_text_image.reset();
}

void GuiLabel::buildTextImage()
{
    // A single line is laid out at unlimited width, so a resize never rebuilds it.
    if (m_text_image && (!m_multi_line || (m_built_width == m_w && m_built_height == m_h))) {
        return;
    }
    m_built_width = m_w;
    m_built_height = m_h;
    m_slider_shown = false;
    if (!m_multi_line) {
        m_text_image = std::make_shared<GuiTextImage>(m_text, std::numeric_limits<int>::max(),
                                                      GuiTextImage::LEFT, m_font_size);
        return;
    }
    m_text_image = std::make_shared<GuiTextImage>(m_text, m_w, GuiTextImage::CENTER, m_font_size);
    if (m_text_image->getHeight() > m_h) {
        // Too tall: wrap again, leaving room for the slider.
        m_slider_shown = true;
        m_text_image = std::make_shared<GuiTextImage>(m_text, m_w - 2, GuiTextImage::CENTER, m_font_size);
    }
}

int GuiLabel::getTextTotalHeight()
{
    buildTextImage();
    return m_text_image->getHeight();
}

bool GuiLabel::isSliderShown()
{
    buildTextImage();
    return m_slider_shown;
}

int GuiLabel::getFocusSize()
{
    if (!m_multi_line) {
        return -1;
    }
    // Example: a text 40 rows high in a 12-row label gives 28 focus steps, one per pixel row.
    return getTextTotalHeight() - m_h;
}

void GuiLabel::onFocusValueChange(int value)
{
    m_scroll_offset = value;
}

void GuiLabel::draw()
{
    buildTextImage();
    GuiWindow* window = GuiWindow::getInstance();
    int const imageWidth = m_text_image->getWidth();
    int const imageHeight = m_text_image->getHeight();
    // An offset left over from a longer text must not scroll the text away.
    int const offset = std::clamp(m_scroll_offset, 0, std::max(0, imageHeight - m_h));

    window->pushClip(Rectangle::onDisplay(m_x, m_y, m_w, m_h));
    unsigned char colour = 255;
    if (m_inverted) {
        window->drawFilledRect(m_x, m_y, m_w, m_h, 255);
        colour = 0;
    }
    if (m_multi_line) {
        int top = m_y - offset;
        // A wrapped text shorter than the label is centred vertically and ignores the scroll
        // offset.
        if (m_centered && imageHeight < m_h) {
            top = m_y + (m_h - imageHeight) / 2;
        }
        int left = m_x;
        if (m_centered) {
            // While the slider shows, the centring uses the width less its two columns.
            int const available = m_slider_shown ? m_w - 2 : m_w;
            left = m_x + (available - imageWidth) / 2;
        }
        window->drawImage(left, top, *m_text_image, colour);
    } else if (m_centered) {
        window->drawImage(m_x + (m_w - imageWidth) / 2, m_y + (m_h - imageHeight) / 2, *m_text_image, colour);
    } else {
        // A left-aligned single line moves left by the raw scroll offset, without clamping.
        window->drawImage(m_x - m_scroll_offset, m_y, *m_text_image, colour);
    }
    window->popClip();

    if (m_slider_shown) {
        // The thumb takes the label's last two columns (the slider draws it
        // one column right of its own x).
        m_slider->setRect(m_x + m_w - 3, m_y, 2, m_h);
        // Kept at least 1, even when the text is exactly as tall as the label.
        m_slider->setContentSize(std::max(1, imageHeight - m_h));
        m_slider->setPosition(offset);
        m_slider->draw();
    }
}
