/*
 * Base of the knob-driven value screens. buttonRotate adds each step into m_rotation. onUpdate
 * hands the frame's sum, accelerated by getRotation, to the derived updateRotation once and then
 * clears it. A click closes the screen.
 */
#include "Menus/Components/ParameterTuningScreen.h"

#include "Gui/Widgets/GuiBottomSeparator.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiReturnButton.h"
#include "Translation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

ParameterTuningScreen::ParameterTuningScreen(GuiScreen* parent, UnicodeString const& description)
    : GuiScreen(parent), m_description_label(new GuiLabel(this, description, true, GuiFontFactory::SIZE_10)),
      m_value_label(new GuiLabel(this, UnicodeString(), false, GuiFontFactory::SIZE_10)),
      m_usage_tip_label(new GuiLabel(this, getTranslation("@info:usagetip", "Rotate to adjust"), true,
                                     GuiFontFactory::SIZE_10)),
      m_return_button(nullptr)
{
    m_description_label->setRect(1, 5, 126, 24);
    // Two rows into the description's bottom.
    m_value_label->setRect(1, m_description_label->getY() + m_description_label->getHeight() - 2, 126, 12);
    m_usage_tip_label->setRect(1, 38, 126, 12);
    new GuiBottomSeparator(this, 1, 49, 126, 49);
    m_return_button = new GuiReturnButton(this);
    // Threshold 0 sends every nonzero count down the accelerated path, but a factor of 1 returns
    // it unchanged, so steps pass as they are until a derived screen sets other values.
    setRotationSpeedThreshold(0, 1.0);
    resetRotation();
}

void ParameterTuningScreen::buttonRotate(int steps)
{
    GuiScreen::buttonRotate(steps);
    // Saturates instead of overflowing on absurd step counts.
    long long const sum = static_cast<long long>(m_rotation) + steps;
    m_rotation = static_cast<int>(
        std::clamp<long long>(sum, -std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
}

void ParameterTuningScreen::buttonClick()
{
    GuiScreen::buttonClick();
    // The base handling runs before the screen closes.
    hideAll();
}

void ParameterTuningScreen::onUpdate()
{
    GuiScreen::onUpdate();
    // A frame without steps calls no updateRotation, so a derived screen never has to handle a
    // zero count.
    if (m_rotation != 0) {
        updateRotation(getRotation());
        // Cleared only after the steps were applied, so each step counts exactly once.
        resetRotation();
    }
}

void ParameterTuningScreen::setRotationSpeedThreshold(int threshold, double factor)
{
    m_rotation_threshold = threshold;
    m_acceleration_factor = factor;
}

int ParameterTuningScreen::getRotation() const
{
    // With threshold 3 and factor 2.5: 3 steps stay 3; 5 steps give trunc(12.5) = 12, and -5 steps
    // give -12.
    if (std::abs(m_rotation) <= m_rotation_threshold) {
        return m_rotation;
    }
    double const accelerated = std::trunc(m_rotation * m_acceleration_factor);
    // A factor that overshoots the range of int (or is not a number) must not
    // make the conversion undefined.
    if (!(accelerated > std::numeric_limits<int>::min() && accelerated < std::numeric_limits<int>::max())) {
        // A NaN fails both comparisons and lands here; since NaN > 0 is false, it returns -max.
        return accelerated > 0 ? std::numeric_limits<int>::max() : -std::numeric_limits<int>::max();
    }
    return static_cast<int>(accelerated);
}
