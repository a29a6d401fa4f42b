#pragma once

#include "Menus/DiagnosticsTestScreen.h"

// The extrusion test of one feeder: the printer pushes material through the
// Hotcart and compares what the feeder moved with what the flow sensor
// measured. The figures and the verdict stay after the test ends, until
// RETURN.
class ExtrusionTestScreen : public DiagnosticsTestScreen
{
public:
    static constexpr char const* PROCEDURE_KEY = "TEST_EXTRUSION";

    explicit ExtrusionTestScreen(GuiScreen* parent);

    // Starts the test of the feeder at index (from 0); false when the printer refused.
    bool start(int index);

protected:
    void onMetaData(DBusPrinter::MetaData const& metadata) override;
    void onStarted() override;
};
