/*
 * Shows two certification pictures in a list placed at LISTBOX_RECT, followed by a return entry.
 */
#include "Menus/CertificationsScreen.h"

#include "Gui/Widgets/GuiListEntryImage.h"
#include "Gui/Widgets/GuiListbox.h"

CertificationsScreen::CertificationsScreen(GuiScreen* parent) : MultiButtonMenu(parent)
{
    m_listbox->setRect(LISTBOX_RECT);
    m_listbox->addEntry(new GuiListEntryImage("certificates/fcc_usa.png"));
    m_listbox->addEntry(new GuiListEntryImage("certificates/japan.png"));
    addReturnEntry();
}
