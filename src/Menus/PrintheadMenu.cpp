/*
 * Builds the print head list: a fan speed entry that opens FanSpeedScreen and shows live fan data,
 * a Home entry that starts HOME_HEAD, one checkbox per head slot bound to that slot's
 * enable_flow_errors property, and a return entry. m_flow_sensors remembers how many boxes were
 * last built. The list is rebuilt only when that count changes, either on focus from OTHER or when
 * the printer service starts while the menu is visible.
 */
#include "Menus/PrintheadMenu.h"

#include "DBus/DBusPrinter.h"
#include "DBus/DBusPrinterHeadSlot.h"
#include "Gui/Widgets/GuiListEntryPropertyCheckbox.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/FanSpeedScreen.h"
#include "Menus/MetaDataHelper.h"
#include "Translation.h"

PrintheadMenu::PrintheadMenu(GuiScreen* parent)
    : MultiButtonMenu(parent), m_fan_speed_screen(new FanSpeedScreen(this))
{
    setTitle(getTranslation("@title:menu", "Print head"));
    m_title_bar->setImage("icon_system.png");
    // The list is built once here with the count as it is now.
    buildEntries(flowSensorCount());
    // A printer service that comes (back) while the menu is up may bring
    // other flow sensors.
    DBusPrinter::getInstance()->attachServiceStarted([this] {
        int const flowSensors = flowSensorCount();
        // A hidden menu is left alone here; onFocusGained rebuilds it when it is opened.
        if (isVisible() && flowSensors != m_flow_sensors) {
            buildEntries(flowSensors);
        }
    });
}

int PrintheadMenu::flowSensorCount()
{
    // Any non-zero value of the feature property means the slots have sensors.
    bool const sensors =
        DBusPrinter::getInstance()->getProperty("feature_filament_flow_sensor").getInt() != 0;
    return sensors ? DBusPrinterHeadSlot::getSlotCount() : 0;
}

void PrintheadMenu::onFocusGained(FocusSource source)
{
    // Only focus from OTHER checks the count; other focus sources keep the entries as they are.
    if (source == OTHER) {
        int const flowSensors = flowSensorCount();
        if (flowSensors != m_flow_sensors) {
            buildEntries(flowSensors);
        }
    }
    MultiButtonMenu::onFocusGained(source);
}

void PrintheadMenu::buildEntries(int flowSensors)
{
    m_flow_sensors = flowSensors;
    // Clearing first keeps a rebuild from doubling the entries.
    m_listbox->clearEntries();
    addTextEntry(
        getTranslation("@action:inmenu", "Fan speed"), UnicodeString(),
        [this] { m_fan_speed_screen->show(); },
        [] { return MetaDataHelper::getInstance()->getFanSpeedData(); }, PROPERTY_DESCRIPTION_REFRESH_MS);
    addTextEntry(getTranslation("@action:inmenu", "Home"), UnicodeString(),
                 [] { DBusPrinter::getInstance()->startProcedure("HOME_HEAD"); });
    for (int slot = 0; slot < flowSensors; ++slot) {
        auto* box = new GuiListEntryPropertyCheckbox(
            DBusPrinterHeadSlot::getInstance(slot), "enable_flow_errors",
            getTranslation("@title:window", "Flow sensor {number}")
                .formatMap(std::map<std::string, Variant>{{"number", Variant(slot + 1)}}));
        box->setMetaDataFunction([slot] { return MetaDataHelper::getInstance()->getFlowSensorEnabled(slot); },
                                 PROPERTY_DESCRIPTION_REFRESH_MS);
        m_listbox->addEntry(box);
    }
    addReturnEntry();
}
