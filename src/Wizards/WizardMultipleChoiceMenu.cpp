#include "Wizards/WizardMultipleChoiceMenu.h"

#include "Gui/Widgets/GuiBottomSeparator.h"
#include "Gui/Widgets/GuiListEntryCheckbox.h"
#include "Gui/Widgets/GuiListEntryReturn.h"
#include "Gui/Widgets/GuiListEntryText.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Translation.h"
#include "Wizards/Wizard.h"

WizardMultipleChoiceMenu::WizardMultipleChoiceMenu(Wizard* wizard, UnicodeString const& title,
                                                   Options const& options, Options const* tooltips,
                                                   std::function<void()> const* onReturn, Type type)
    : MultiButtonMenu(wizard), m_wizard(wizard)
{
    setTitle(title);
    m_title_bar->setImage(TITLE_ICON);
    for (auto const& [key, text] : options) {
        GuiListEntry* entry = nullptr;
        if (type == CHECKBOX) {
            // The box toggles as the user chooses it, then the wizard hears of it.
            auto* box = new GuiListEntryCheckbox(text);
            box->setCheckCallback([this, key = key](bool) { onSelect(key); });
            entry = box;
        } else {
            entry = new GuiListEntryText(text);
            entry->setCallback([this, key = key] { onSelect(key); });
        }
        if (tooltips != nullptr) {
            auto const tooltip = tooltips->find(key);
            if (tooltip != tooltips->end()) {
                entry->setMetaDataFunction([text = tooltip->second] { return text; });
            }
        }
        m_listbox->addEntry(entry);
    }
    if (onReturn != nullptr) {
        auto* back = new GuiListEntryReturn(this);
        back->setCallback(*onReturn);
        back->setMetaDataFunction(
            [text = getTranslation("@info:tooltip", "Back to the menu")] { return text; });
        m_listbox->addEntry(back);
    }
    new GuiBottomSeparator(this, 1, 49, 126, 49);
}

void WizardMultipleChoiceMenu::onFocusGained(FocusSource source)
{
    MultiButtonMenu::onFocusGained(source);
    if (m_get_focus_option) {
        m_listbox->focusEntryWithText(UnicodeString(m_get_focus_option()));
        m_listbox->instantScrollToSelectedEntry();
    }
}

void WizardMultipleChoiceMenu::onSelect(std::string const& optionKey)
{
    if (m_on_select) {
        m_on_select(optionKey);
    }
}
