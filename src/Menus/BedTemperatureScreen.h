#pragma once

#include "Menus/Components/PropertyTuningScreen.h"

// Sets the build plate's temperature; the label shows the plate's
// temperature and its target.
class BedTemperatureScreen : public PropertyTuningScreen
{
public:
    static constexpr int MINIMUM = 0;
    static constexpr int MAXIMUM = 120;

    explicit BedTemperatureScreen(GuiScreen* parent);

protected:
    UnicodeString getValueText() override;
};
