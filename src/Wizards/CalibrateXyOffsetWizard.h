#pragma once

#include "Wizards/Wizard.h"

class WizardAlphaNumericChoice;

// Follows the calibration of the X and Y offset between the two Hotcarts:
// the printer prints a grid, and the person reads on it which lines align
// and chooses those offsets. The choices open on the offsets stored now.
class CalibrateXyOffsetWizard : public Wizard
{
public:
    static constexpr char const* PROCEDURE_KEY = "CALIBRATE_XY_AXIS_WIZARD";

    explicit CalibrateXyOffsetWizard(GuiScreen* parent);

    WizardAlphaNumericChoice* getXChoice() const { return m_x_choice; }
    WizardAlphaNumericChoice* getYChoice() const { return m_y_choice; }

private:
    WizardAlphaNumericChoice* m_x_choice = nullptr;
    WizardAlphaNumericChoice* m_y_choice = nullptr;
};
