/*
 * Keeps the brightness last read as an optional. Turning the knob writes one clamped value and
 * reads it back, and gaining focus reads it afresh.
 */
#include "Menus/FrameLightBrightnessScreen.h"

#include "DBus/DBusLed.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Translation.h"
#include "Variant.h"

#include <algorithm>

FrameLightBrightnessScreen::FrameLightBrightnessScreen(GuiScreen* parent)
    : ParameterTuningScreen(parent, getTranslation("@title:window", "Set brightness\nframe lights"))
{
    setRotationSpeedThreshold(5, 5.0);
}

void FrameLightBrightnessScreen::onFocusGained(FocusSource source)
{
    ParameterTuningScreen::onFocusGained(source);
    readBrightness();
}

void FrameLightBrightnessScreen::updateRotation(int steps)
{
    if (!m_brightness) {
        return;
    }
    // Widened before adding so a large step count cannot overflow ahead of the clamp. For example,
    // 98 plus 5 steps is 103, which clamps to 100.
    long long const wanted = static_cast<long long>(*m_brightness) + steps;
    int const target = static_cast<int>(std::clamp<long long>(wanted, MINIMUM, MAXIMUM));
    // At 100, turning further up clamps to 100 again, so nothing is written.
    if (target == *m_brightness) {
        return;
    }
    DBusLed::getInstance()->setMainLightingUserBrightness(target);
    readBrightness();
}

void FrameLightBrightnessScreen::readBrightness()
{
    double const brightness = DBusLed::getInstance()->getMainLightingUserBrightness();
    // A negative value is the getter's answer when the service gives none.
    m_brightness.reset();
    if (brightness >= 0) {
        m_brightness = Variant(brightness).getInt();
    }
    // While the brightness is unknown the label is empty.
    m_value_label->setText(m_brightness ? UnicodeString(*m_brightness) + "%" : UnicodeString());
}
