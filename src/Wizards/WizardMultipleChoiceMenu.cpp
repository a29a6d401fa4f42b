/*
 * Builds a menu of wizard options with one entry per map key, as text entries or check boxes. Each
 * key may have a tooltip, and a return entry may come last. Every option entry calls onSelect with
 * its key, which forwards to the attached callback if there is one. On focus, the menu can move
 * the selection to an entry found by its text.
 */
#include "Wizards/WizardMultipleChoiceMenu.h"

#include "Gui/Widgets/GuiBottomSeparator.h"
#include "Gui/Widgets/GuiListEntryCheckbox.h"
#include "Gui/Widgets/GuiListEntryReturn.h"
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
        std::function<UnicodeString()> description;
        // A key without a tooltip leaves description empty, so no metadata line is attached to its
        // entry.
        if (tooltips != nullptr) {
            auto const tooltip = tooltips->find(key);
            if (tooltip != tooltips->end()) {
                // The lambda copies the text, so the tooltip map need not outlive the menu.
                description = [tooltip = tooltip->second] { return tooltip; };
            }
        }
        if (type == CHECKBOX) {
            // The box toggles as the user chooses it, then the wizard hears of it.
            auto* box = new GuiListEntryCheckbox(text);
            // The key is copied into the capture because the structured binding refers into
            // options, which the caller owns; the checked state itself is ignored.
            box->setCheckCallback([this, key = key](bool) { onSelect(key); });
            if (description) {
                box->setMetaDataFunction(description, GuiListEntry::WHEN_SELECTED);
            }
            m_listbox->addEntry(box);
        } else {
            addTextEntry(
                text, UnicodeString(), [this, key = key] { onSelect(key); }, description);
        }
    }
    if (onReturn != nullptr) {
        auto* back = new GuiListEntryReturn(this);
        back->setCallback(*onReturn);
        back->setMetaDataFunction(
            [text = getTranslation("@info:tooltip", "Back to the menu")] { return text; },
            GuiListEntry::WHEN_SELECTED);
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
    // With no callback attached, choosing an entry does nothing.
    if (m_on_select) {
        m_on_select(optionKey);
    }
}
