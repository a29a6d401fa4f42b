#pragma once

#include "Gui/GuiScreen.h"
#include "RefreshTimer.h"

#include <cstdint>
#include <string>

class GuiLabel;
class GuiProgressbar;

// The motion controller's firmware being written while the printer starts:
// shown from the hardware initialisation's writing step until the procedure
// ends, with the procedure's progress.
class FirmwareUpdateScreen : public GuiScreen
{
public:
    static constexpr char const* PROCEDURE_KEY = "HARDWARE_INITIALIZATION";
    static constexpr char const* WRITING_STEP = "FIRMWARE_UPDATE_WRITING";
    static constexpr std::uint64_t METADATA_MAX_AGE_MS = 500;

    explicit FirmwareUpdateScreen(GuiScreen* parent);

    void onFocusGained(FocusSource source) override;
    // Follows the procedure's progress, read at most every METADATA_MAX_AGE_MS.
    void onUpdate() override;

    float getProgress() const;

private:
    void onStep(std::string const& step);

    GuiProgressbar* m_progressbar;
    GuiLabel* m_label;
    RefreshTimer m_refresh{METADATA_MAX_AGE_MS};
};
