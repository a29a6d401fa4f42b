#pragma once

#include "Gui/GuiScreen.h"
#include "Gui/Rectangle.h"
#include "UnicodeString.h"

class GuiListbox;
class GuiTitleBar;

// A titled list: the frame of every menu. Derived menus set the title and
// fill the list. Opening the menu selects its first entry; coming back from
// one of its sub-screens keeps the entry that was selected.
class MultiButtonMenu : public GuiScreen
{
public:
    static constexpr Rectangle LISTBOX_RECT{1, 16, 126, 46};

    explicit MultiButtonMenu(GuiScreen* parent);

    void onFocusGained(FocusSource source) override;

    void setTitle(UnicodeString const& title);
    GuiTitleBar* getTitleBar() const { return m_title_bar; }
    GuiListbox* getListbox() const { return m_listbox; }

protected:
    GuiTitleBar* m_title_bar;
    GuiListbox* m_listbox;
};
