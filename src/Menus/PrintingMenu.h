#pragma once

#include "Gui/GuiScreen.h"
#include "RefreshTimer.h"

#include <cstdint>
#include <string>

class GuiButton;
class GuiLabel;
class GuiProgressbar;
class PostPrintingScreen;
class PrePrintingScreen;
class PrintingDoneWaitForCleanScreen;
class ReprintAfterAbortScreen;
class TunePrintMenu;

// The screen of a running print: the job's name, its progress and time
// remaining, pause or resume, and the tune menu. It is visible exactly while
// the printer's "state" is "printing", and then covers the main menu's other
// screens; its own children (the screens before and after the printing
// itself, and the tune menu) cover it while the print procedure is at their
// steps or the person tunes the print.
class PrintingMenu : public GuiScreen
{
public:
    static constexpr char const* PRINTING_STATE = "printing";
    static constexpr char const* PRINT_PROCEDURE = "PRINT";
    static constexpr char const* PAUSE_PROCEDURE = "PAUSE_PRINT";
    static constexpr char const* RESUME_PROCEDURE = "RESUME_PRINT";
    // What the menu shows is read again at most this often.
    static constexpr std::uint64_t REFRESH_MS = 500;
    // How old the print's metadata may be.
    static constexpr std::uint64_t METADATA_MAX_AGE_MS = 1000;

    // The print's pause state, from the printer's "job_state".
    enum PauseState
    {
        PRINTING = 0,
        PAUSING = 1,
        PAUSED = 2,
        RESUMING = 3,
    };

    explicit PrintingMenu(GuiScreen* parent);

    // Refreshes the progress, the job name and the time remaining.
    void onUpdate() override;
    void onFocusGained(FocusSource source) override;

    PauseState getPauseState() const { return m_pause_state; }
    GuiButton* getPauseButton() const { return m_pause_button; }
    GuiButton* getTuneButton() const { return m_tune_button; }
    TunePrintMenu* getTuneMenu() const { return m_tune_menu; }
    GuiLabel* getStatusLabel() const { return m_status_label; }
    GuiLabel* getJobNameLabel() const { return m_job_name_label; }
    GuiLabel* getSecondLineLabel() const { return m_second_line_label; }
    GuiProgressbar* getProgressbar() const { return m_progress_bar; }
    ReprintAfterAbortScreen* getReprintAfterAbortScreen() const { return m_reprint_after_abort; }
    PrintingDoneWaitForCleanScreen* getWaitForCleanScreen() const { return m_wait_for_clean; }
    PrePrintingScreen* getPrePrintingScreen() const { return m_pre_printing; }
    PostPrintingScreen* getPostPrintingScreen() const { return m_post_printing; }

private:
    void followState(std::string const& state);
    void followJobState(std::string const& jobState);
    void onPauseButton();
    // Shows the print's progress: a fraction from 0 to 1, or the moving bar
    // while the printer reports none (-1) or no usable figure.
    void showProgress(double value);

    ReprintAfterAbortScreen* m_reprint_after_abort;
    PrintingDoneWaitForCleanScreen* m_wait_for_clean;
    PrePrintingScreen* m_pre_printing;
    PostPrintingScreen* m_post_printing;
    TunePrintMenu* m_tune_menu;
    GuiLabel* m_status_label;
    GuiLabel* m_job_name_label;
    GuiLabel* m_second_line_label;
    GuiProgressbar* m_progress_bar;
    GuiButton* m_pause_button;
    GuiButton* m_tune_button;
    PauseState m_pause_state = PRINTING;
    RefreshTimer m_refresh{REFRESH_MS};
};
