/*
 * Builds the build plate menu: manual and active levelling, levelling frequency, an optional type
 * entry, lower, raise and temperature, then a return entry. The sub-screens and wizards are
 * created once in the constructor and reused. The entries are rebuilt only when the answer to
 * whether types are offered changes, which is checked again when focus comes from another screen.
 * Descriptions are functions that are read again after PROPERTY_DESCRIPTION_REFRESH_MS.
 */
#include "Menus/BuildplateMenu.h"

#include "DBus/DBusPrinter.h"
#include "DBus/DBusPrinterBed.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/BedTemperatureScreen.h"
#include "Menus/BedTypeMenu.h"
#include "Menus/MetaDataHelper.h"
#include "Translation.h"
#include "Wizards/AutoLevelBuildplateWizard.h"
#include "Wizards/ChooseBedLevelCorrectionModeWizard.h"
#include "Wizards/ManualLevelBedAndNozzleWizard.h"

namespace {

UnicodeString temperatures()
{
    return MetaDataHelper::getInstance()->getBedTemperatureData(-1);
}

// A single non-empty type leaves nothing to choose, so at least two are needed for the entry.
bool offersTypes()
{
    return BedTypeMenu::readTypes().size() > 1;
}

} // namespace

BuildplateMenu::BuildplateMenu(GuiScreen* parent)
    : MultiButtonMenu(parent), m_temperature_screen(new BedTemperatureScreen(this)),
      m_type_menu(new BedTypeMenu(this)), m_manual_levelling(new ManualLevelBedAndNozzleWizard(this)),
      m_active_levelling(new AutoLevelBuildplateWizard(this)),
      m_levelling_frequency(new ChooseBedLevelCorrectionModeWizard(this))
{
    setTitle(getTranslation("@title:menu", "Build plate"));
    m_title_bar->setImage("icon_system.png");
    buildEntries(offersTypes());
}

void BuildplateMenu::onFocusGained(FocusSource source)
{
    if (source == OTHER && offersTypes() != m_types_offered) {
        // The comparison just failed, so the negated flag equals the fresh offersTypes result,
        // which saves a second read of the types.
        buildEntries(!m_types_offered);
    }
    MultiButtonMenu::onFocusGained(source);
}

void BuildplateMenu::buildEntries(bool offerTypes)
{
    m_types_offered = offerTypes;
    m_listbox->clearEntries();
    // Both levelling entries describe themselves with the frequency wizard's current option.
    auto const frequency = [this] { return UnicodeString(m_levelling_frequency->getCurrentOption()); };
    addTextEntry(
        getTranslation("@action:inmenu", "Manual leveling"), UnicodeString(),
        [this] { m_manual_levelling->start(); }, temperatures, PROPERTY_DESCRIPTION_REFRESH_MS);
    addTextEntry(
        getTranslation("@action:inmenu", "Active leveling"), UnicodeString(),
        [this] { m_active_levelling->start(); }, frequency, PROPERTY_DESCRIPTION_REFRESH_MS);
    addTextEntry(
        getTranslation("@action:inmenu", "Leveling frequency"), UnicodeString(),
        [this] { m_levelling_frequency->start(); }, frequency, PROPERTY_DESCRIPTION_REFRESH_MS);
    if (offerTypes) {
        addTextEntry(
            getTranslation("@action:inmenu", "Select type"), UnicodeString(), [this] { m_type_menu->show(); },
            [] {
                // Each refresh reads the current type from the bed service and shows it by the
                // name the status helper gives it.
                std::string const type =
                    DBusPrinterBed::getInstance()->getProperty("buildplate_type").getString();
                return getTranslation("@info:status", "Current type: {type}")
                    .formatMap(std::map<UnicodeString, UnicodeString>{
                        {"type", MetaDataHelper::getInstance()->getBuildplateName(type)}});
            },
            PROPERTY_DESCRIPTION_REFRESH_MS);
    }
    // Lower and Raise only ask the printer service to start the named procedure; nothing here
    // waits for it.
    addTextEntry(
        getTranslation("@action:inmenu", "Lower"), UnicodeString(),
        [] { DBusPrinter::getInstance()->startProcedure("HOME_BED"); }, temperatures,
        PROPERTY_DESCRIPTION_REFRESH_MS);
    addTextEntry(
        getTranslation("@action:inmenu", "Raise"), UnicodeString(),
        [] { DBusPrinter::getInstance()->startProcedure("RAISE_BED"); }, temperatures,
        PROPERTY_DESCRIPTION_REFRESH_MS);
    addTextEntry(
        getTranslation("@action:inmenu", "Set temperature"), UnicodeString(),
        [this] { m_temperature_screen->show(); }, temperatures, PROPERTY_DESCRIPTION_REFRESH_MS);
    addReturnEntry();
}
