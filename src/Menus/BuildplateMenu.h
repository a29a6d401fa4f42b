#pragma once

#include "Menus/Components/MultiButtonMenu.h"

class AutoLevelBuildplateWizard;
class BedTemperatureScreen;
class BedTypeMenu;
class ChooseBedLevelCorrectionModeWizard;
class ManualLevelBedAndNozzleWizard;

// The build plate: its levelling, by hand or by the printer, and how often
// the printer levels it; its type, lowering and raising it, its temperature. The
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
    ManualLevelBedAndNozzleWizard* getManualLevellingWizard() const { return m_manual_levelling; }
    AutoLevelBuildplateWizard* getActiveLevellingWizard() const { return m_active_levelling; }
    ChooseBedLevelCorrectionModeWizard* getLevellingFrequencyWizard() const { return m_levelling_frequency; }

private:
    void buildEntries(bool offerTypes);

    BedTemperatureScreen* m_temperature_screen;
    BedTypeMenu* m_type_menu;
    ManualLevelBedAndNozzleWizard* m_manual_levelling;
    AutoLevelBuildplateWizard* m_active_levelling;
    ChooseBedLevelCorrectionModeWizard* m_levelling_frequency;
    bool m_types_offered = false;
};
