/*
 * Builds the tuning menu for one extruder slot. The status lines are read again every
 * PROPERTY_DESCRIPTION_REFRESH_MS from MetaDataHelper or from the slot's properties. A material
 * change is started as a printer procedure, with parameters built at press time. The flow-sensor
 * entries are added only when the printer reports that feature, and the ignore entry writes a
 * deadline in epoch seconds to the slot, which ignoreFlowDescription turns into the seconds left.
 */
#include "Menus/TuneCartridgeMenu.h"

#include "Clock.h"
#include "DBus/DBusPrinter.h"
#include "DBus/DBusPrinterHeadSlot.h"
#include "Gui/Widgets/GuiListEntryPropertyCheckbox.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/Components/PrinterSettingListEntry.h"
#include "Menus/MetaDataHelper.h"
#include "Menus/TweakTemperatureScreen.h"
#include "Translation.h"
#include "Wizards/ChangeMaterialWizard.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// How old the print's metadata may be when a material change asks it for
// the material that the file names.
constexpr std::uint64_t PRINT_METADATA_MAX_AGE_MS = 500;
// 300 seconds gives 5.0, which is shown as "For 5 minutes" after truncation to an integer.
constexpr double IGNORE_FLOW_MINUTES = TuneCartridgeMenu::IGNORE_FLOW_SECONDS / 60.0;

} // namespace

TuneCartridgeMenu::TuneCartridgeMenu(GuiScreen* parent, int hotendIndex)
    : MultiButtonMenu(parent), m_hotend_index(hotendIndex),
      m_temperature_screen(new TweakTemperatureScreen(this, DBusPrinterHeadSlot::getInstance(hotendIndex)))
{
    // Slots count from 0 in code and from 1 on screen: hotendIndex 0 is titled "Extruder 1".
    setTitle(getTranslation("@title:menu", "Extruder {0}").format({UnicodeString(hotendIndex + 1)}));
    m_title_bar->setImage("icon_material.png");
    MetaDataHelper* helper = MetaDataHelper::getInstance();

    // The flow is the printer's: every extruder's entry sets the same value.
    auto* flow = new PrinterSettingListEntry(this, getTranslation("@action:inmenu", "Material flow"),
                                             getTranslation("@title:menu", "Set material flow"),
                                             "extrusion_amount_modifier", "%", 0, 1, 1000, 1);
    flow->setMetaDataFunction([helper] { return helper->getMaterialFlowData(); },
                              PROPERTY_DESCRIPTION_REFRESH_MS);
    m_listbox->addEntry(flow);

    addTextEntry(
        getTranslation("@action:inmenu", "Change material"), UnicodeString(),
        [this] {
            // The parameters are built at press time, so the expected material comes from the
            // print's metadata as it stands at that moment.
            DBusPrinter::getInstance()->startProcedure(
                ChangeMaterialWizard::procedureKey(ChangeMaterialWizard::CHANGE), changeMaterialParameters());
        },
        [this] { return changeMaterialDescription(); }, PROPERTY_DESCRIPTION_REFRESH_MS);
    addTextEntry(
        getTranslation("@action:inmenu", "Set temperature"), UnicodeString(),
        [this] { m_temperature_screen->show(); },
        [helper, hotendIndex] { return helper->getNozzleTemperatureData(hotendIndex); },
        PROPERTY_DESCRIPTION_REFRESH_MS);

    // Without the feature, neither the sensor checkbox nor the ignore entry is added. The menu
    // then has only the flow, material change, temperature and return entries.
    if (DBusPrinter::getInstance()->getProperty("feature_filament_flow_sensor").getInt() != 0) {
        auto* sensor = new GuiListEntryPropertyCheckbox(
            DBusPrinterHeadSlot::getInstance(hotendIndex), "enable_flow_errors",
            getTranslation("@option:check in menu", "Flow sensor"));
        sensor->setMetaDataFunction(
            [helper, hotendIndex] { return helper->getFlowSensorEnabled(hotendIndex); },
            PROPERTY_DESCRIPTION_REFRESH_MS);
        m_listbox->addEntry(sensor);
        // The seconds left count down while the entry is selected, and a new
        // time shows as soon as the slot reports it.
        DBusPrinterHeadSlot::getInstance(hotendIndex)
            ->attachPropertyChanged("ignore_flow_errors_until",
                                    [this](Variant const&) { m_listbox->refreshDescription(); });
        addTextEntry(
            getTranslation("@action:inmenu", "Ignore flow sensor"), UnicodeString(),
            [this] { ignoreFlowSensor(); }, [this] { return ignoreFlowDescription(); },
            PROPERTY_DESCRIPTION_REFRESH_MS);
    }
    addReturnEntry();
}

