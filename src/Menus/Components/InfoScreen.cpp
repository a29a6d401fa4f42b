#include "Menus/Components/InfoScreen.h"

#include "Gui/Widgets/GuiBottomSeparator.h"
#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Translation.h"

#include <utility>

namespace {

// Where the text starts on a screen without a title, and where the content
// area ends above the separator.
constexpr int TOP_WITHOUT_TITLE = 5;
constexpr int CONTENT_BOTTOM = 48;

} // namespace

InfoScreen::InfoScreen(GuiScreen* parent, UnicodeString const& title, UnicodeString const& infoText)
    : GuiScreen(parent)
{
    allowScreenWrap(false);
    int top = TOP_WITHOUT_TITLE;
    if (!title.empty()) {
        m_title_bar = new GuiTitleBar(this, title);
        top = m_title_bar->getY() + m_title_bar->getHeight();
    }
    m_info_label = new GuiLabel(this, infoText, true, GuiFontFactory::SIZE_10);
    m_info_label->setRect(1, top, 126, CONTENT_BOTTOM - top);
    new GuiBottomSeparator(this, 1, 49, 126, 49);
    m_button =
        new GuiButton(this, getTranslation("@action:button", "CONTINUE"), GuiButton::BUTTON_FULL_WIDTH);
    // This screen's own setOnButton, since a derived screen may forbid
    // replacing the callback; the action itself is looked up at the press,
    // so a derived screen's executeDefaultAction runs.
    InfoScreen::setOnButton([this] { executeDefaultAction(); });
}

void InfoScreen::onFocusGained(FocusSource)
{
    // Derived screens refresh their text in onUpdate; the focus depends on it.
    onUpdate();
    if (m_info_label->getTextTotalHeight() > m_info_label->getHeight()) {
        focusWidget(m_info_label, 0);
    } else if (m_button->isVisible()) {
        focusWidget(m_button, -1);
    } else {
        // A press must not reach a button that is not shown.
        unfocusWidget();
    }
}

void InfoScreen::setInfoText(UnicodeString const& text)
{
    m_info_label->setText(text);
}

UnicodeString const& InfoScreen::getInfoText() const
{
    return m_info_label->getText();
}

void InfoScreen::setOnButton(std::function<void()> callback)
{
    m_button->setCallback(std::move(callback));
}

void InfoScreen::executeDefaultAction()
{
    hideAll();
}

void InfoScreen::setTitleText(UnicodeString const& text)
{
    if (m_title_bar != nullptr) {
        m_title_bar->setText(text);
    }
}

void InfoScreen::setButtonText(UnicodeString const& text)
{
    m_button->setText(text);
}
