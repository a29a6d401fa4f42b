#include "Menus/Components/RefreshedInfoScreen.h"

#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"

RefreshedInfoScreen::RefreshedInfoScreen(GuiScreen* parent, UnicodeString const& title,
                                         UnicodeString const& infoText, std::uint64_t periodMs)
    : InfoScreen(parent, title, infoText), m_refresh(periodMs)
{}

void RefreshedInfoScreen::onFocusGained(FocusSource source)
{
    m_refresh.restart();
    // The info screen's focus rule runs onUpdate first, so the text is fresh
    // when it decides between the text and the button.
    InfoScreen::onFocusGained(source);
}

void RefreshedInfoScreen::onUpdate()
{
    InfoScreen::onUpdate();
    if (!m_refresh.due()) {
        return;
    }
    refresh();
    // A text that was scrolled and now fits leaves nothing to scroll: a press
    // must reach the button again.
    if (getFocusedWidget() == m_info_label && m_info_label->getFocusSize() <= 0 && m_button->isVisible()) {
        focusWidget(m_button, -1);
    }
}
