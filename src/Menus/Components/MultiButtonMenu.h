#pragma once

#include "Gui/GuiScreen.h"
#include "Gui/Rectangle.h"
#include "Gui/Widgets/GuiListEntry.h"
#include "UnicodeString.h"

#include <cstdint>
#include <functional>

class GuiListbox;
class GuiListEntryCheckbox;
class GuiListEntryText;
class GuiTitleBar;

// A titled list: the frame of every menu. Derived menus set the title and
// fill the list. Opening the menu selects its first entry; coming back from
// one of its sub-screens keeps the entry that was selected.
class MultiButtonMenu : public GuiScreen
{
public:
    static constexpr Rectangle LISTBOX_RECT{1, 16, 126, 46};
    // How often a description made from the property caches (temperatures,
    // fan speed) is read again while shown; reading a cache costs no call.
    static constexpr std::uint64_t PROPERTY_DESCRIPTION_REFRESH_MS = 500;

    explicit MultiButtonMenu(GuiScreen* parent);

    void onFocusGained(FocusSource source) override;

    void setTitle(UnicodeString const& title);
    GuiTitleBar* getTitleBar() const { return m_title_bar; }
    GuiListbox* getListbox() const { return m_listbox; }

    // Appends a text entry that runs action when pressed and shows the
    // description (none without one) while it is selected; the description
    // is asked for as GuiListEntry::setMetaDataFunction says.
    GuiListEntryText* addTextEntry(UnicodeString const& text, UnicodeString const& rightText,
                                   std::function<void()> action,
                                   std::function<UnicodeString()> description = nullptr,
                                   std::uint64_t descriptionMaxAgeMs = GuiListEntry::WHEN_SELECTED);
    // Appends a check box: a press toggles it and then tells onCheck the new value.
    GuiListEntryCheckbox* addCheckboxEntry(UnicodeString const& text, std::function<void(bool)> onCheck,
                                           std::function<UnicodeString()> description = nullptr,
                                           std::uint64_t descriptionMaxAgeMs = GuiListEntry::WHEN_SELECTED);
    // Appends "< Return", which closes the menu.
    void addReturnEntry();

protected:
    GuiTitleBar* m_title_bar;
    GuiListbox* m_listbox;
};
