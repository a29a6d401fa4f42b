#pragma once

#include "Menus/Components/InfoScreen.h"
#include "RefreshTimer.h"

#include <cstdint>

// After a print, waits until the person has taken the print off the build
// plate. While the plate is still hot it says so; the first press of the
// button only skips that wait, the next one tells the printer the plate is
// clear.
class PrintingDoneWaitForCleanScreen : public InfoScreen
{
public:
    static constexpr char const* PRINT_PROCEDURE = "PRINT";
    static constexpr char const* WAIT_STEP = "WAIT_FOR_CLEANUP";
    // The plate is cool enough to touch at this temperature and below.
    static constexpr int COOL_BED_TEMPERATURE = 59;
    // The result and the plate's temperature are read again at most this often.
    static constexpr std::uint64_t REFRESH_MS = 500;
    static constexpr std::uint64_t METADATA_MAX_AGE_MS = 500;

    explicit PrintingDoneWaitForCleanScreen(GuiScreen* parent);

    void onUpdate() override;
    void onFocusGained(FocusSource source) override;

    bool isCooling() const { return m_cooling; }

private:
    void onButton();

    bool m_cooling = false;
    RefreshTimer m_refresh{REFRESH_MS};
};
