#pragma once

#include "Menus/Components/MultiButtonMenu.h"

#include <string>
#include <vector>

// The types of build plate the printer knows; choosing one tells the
// printer which plate is on it. The list is read again whenever the menu is
// opened.
class BedTypeMenu : public MultiButtonMenu
{
public:
    explicit BedTypeMenu(GuiScreen* parent);

    void onFocusGained(FocusSource source) override;

    // The build plate's "buildplate_types": its texts in order, empty ones left out.
    static std::vector<std::string> readTypes();

private:
    void buildEntries(std::vector<std::string> types);

    std::vector<std::string> m_types;
};
