#include "Menus/Components/RefreshedInfoScreen.h"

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
    if (m_refresh.due()) {
        refresh();
    }
}
