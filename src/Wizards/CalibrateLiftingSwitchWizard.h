#pragma once

#include "Wizards/Wizard.h"

// Follows the calibration of the switch that lifts the second Hotcart: the
// person turns the switch and pushes the print head into the switching bay,
// the printer measures, and the person judges whether the Hotcart moved.
class CalibrateLiftingSwitchWizard : public Wizard
{
public:
    static constexpr char const* PROCEDURE_KEY = "CALIBRATE_LIFTING_SWITCH_WIZARD";

    explicit CalibrateLiftingSwitchWizard(GuiScreen* parent);
};
