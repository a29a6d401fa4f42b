#pragma once

#include "Menus/DiagnosticsTestScreen.h"

class GuiLabel;

// The heater sensor test: the printer heats every Hotcart for a while and
// reports how far each temperature rose; a rise of at least
// MINIMUM_RISE degrees passes.
class HeaterPT100TestScreen : public DiagnosticsTestScreen
{
public:
    static constexpr char const* PROCEDURE_KEY = "PT100_HEATER_TEST";
    static constexpr int TARGET_TEMPERATURE = 100;
    static constexpr double MINIMUM_RISE = 15.0;

    // The states that the procedure reports under "STATUS".
    struct ProcedureStates
    {
        static constexpr char const* PREPARING = "PREPARING";
        static constexpr char const* STABILIZING = "STABILIZING";
        static constexpr char const* HEATING = "HEATING";
        static constexpr char const* HEATING_DONE = "HEATING_DONE";
        static constexpr char const* FINISHED = "FINISHED";
    };

    explicit HeaterPT100TestScreen(GuiScreen* parent);

    // Starts the test at TARGET_TEMPERATURE; false when the printer refused.
    bool start();

protected:
    void onMetaData(DBusPrinter::MetaData const& metadata) override;
    void onStarted() override;

private:
    UnicodeString remainingText(DBusPrinter::MetaData const& metadata) const;
    UnicodeString hotendLine(int index, std::string const& state,
                             DBusPrinter::MetaData const& metadata) const;

    GuiLabel* m_bottom_label;
};
