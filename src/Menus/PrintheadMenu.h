#pragma once

#include "Menus/Components/MultiButtonMenu.h"

class FanSpeedScreen;

// The print head: its fan speed, homing it, and on printers with flow
// sensors one box per hot-end slot that switches the slot's flow errors on
// or off. Which boxes there are is decided again whenever the menu is
// opened, so a printer service that reports its slots late still gets them.
class PrintheadMenu : public MultiButtonMenu
{
public:
    explicit PrintheadMenu(GuiScreen* parent);

    void onFocusGained(FocusSource source) override;

    FanSpeedScreen* getFanSpeedScreen() const { return m_fan_speed_screen; }

private:
    // The slots with a flow sensor box: all that exist on a printer with the
    // flow sensor feature, none otherwise.
    static int flowSensorCount();
    void buildEntries(int flowSensors);

    FanSpeedScreen* m_fan_speed_screen;
    int m_flow_sensors = 0;
};
