#pragma once

#include "Menus/Components/PropertyTuningScreen.h"

// Sets the temperature of one hot-end cartridge; the label shows its
// temperature and its target.
class HotendTemperatureScreen : public PropertyTuningScreen
{
public:
    static constexpr int MINIMUM = 0;
    static constexpr int MAXIMUM = 300;

    HotendTemperatureScreen(GuiScreen* parent, int hotendIndex);

protected:
    UnicodeString getValueText() override;

private:
    int m_hotend_index;
};
