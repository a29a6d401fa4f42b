#pragma once

#include "Gui/GuiScreen.h"
#include "RefreshTimer.h"
#include "UnicodeString.h"

#include <cstdint>
#include <map>
#include <string>

class GuiButton;
class GuiLabel;
class GuiProgressbar;

// A system (firmware) update in progress: shown when the system service
// starts one, it follows the update's state and download progress. Every
// state that is not an update in progress (a failure, a finished update, no
// answer at all) offers the return button, and so does an update whose state
// and progress have not moved for STALL_TIMEOUT_MS.
class SystemUpdateScreen : public GuiScreen
{
public:
    // How often the state is asked while the screen is in front.
    static constexpr std::uint64_t REFRESH_MS = 1000;
    static constexpr std::uint64_t STALL_TIMEOUT_MS = 10 * 60 * 1000;

    explicit SystemUpdateScreen(GuiScreen* parent);

    void onFocusGained(FocusSource source) override;
    void onUpdate() override;

    // Whether the state is one of an update that is still running.
    static bool isInProgress(std::string const& state);
    // The bar's value for a download progress in percent: 0 to 1.
    static float progressFraction(float percentage);

private:
    void refresh();

    std::map<std::string, UnicodeString> m_state_texts;
    GuiLabel* m_label;
    GuiProgressbar* m_progressbar;
    GuiButton* m_return_button;
    RefreshTimer m_refresh{REFRESH_MS};
    std::string m_last_state;
    float m_last_progress = 0.0f;
    std::uint64_t m_last_change_ms = 0;
};
