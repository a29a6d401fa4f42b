#pragma once

#include "Menus/Components/MultiButtonMenu.h"
#include "Wizards/ChangeHotendWizard.h"

#include <array>

class HotendTemperatureScreen;

// What can be done with the Hotcart of one print head slot: change or unload
// it, load one into an empty slot, and set its temperature.
class CartridgeMenu : public MultiButtonMenu
{
public:
    CartridgeMenu(GuiScreen* parent, int hotendIndex);

    ChangeHotendWizard* getWizard(ChangeHotendWizard::Action action) const
    {
        return m_wizards.at(static_cast<std::size_t>(action));
    }
    HotendTemperatureScreen* getTemperatureScreen() const { return m_temperature_screen; }

private:
    void startWizard(ChangeHotendWizard::Action action);

    int m_hotend_index;
    std::array<ChangeHotendWizard*, 3> m_wizards{};
    HotendTemperatureScreen* m_temperature_screen;
};
