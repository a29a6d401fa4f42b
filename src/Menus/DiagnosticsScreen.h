#pragma once

#include "Menus/Components/InfoScreen.h"

// Covers the main menu while the capacitive-sensor noise procedure, started
// from outside (a service engineer), runs. It has no button: it closes when
// the procedure ends.
class DiagnosticsScreen : public InfoScreen
{
public:
    static constexpr char const* PROCEDURE_KEY = "GET_CAPACITIVE_SENSOR_NOISE";

    explicit DiagnosticsScreen(GuiScreen* parent);
};