std::map<std::string, std::string> TuneCartridgeMenu::changeMaterialParameters() const
{
    std::map<std::string, std::string> parameters{{"hotend_nr", std::to_string(m_hotend_index)}};
    // The material is looked up under "gcode_material_type_" plus the slot index; for example,
    // slot 1 uses gcode_material_type_1.
    DBusPrinter::MetaData const metadata =
        DBusPrinter::getInstance()->getMetaData(MetaDataHelper::PRINT_PROCEDURE, PRINT_METADATA_MAX_AGE_MS);
    auto const material = metadata.find("gcode_material_type_" + std::to_string(m_hotend_index));
    // A missing or non-string value leaves out expected_material, so the procedure receives only
    // hotend_nr.
    if (material != metadata.end() && material->second.isString()) {
        parameters["expected_material"] = material->second.getString();
    }
    return parameters;
}

UnicodeString TuneCartridgeMenu::changeMaterialDescription() const
{
    MetaDataHelper const* helper = MetaDataHelper::getInstance();
    // An empty slot shows its nozzle status instead of any hint that depends on the job state.
    if (!helper->isNozzlePresent(m_hotend_index)) {
        return helper->getNozzleData(m_hotend_index);
    }
    std::string const jobState = DBusPrinter::getInstance()->getProperty("job_state").getString();
    if (jobState == "printing") {
        return getTranslation("@info:tooltip", "Pause print and change material");
    }
    if (jobState == "paused") {
        return getTranslation("@info:tooltip", "Change the material");
    }
    // Every job state other than printing or paused gets this text. A press still starts the
    // procedure, because the entry's callback does not check the state.
    return getTranslation("@info:tooltip", "Change material is not available during this print phase.");
}

UnicodeString TuneCartridgeMenu::ignoreFlowDescription() const
{
    double const until =
        DBusPrinterHeadSlot::getInstance(m_hotend_index)->getProperty("ignore_flow_errors_until").getDouble();
    // Example: a deadline of 1000300 at a current time of 1000120.4 leaves 179.6, which is
    // truncated and shown as "Suppressed for 179s". A deadline already past gives zero or less,
    // and the default text is shown instead.
    double const remaining = until - getEpochSeconds();
    if (remaining > 0) {
        // A time far ahead must not overflow the whole seconds.
        auto const seconds = static_cast<std::int32_t>(std::min(remaining, 2147483647.0));
        return getTranslation("@info:tooltip", "Suppressed for {disable_time}s")
            .formatMap(std::map<std::string, Variant>{{"disable_time", Variant(seconds)}});
    }
    return getTranslation("@info:tooltip", "For {disable_time} minutes")
        .formatMap(std::map<std::string, Variant>{
            {"disable_time", Variant(static_cast<std::int32_t>(IGNORE_FLOW_MINUTES))}});
}

void TuneCartridgeMenu::ignoreFlowSensor()
{
    // The deadline becomes now plus IGNORE_FLOW_SECONDS and overwrites whatever was there, so a
    // press also replaces a later deadline.
    DBusPrinterHeadSlot::getInstance(m_hotend_index)
        ->setProperty("ignore_flow_errors_until", Variant(getEpochSeconds() + IGNORE_FLOW_SECONDS));
}
