/*
 * Builds the settings menu. The six submenus are all created up front as children of this menu,
 * and each entry only shows its own submenu, so a press never creates a screen. The build plate
 * entry is the only one with a status line, and it reads the bed temperature again every
 * PROPERTY_DESCRIPTION_REFRESH_MS.
 */
#include "Menus/SystemMenu.h"

#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/BuildplateMenu.h"
#include "Menus/FrameLightMenu.h"
#include "Menus/LanguageMenu.h"
#include "Menus/MaintenanceMenu.h"
#include "Menus/MetaDataHelper.h"
#include "Menus/NetworkMenu.h"
#include "Menus/PrintheadMenu.h"
#include "Translation.h"

// The submenus are created in the initializer list, in the members' declaration order, before any
// entry lambda that captures them is added.
SystemMenu::SystemMenu(GuiScreen* parent)
    : MultiButtonMenu(parent), m_maintenance_menu(new MaintenanceMenu(this)),
      m_network_menu(new NetworkMenu(this)), m_language_menu(new LanguageMenu(this, true)),
      m_buildplate_menu(new BuildplateMenu(this)), m_printhead_menu(new PrintheadMenu(this)),
      m_frame_light_menu(new FrameLightMenu(this))
{
    setTitle(getTranslation("@title:menu", "SYSTEM"));
    m_title_bar->setImage("icon_system.png");

    // A single ">" marker is shared by every entry that opens a submenu.
    UnicodeString const more(">");
    addTextEntry(getTranslation("@item:inmenu new menu", "Network"), more,
                 [this] { m_network_menu->show(); });
    addTextEntry(
        getTranslation("@item:inmenu new menu", "Build plate"), more, [this] { m_buildplate_menu->show(); },
        [] { return MetaDataHelper::getInstance()->getBedTemperatureData(-1); },
        PROPERTY_DESCRIPTION_REFRESH_MS);
    addTextEntry(getTranslation("@item:inmenu new menu", "Print head"), more,
                 [this] { m_printhead_menu->show(); });
    addTextEntry(getTranslation("@item:inmenu new menu", "Frame light"), more,
                 [this] { m_frame_light_menu->show(); });
    addTextEntry(getTranslation("@item:inmenu new menu", "Maintenance"), more,
                 [this] { m_maintenance_menu->show(); });
    addTextEntry(getTranslation("@item:inmenu new menu", "Language"), more,
                 [this] { m_language_menu->show(); });
    // The return entry comes last, below all the submenu entries.
    addReturnEntry();
}
