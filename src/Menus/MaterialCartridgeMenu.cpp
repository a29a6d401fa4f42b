#include "Menus/MaterialCartridgeMenu.h"

#include "DBus/DBusPrinterHeadSlot.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/CartridgeMenu.h"
#include "Menus/MaterialMenu.h"
#include "Menus/MetaDataHelper.h"
#include "Translation.h"

MaterialCartridgeMenu::MaterialCartridgeMenu(GuiScreen* parent) : MultiButtonMenu(parent)
{
    setTitle(getTranslation("@title:menu", "MATERIAL/HOTCART"));
    m_title_bar->setImage("icon_material.png");
    buildEntries(DBusPrinterHeadSlot::getSlotCount());
}

void MaterialCartridgeMenu::onFocusGained(FocusSource source)
{
    if (source == OTHER) {
        int const hotendCount = DBusPrinterHeadSlot::getSlotCount();
        if (hotendCount != m_hotend_count) {
            buildEntries(hotendCount);
        }
    }
    MultiButtonMenu::onFocusGained(source);
}

void MaterialCartridgeMenu::buildEntries(int hotendCount)
{
    m_hotend_count = hotendCount;
    // All material menus first, then the Hotcart menus, as their entries.
    while (static_cast<int>(m_material_menus.size()) < hotendCount) {
        int const slot = static_cast<int>(m_material_menus.size());
        m_material_menus.push_back(new MaterialMenu(this, slot));
        // The status lines are read again when the slot's Hotcart or material changes.
        for (char const* property : {"is_present", "material_guid"}) {
            DBusPrinterHeadSlot::getInstance(slot)->attachPropertyChanged(
                property, [this](Variant const&) { m_listbox->refreshDescription(); });
        }
    }
    while (static_cast<int>(m_cartridge_menus.size()) < hotendCount) {
        m_cartridge_menus.push_back(new CartridgeMenu(this, static_cast<int>(m_cartridge_menus.size())));
    }

    m_listbox->clearEntries();
    // Both status lines ask the printer or the material services, so they
    // are read when an entry is selected, not per frame.
    for (int i = 0; i < hotendCount; ++i) {
        addTextEntry(
            getTranslation("@item:inmenu new menu", "Material {0}").format({UnicodeString(i + 1)}),
            UnicodeString(">"), [this, i] { getMaterialMenu(i)->show(); },
            [i] { return MaterialMenu::statusLine(i); });
    }
    for (int i = 0; i < hotendCount; ++i) {
        addTextEntry(
            getTranslation("@item:inmenu new menu", "Hotcart {0}").format({UnicodeString(i + 1)}),
            UnicodeString(">"), [this, i] { getCartridgeMenu(i)->show(); },
            [i] { return MetaDataHelper::getInstance()->getNozzleData(i); });
    }
    addReturnEntry();
}
