#include "Menus/Components/MultiButtonMenu.h"

#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"

MultiButtonMenu::MultiButtonMenu(GuiScreen* parent)
    : GuiScreen(parent), m_title_bar(new GuiTitleBar(this, UnicodeString())), m_listbox(new GuiListbox(this))
{
    m_title_bar->setSize(126, 16);
    m_listbox->setRect(LISTBOX_RECT);
}

void MultiButtonMenu::onFocusGained(FocusSource source)
{
    GuiScreen::onFocusGained(source);
    if (source == OTHER) {
        focusWidget(m_listbox, 0);
    }
}

void MultiButtonMenu::setTitle(UnicodeString const& title)
{
    m_title_bar->setText(title);
}
