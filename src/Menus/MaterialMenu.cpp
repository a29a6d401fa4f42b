/*
 * Builds the material menu for one slot: four change-material wizards, a move menu and five
 * entries whose actions run only while MetaDataHelper reports a Hotcart in that slot. Every entry
 * shares the same status line, which shows the material when a Hotcart is present and the Hotcart
 * data otherwise. The wizards are started with the slot number as hotend_nr.
 */
#include "Menus/MaterialMenu.h"

#include "DBus/DBusPrinterHeadSlot.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/MetaDataHelper.h"
#include "Menus/MoveMaterialMenu.h"
#include "Translation.h"

#include <string>

MaterialMenu::MaterialMenu(GuiScreen* parent, int hotendIndex)
    : MultiButtonMenu(parent), m_hotend_index(hotendIndex), m_move_material_menu(nullptr)
{
    // Menu numbers start at 1, so slot 0 is titled MATERIAL 1.
    setTitle(getTranslation("@title:menu", "MATERIAL {0}").format({UnicodeString(hotendIndex + 1)}));
    m_title_bar->setImage("icon_material.png");

    for (auto action : {ChangeMaterialWizard::CHANGE, ChangeMaterialWizard::LOAD,
                        ChangeMaterialWizard::SELECT, ChangeMaterialWizard::UNLOAD}) {
        // Each wizard is stored at its action's numeric value, so getWizard(action) finds the same
        // one, and m_wizards must reach the largest of the four values.
        m_wizards.at(static_cast<std::size_t>(action)) = new ChangeMaterialWizard(this, action, 1);
    }
    m_move_material_menu = new MoveMaterialMenu(this, hotendIndex);

    auto const status = [hotendIndex] { return statusLine(hotendIndex); };
    struct Entry
    {
        TranslatableText text;
        std::function<void()> action;
    } const entries[] = {
        {translatable("@action:inmenu", "Change"), [this] { startWizard(ChangeMaterialWizard::CHANGE); }},
        {translatable("@action:inmenu", "Load"), [this] { startWizard(ChangeMaterialWizard::LOAD); }},
        {translatable("@action:inmenu", "Unload"), [this] { startWizard(ChangeMaterialWizard::UNLOAD); }},
        {translatable("@action:inmenu", "Select type"),
         [this] { startWizard(ChangeMaterialWizard::SELECT); }},
        {translatable("@action:inmenu", "Move"), [this] { m_move_material_menu->show(); }},
    };
    for (auto const& entry : entries) {
        addTextEntry(
            getTranslation(entry.text), UnicodeString(),
            [this, action = entry.action] {
                // Checked when the entry is selected, so an entry does nothing while the slot has
                // no Hotcart.
                if (MetaDataHelper::getInstance()->isNozzlePresent(m_hotend_index)) {
                    action();
                }
            },
            status);
    }
    addReturnEntry();

    // The status line asks the material services, so it is read when an
    // entry is selected, and again when the slot's cartridge or material
    // changes, never per frame.
    for (char const* property : {"is_present", "material_guid"}) {
        // Each of the two properties refreshes only the listbox description, not the entries.
        DBusPrinterHeadSlot::getInstance(hotendIndex)
            ->attachPropertyChanged(property, [this](Variant const&) { m_listbox->refreshDescription(); });
    }
}

UnicodeString MaterialMenu::statusLine(int hotendIndex)
{
    MetaDataHelper* status = MetaDataHelper::getInstance();
    return status->isNozzlePresent(hotendIndex) ? status->getMaterialData(hotendIndex)
                                                : status->getNozzleData(hotendIndex);
}

// The slot index goes to the wizard as a decimal string, so slot 0 sends hotend_nr "0".
void MaterialMenu::startWizard(ChangeMaterialWizard::Action action)
{
    // The wizard comes forward when the printer reports the start.
    getWizard(action)->start({{"hotend_nr", std::to_string(m_hotend_index)}});
}
