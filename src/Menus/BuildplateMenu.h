#pragma once

#include "Menus/Components/MultiButtonMenu.h"

class BedTemperatureScreen;
class BedTypeMenu;

// The build plate: its type, lowering and raising it, its temperature. The
// type entry is offered when the printer has more than one type of plate;
// that is decided again whenever the menu is opened, so a printer service
// that reports its plates late still gets the entry.
class BuildplateMenu : public MultiButtonMenu
{
public:
    explicit BuildplateMenu(GuiScreen* parent);

    void onFocusGained(FocusSource source) override;

    BedTemperatureScreen* getTemperatureScreen() const { return m_temperature_screen; }
    BedTypeMenu* getTypeMenu() const { return m_type_menu; }

private:
    void buildEntries(bool offerTypes);

    BedTemperatureScreen* m_temperature_screen;
    BedTypeMenu* m_type_menu;
    bool m_types_offered = false;
};
