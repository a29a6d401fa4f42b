#include "Menus/Components/TwoButtonScreen.h"

#include "Gui/Widgets/GuiBottomSeparator.h"
#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"

#include <utility>

TwoButtonScreen::TwoButtonScreen(GuiScreen* parent, UnicodeString const& infoText,
                                 UnicodeString const& leftText, UnicodeString const& rightText,
                                 bool hideOnClick)
    : GuiScreen(parent), m_info_label(new GuiLabel(this, infoText, true, GuiFontFactory::SIZE_10)),
      m_right_button(nullptr), m_left_button(nullptr), m_hide_on_click(hideOnClick)
{
    m_info_label->setRect(INFO_RECT);
    new GuiBottomSeparator(this, 1, 49, 126, 49);
    // Created before the left one, so the knob reaches it first.
    m_right_button = new GuiButton(this, rightText, GuiButton::BUTTON_RIGHT);
    m_left_button = new GuiButton(this, leftText, GuiButton::BUTTON_LEFT);
    allowScreenWrap(true);
    setButtonCallback(m_right_button, nullptr);
    setButtonCallback(m_left_button, nullptr);
}

void TwoButtonScreen::onFocusGained(FocusSource)
{
    bool const textOverflows = m_info_label->getTextTotalHeight() > m_info_label->getHeight();
    if (textOverflows) {
        focusWidget(m_info_label, 0);
    } else {
        unfocusWidget();
    }
    // Scrolling a long text must not wrap round to it from the buttons; a
    // text that fits again (the screen may be reused) brings the wrap back.
    allowScreenWrap(!textOverflows);
}

void TwoButtonScreen::setOnLeftButton(std::function<void()> callback)
{
    setButtonCallback(m_left_button, std::move(callback));
}

void TwoButtonScreen::setOnRightButton(std::function<void()> callback)
{
    setButtonCallback(m_right_button, std::move(callback));
}

void TwoButtonScreen::setInfoText(UnicodeString const& text)
{
    m_info_label->setText(text);
}

void TwoButtonScreen::setButtonCallback(GuiButton* button, std::function<void()> callback)
{
    button->setCallback([this, callback = std::move(callback)] {
        if (callback) {
            callback();
        }
        if (m_hide_on_click) {
            hideAll();
        }
    });
}
