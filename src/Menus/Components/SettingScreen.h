#pragma once

#include "Menus/Components/ParameterTuningScreen.h"

// Edits one number between a minimum and a maximum in fixed steps and shows
// it with a unit ("2.5mm"). Each time the screen gains the focus it asks the
// derived class for the system's current value; a value outside the range
// is shown as it is and clamped by the first knob step.
class SettingScreen : public ParameterTuningScreen
{
public:
    SettingScreen(GuiScreen* parent, UnicodeString const& description, UnicodeString const& unit,
                  int decimals, double minimum, double maximum, double step);

    void onFocusGained(FocusSource source) override;

    double getValue() const { return m_value; }
    void setValue(double value) { m_value = value; }
    // Shows the value with the stored number of decimals and the unit.
    virtual void updateLabel();

protected:
    void updateRotation(int steps) override;
    // Writes the value to the system when it has changed.
    virtual void onUpdateSystemState() = 0;
    // Loads the system's current value with setValue.
    virtual void onFetchValueFromSystem() = 0;

private:
    double m_value = 0;
    double m_minimum;
    double m_maximum;
    double m_step;
    UnicodeString m_unit;
    int m_decimals;
};
