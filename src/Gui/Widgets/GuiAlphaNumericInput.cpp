/*
 * A knob-driven picker over (label, value) options: each option spans FOCUS_POSITIONS_PER_OPTION
 * knob positions, the knob position picks the selected index, and getValue returns that option's
 * value. Values match through m_compare when set, else by ==. draw() shows the selected label
 * centred, building its image again only after the selection changes.
 */
#include "Gui/Widgets/GuiAlphaNumericInput.h"

#include "Gui/GuiScreen.h"
#include "Gui/GuiWindow.h"

#include <algorithm>
#include <limits>

GuiAlphaNumericInput::GuiAlphaNumericInput(GuiScreen* screen, std::vector<Option> const& options,
                                           std::string const& initialValue, bool allowWrap)
    : GuiWidget(screen), m_options(options)
{
    // The wrap setting goes to the whole screen, not only this widget.
    screen->allowScreenWrap(allowWrap);
    for (Option const& option : m_options) {
        m_max_display_characters = std::max(m_max_display_characters, static_cast<int>(option.first.size()));
    }
    setFocus(initialValue);
}

int GuiAlphaNumericInput::findOption(std::string const& value) const
{
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        bool const equal = m_compare ? m_compare(m_options[i].second, value) : m_options[i].second == value;
        if (equal) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void GuiAlphaNumericInput::setFocus(std::string const& value)
{
    // An empty or unknown value leaves index 0 selected and the focus untouched; a found one also
    // moves the screen's focus to the option's first knob position.
    m_selected_index = 0;
    if (!value.empty()) {
        int const found = findOption(value);
        if (found >= 0) {
            m_selected_index = found;
            m_screen->focusWidget(this, found * FOCUS_POSITIONS_PER_OPTION);
        }
    }
    // -1 matches no index, so the next draw() builds the label image anew.
    m_shown_index = -1;
}

std::string GuiAlphaNumericInput::getValue() const
{
    return isValidIndex(m_selected_index) ? m_options[static_cast<std::size_t>(m_selected_index)].second
                                          : std::string();
}

UnicodeString GuiAlphaNumericInput::getTextForOption(std::string const& value) const
{
    int const found = findOption(value);
    if (found < 0) {
        // An unknown value is shown as its raw text inside the fallback wrapper rather than as an
        // empty label.
        return UnicodeString("nt(") + UnicodeString(value) + UnicodeString(")");
    }
    return m_options[static_cast<std::size_t>(found)].first;
}

int GuiAlphaNumericInput::getFocusSize()
{
    return FOCUS_POSITIONS_PER_OPTION * static_cast<int>(m_options.size());
}

void GuiAlphaNumericInput::onFocusValueChange(int value)
{
    // A value from outside the options (a stale focus value) is held at the
    // nearest end, so that the value read is always one of them.
    int const last = std::max(0, static_cast<int>(m_options.size()) - 1);
    // With P positions per option, knob value 2P + 1 selects index 2; an empty list gives index 0.
    m_selected_index = std::clamp(value / FOCUS_POSITIONS_PER_OPTION, 0, last);
}

void GuiAlphaNumericInput::onClick()
{
    // The callback is copied first, so it runs whole even if it replaces m_click_callback while
    // running.
    if (auto callback = m_click_callback) {
        callback();
    }
}

void GuiAlphaNumericInput::draw()
{
    if (!isValidIndex(m_selected_index)) {
        return;
    }
    if (!m_text_image || m_shown_index != m_selected_index) {
        m_text_image = std::make_shared<GuiTextImage>(
            m_options[static_cast<std::size_t>(m_selected_index)].first, std::numeric_limits<int>::max(),
            GuiTextImage::LEFT, GuiFontFactory::SIZE_10);
        m_shown_index = m_selected_index;
    }
    GuiWindow* window = GuiWindow::getInstance();
    // The text keeps to the widget's columns, so a long option does not paint
    // over its neighbours; it keeps its own height, however low the widget.
    window->pushClip(Rectangle::onDisplay(m_x, m_y, m_w, m_text_image->getHeight()));
    // A 40-pixel label in a 60-pixel widget starts at m_x + 10; a wider label gets a negative
    // offset and the clip cuts both its ends.
    window->drawImage(m_x + (m_w - m_text_image->getWidth()) / 2, m_y, *m_text_image, 255);
    window->popClip();
}
