#pragma once

#include "Menus/Components/ParameterTuningScreen.h"

#include <optional>

// Sets the frame light's brightness, in percent. The LED service announces
// no changes: the brightness is read when the screen comes forward and read
// back after each write, so the label shows what the service took.
class FrameLightBrightnessScreen : public ParameterTuningScreen
{
public:
    static constexpr int MINIMUM = 0;
    static constexpr int MAXIMUM = 100;

    explicit FrameLightBrightnessScreen(GuiScreen* parent);

    void onFocusGained(FocusSource source) override;

    // The brightness last read, truncated; none without an answer.
    std::optional<int> getBrightness() const { return m_brightness; }

protected:
    // One write of the new brightness, kept in the range; none when it would
    // not change or while the brightness is unknown.
    void updateRotation(int steps) override;

private:
    void readBrightness();

    std::optional<int> m_brightness;
};
