#pragma once

#include "Menus/Components/MultiButtonMenu.h"

#include <map>
#include <string>

class TweakTemperatureScreen;

// Tunes one extruder of a running print: the material flow (printer-wide),
// a material change, the slot's temperature and, on printers with flow
// sensors, the slot's sensor and a five-minute pause of its flow faults.
class TuneCartridgeMenu : public MultiButtonMenu
{
public:
    // How long "Ignore flow sensor" silences the slot's flow faults.
    static constexpr double IGNORE_FLOW_SECONDS = 300.0;

    TuneCartridgeMenu(GuiScreen* parent, int hotendIndex);

    int getHotendIndex() const { return m_hotend_index; }
    TweakTemperatureScreen* getTemperatureScreen() const { return m_temperature_screen; }

    // The change-material procedure's parameters: the slot, and the
    // material the print file asks for when it names one for this slot.
    std::map<std::string, std::string> changeMaterialParameters() const;
    // The status line of "Change material".
    UnicodeString changeMaterialDescription() const;
    // The status line of "Ignore flow sensor": the seconds left while flow
    // faults are ignored, otherwise how long a press ignores them.
    UnicodeString ignoreFlowDescription() const;
    // Ignores the slot's flow faults from now for IGNORE_FLOW_SECONDS, also
    // when they are ignored already.
    void ignoreFlowSensor();

private:
    int m_hotend_index;
    TweakTemperatureScreen* m_temperature_screen;
};
