#pragma once

#include "Menus/Components/MultiButtonMenu.h"
#include "Wizards/ChangeMaterialWizard.h"

#include <array>

class MoveMaterialMenu;

// What can be done with the material of one feeder outside a print: change,
// load, unload or select it through its wizard, or move it by hand. Nothing
// happens for a slot without a Hotcart.
class MaterialMenu : public MultiButtonMenu
{
public:
    MaterialMenu(GuiScreen* parent, int hotendIndex);

    // The material in the slot, or what the slot holds when it has no Hotcart.
    static UnicodeString statusLine(int hotendIndex);

    ChangeMaterialWizard* getWizard(ChangeMaterialWizard::Action action) const
    {
        return m_wizards.at(static_cast<std::size_t>(action));
    }
    MoveMaterialMenu* getMoveMaterialMenu() const { return m_move_material_menu; }

private:
    void startWizard(ChangeMaterialWizard::Action action);

    int m_hotend_index;
    std::array<ChangeMaterialWizard*, 4> m_wizards{};
    MoveMaterialMenu* m_move_material_menu;
};
