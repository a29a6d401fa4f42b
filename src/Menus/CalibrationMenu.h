#pragma once

#include "Menus/Components/MultiButtonMenu.h"

class CalibrateLiftingSwitchWizard;
class XyOffsetSettingsWizard;

// The calibrations a two-Hotcart printer offers from the maintenance menu.
// Each entry starts a calibration procedure; the wizards that follow the lift
// switch calibration and the change of the XY offset live here, the one of
// the XY calibration in the main menu, where the fault screen reaches it too.
class CalibrationMenu : public MultiButtonMenu
{
public:
    static constexpr char const* CALIBRATE_XY_PROCEDURE_KEY = "CALIBRATE_XY_AXIS_WIZARD";

    explicit CalibrationMenu(GuiScreen* parent);

    // Whether the menu offers any calibration besides its return entry.
    bool hasCalibrations() const;

    CalibrateLiftingSwitchWizard* getLiftingSwitchWizard() const { return m_lifting_switch; }
    XyOffsetSettingsWizard* getXyOffsetSettingsWizard() const { return m_xy_offset_settings; }

private:
    CalibrateLiftingSwitchWizard* m_lifting_switch;
    XyOffsetSettingsWizard* m_xy_offset_settings;
};
