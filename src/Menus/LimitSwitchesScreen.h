#pragma once

#include "Menus/DiagnosticsTestScreen.h"

class GuiLabel;

// The limit switch test: shows for each axis whether its switch is pressed,
// as the end stop procedure reports it, until RETURN ends the procedure.
class LimitSwitchesScreen : public DiagnosticsTestScreen
{
public:
    static constexpr char const* PROCEDURE_KEY = "GET_ENDSTOP_STATES";

    explicit LimitSwitchesScreen(GuiScreen* parent);

protected:
    void onMetaData(DBusPrinter::MetaData const& metadata) override;

private:
    UnicodeString m_line_format;
};
