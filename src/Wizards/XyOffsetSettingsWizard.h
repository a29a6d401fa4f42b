#pragma once

#include "Wizards/Wizard.h"

class WizardAlphaNumericChoice;

// Follows the change of the stored X and Y offset by hand, without a
// calibration print. The choices open on the offsets stored now.
class XyOffsetSettingsWizard : public Wizard
{
public:
    static constexpr char const* PROCEDURE_KEY = "XY_OFFSET_SETTINGS_WIZARD";

    explicit XyOffsetSettingsWizard(GuiScreen* parent);

    WizardAlphaNumericChoice* getXChoice() const { return m_x_choice; }
    WizardAlphaNumericChoice* getYChoice() const { return m_y_choice; }

private:
    WizardAlphaNumericChoice* m_x_choice = nullptr;
    WizardAlphaNumericChoice* m_y_choice = nullptr;
};
