/*
 * Declares the settings menu, which owns one instance of each settings submenu. The getters hand
 * out pointers that the constructor sets once, with this menu as their parent.
 */
#pragma once

#include "Menus/Components/MultiButtonMenu.h"

// Forward declarations are enough here, because the header holds only pointers to these menus.
class BuildplateMenu;
class FrameLightMenu;
class LanguageMenu;
class MaintenanceMenu;
class NetworkMenu;
class PrintheadMenu;

// The machine's settings: network, build plate, print head, frame light,
// maintenance and language, each a menu of its own.
class SystemMenu : public MultiButtonMenu
{
public:
    explicit SystemMenu(GuiScreen* parent);

    MaintenanceMenu* getMaintenanceMenu() const { return m_maintenance_menu; }
    NetworkMenu* getNetworkMenu() const { return m_network_menu; }
    LanguageMenu* getLanguageMenu() const { return m_language_menu; }
    BuildplateMenu* getBuildplateMenu() const { return m_buildplate_menu; }
    PrintheadMenu* getPrintheadMenu() const { return m_printhead_menu; }
    FrameLightMenu* getFrameLightMenu() const { return m_frame_light_menu; }

private:
    // The members are created in this order by the constructor's initializer list, so any
    // reordering here changes the construction order.
    MaintenanceMenu* m_maintenance_menu;
    NetworkMenu* m_network_menu;
    LanguageMenu* m_language_menu;
    BuildplateMenu* m_buildplate_menu;
    PrintheadMenu* m_printhead_menu;
    FrameLightMenu* m_frame_light_menu;
};
