#pragma once

#include "Menus/Components/PropertyTuningScreen.h"

// Sets the print head's cooling fan speed in percent.
class FanSpeedScreen : public PropertyTuningScreen
{
public:
    static constexpr int MINIMUM = 0;
    static constexpr int MAXIMUM = 100;

    explicit FanSpeedScreen(GuiScreen* parent);

protected:
    // "50%", or nothing while the speed is unknown.
    UnicodeString getValueText() override;
};
