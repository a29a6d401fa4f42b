#pragma once

#include "Menus/Components/MultiButtonMenu.h"

#include <vector>

class CartridgeMenu;
class MaterialMenu;

// The menu behind the main menu's MATERIAL/HOTCART button: one material menu
// per feeder and one Hotcart menu per print head slot. The number of slots
// is the printer's hot-end count, at most the slots the head has; it is read
// again whenever the menu opens, so a printer service that reports it late
// still fills the menu. Menus once made for a slot are kept.
class MaterialCartridgeMenu : public MultiButtonMenu
{
public:
    explicit MaterialCartridgeMenu(GuiScreen* parent);

    void onFocusGained(FocusSource source) override;

    int getHotendCount() const { return m_hotend_count; }
    MaterialMenu* getMaterialMenu(int index) const
    {
        return m_material_menus.at(static_cast<std::size_t>(index));
    }
    CartridgeMenu* getCartridgeMenu(int index) const
    {
        return m_cartridge_menus.at(static_cast<std::size_t>(index));
    }

private:
    void buildEntries(int hotendCount);

    std::vector<MaterialMenu*> m_material_menus;
    std::vector<CartridgeMenu*> m_cartridge_menus;
    int m_hotend_count = 0;
};
