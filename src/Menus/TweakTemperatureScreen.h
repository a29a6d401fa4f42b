#pragma once

#include "Menus/Components/PropertyTuningScreen.h"

class DBusObjectWithProperties;
class GuiLabel;

// Tunes a running print's temperature of the build plate or a hot-end slot:
// the knob moves the object's offset from the temperature the print asks
// for ("tune_offset_temperature", whole degrees, sent as a double). It shows
// the temperature and its target, and the offset with its sign ("+0", "+5",
// "-3").
class TweakTemperatureScreen : public PropertyTuningScreen
{
public:
    // The service keeps the offset in its own range and refuses a write
    // outside it; these bounds only keep the numbers sent sane.
    static constexpr int MINIMUM_OFFSET = -100;
    static constexpr int MAXIMUM_OFFSET = 100;

    TweakTemperatureScreen(GuiScreen* parent, DBusObjectWithProperties* object);

    void onFocusGained(FocusSource source) override;
    void onUpdate() override;

    // "+5" for 5 and 0, "-3" for -3.
    static UnicodeString formatOffset(int offset);

protected:
    UnicodeString getValueText() override;

private:
    DBusObjectWithProperties* m_object;
    GuiLabel* m_temperature_label;
    bool m_temperature_stale = true;
};
