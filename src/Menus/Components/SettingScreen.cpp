/*
 * Keeps the edited value and moves it by whole steps, clamped to the range. Derived classes load
 * the system value and write it back.
 */
#include "Menus/Components/SettingScreen.h"

#include "Gui/Widgets/GuiLabel.h"

#include <algorithm>

SettingScreen::SettingScreen(GuiScreen* parent, UnicodeString const& description, UnicodeString const& unit,
                             int decimals, double minimum, double maximum, double step)
    : ParameterTuningScreen(parent, description), m_minimum(minimum), m_maximum(maximum), m_step(step),
      m_unit(unit), m_decimals(decimals)
{}

void SettingScreen::onFocusGained(FocusSource)
{
    // Loads the value first so that the label shows the fetched value.
    onFetchValueFromSystem();
    updateLabel();
}

void SettingScreen::updateRotation(int steps)
{
    // Value 2.0 with step 0.5 and 3 steps gives 3.5; a maximum of 3.0 then clamps it to 3.0.
    m_value += steps * m_step;
    m_value = std::min(m_maximum, m_value);
    m_value = std::max(m_minimum, m_value);
    updateLabel();
}

void SettingScreen::updateLabel()
{
    m_value_label->setText(UnicodeString(static_cast<float>(m_value), m_decimals, 0, ' ') + m_unit);
}
