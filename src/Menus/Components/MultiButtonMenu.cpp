/*
 * Provides the title bar and listbox that the menus here are built from, and helpers that append
 * text, checkbox and return entries in call order. Each entry is created with new and handed to
 * the listbox. Only focus that comes from another screen focuses the listbox again, at 0, while
 * every focus gain reads the description again.
 */
#include "Menus/Components/MultiButtonMenu.h"

#include "Gui/Widgets/GuiListEntryCheckbox.h"
#include "Gui/Widgets/GuiListEntryReturn.h"
#include "Gui/Widgets/GuiListEntryText.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"

#include <utility>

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
    // Whatever happened meanwhile, the description is read again.
    m_listbox->refreshDescription();
}

void MultiButtonMenu::setTitle(UnicodeString const& title)
{
    m_title_bar->setText(title);
}

// Returns the entry so that a caller can adjust it further after it has been added to the listbox.
GuiListEntryText* MultiButtonMenu::addTextEntry(UnicodeString const& text, UnicodeString const& rightText,
                                                std::function<void()> action,
                                                std::function<UnicodeString()> description,
                                                std::uint64_t descriptionMaxAgeMs)
{
    auto* entry = new GuiListEntryText(text, rightText);
    entry->setCallback(std::move(action));
    // An empty description function leaves the entry without one, and descriptionMaxAgeMs is then
    // unused.
    if (description) {
        entry->setMetaDataFunction(std::move(description), descriptionMaxAgeMs);
    }
    m_listbox->addEntry(entry);
    return entry;
}

GuiListEntryCheckbox* MultiButtonMenu::addCheckboxEntry(UnicodeString const& text,
                                                        std::function<void(bool)> onCheck,
                                                        std::function<UnicodeString()> description,
                                                        std::uint64_t descriptionMaxAgeMs)
{
    auto* entry = new GuiListEntryCheckbox(text);
    entry->setCheckCallback(std::move(onCheck));
    if (description) {
        entry->setMetaDataFunction(std::move(description), descriptionMaxAgeMs);
    }
    m_listbox->addEntry(entry);
    return entry;
}

// Adds the entry that leaves this screen; every menu shown calls it after its other entries.
void MultiButtonMenu::addReturnEntry()
{
    m_listbox->addEntry(new GuiListEntryReturn(this));
}
