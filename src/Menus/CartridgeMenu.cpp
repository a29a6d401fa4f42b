/*
 * Builds the menu for one Hotcart slot: change, load, unload and set temperature. Each action
 * checks whether a cartridge is present, so a press that does not fit the slot's state does
 * nothing. The three change wizards and the temperature screen are created once, the wizards kept
 * by action. When the slot's is_present property changes, the list reads its description again.
 */
#include "Menus/CartridgeMenu.h"

#include "DBus/DBusPrinterHeadSlot.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/HotendTemperatureScreen.h"
#include "Menus/MetaDataHelper.h"
#include "Translation.h"

#include <string>

CartridgeMenu::CartridgeMenu(GuiScreen* parent, int hotendIndex)
    : MultiButtonMenu(parent), m_hotend_index(hotendIndex), m_temperature_screen(nullptr)
{
    // The title counts from one, so hotend index 0 shows as Hotcart 1.
    setTitle(getTranslation("@title:window", "Hotcart {0}").format({UnicodeString(hotendIndex + 1)}));
    m_title_bar->setImage("icon_material.png");

    // Each wizard is stored at the index its action converts to, the same index getWizard reads;
    // at() throws if that index falls outside the three slots.
    for (auto action : {ChangeHotendWizard::CHANGE, ChangeHotendWizard::LOAD, ChangeHotendWizard::UNLOAD}) {
        m_wizards.at(static_cast<std::size_t>(action)) = new ChangeHotendWizard(this, action);
    }
    m_temperature_screen = new HotendTemperatureScreen(this, hotendIndex);

    auto const present = [hotendIndex] {
        return MetaDataHelper::getInstance()->isNozzlePresent(hotendIndex);
    };
    // Asks the printer for the cartridge's type: read when the entry is
    // selected and when the slot's cartridge changes, never per frame.
    auto const cartridge = [hotendIndex] {
        return MetaDataHelper::getInstance()->getNozzleData(hotendIndex);
    };
    addTextEntry(
        getTranslation("@action:inmenu", "Change"), UnicodeString(),
        [this, present] {
            if (present()) {
                startWizard(ChangeHotendWizard::CHANGE);
            }
        },
        cartridge);
    addTextEntry(
        getTranslation("@action:inmenu", "Load"), UnicodeString(),
        [this, present] {
            // Load is the only action meant for an empty slot.
            if (!present()) {
                startWizard(ChangeHotendWizard::LOAD);
            }
        },
        cartridge);
    addTextEntry(
        getTranslation("@action:inmenu", "Unload"), UnicodeString(),
        [this, present] {
            if (present()) {
                startWizard(ChangeHotendWizard::UNLOAD);
            }
        },
        cartridge);
    // Temperatures come from the property cache; an empty slot's text costs no call either.
    addTextEntry(
        getTranslation("@action:inmenu", "Set temperature"), UnicodeString(),
        [this, present] {
            if (present()) {
                m_temperature_screen->show();
            }
        },
        [hotendIndex, present] {
            MetaDataHelper* status = MetaDataHelper::getInstance();
            return present() ? status->getNozzleTemperatureData(hotendIndex)
                             : status->getNozzleData(hotendIndex);
        },
        PROPERTY_DESCRIPTION_REFRESH_MS);
    addReturnEntry();

    // Presence decides what the Set temperature description shows, so the description is read
    // again when it changes.
    DBusPrinterHeadSlot::getInstance(hotendIndex)
        ->attachPropertyChanged("is_present", [this](Variant const&) { m_listbox->refreshDescription(); });
}

// Gives the wizard's start the slot index as the decimal text of hotend_nr, so index 1 becomes
// "1".
void CartridgeMenu::startWizard(ChangeHotendWizard::Action action)
{
    // The wizard comes forward when the printer reports the start.
    getWizard(action)->start({{"hotend_nr", std::to_string(m_hotend_index)}});
}
