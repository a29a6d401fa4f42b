#pragma once

#include "Gui/GuiScreen.h"
#include "RefreshTimer.h"
#include "UnicodeString.h"

#include <cstdint>
#include <functional>
#include <string>

class GuiButton;
class GuiLabel;
class GuiProgressbar;
class ManualLevelBedAndNozzleWizard;
class QuestionScreen;
class TunePrintMenu;
class TwoButtonScreen;

// Covers the printing menu from the start of a print to its first layer,
// while the printer heats the Hotcarts and the build plate, levels the plate
// and runs its checks: the job name, what happens now and how far it got,
// ABORT and TUNE. When the printer finds no build plate offset for the Hotcarts
// in place it offers to abort or to run the manual levelling first.
class PrePrintingScreen : public GuiScreen
{
public:
    static constexpr char const* PRINT_PROCEDURE = "PRINT";
    static constexpr char const* PRE_PRINT_SETUP_PROCEDURE = "PRE_PRINT_SETUP";
    static constexpr char const* ALIGN_Z_AXIS_PROCEDURE = "ALIGN_Z_AXIS";
    // What the screen shows is read again at most this often.
    static constexpr std::uint64_t REFRESH_MS = 500;
    static constexpr std::uint64_t METADATA_MAX_AGE_MS = 500;

    explicit PrePrintingScreen(GuiScreen* parent);

    void onUpdate() override;
    void onFocusGained(FocusSource source) override;

    // The function that the progress bar follows in the current phase.
    void setProgressValueCallback(std::function<float()> callback);
    // The phase in which the Hotcarts heat up.
    void setupHeatingUpHotends();

    GuiLabel* getStatusLabel() const { return m_status_label; }
    GuiLabel* getJobNameLabel() const { return m_job_name_label; }
    GuiLabel* getActivityLabel() const { return m_activity_label; }
    GuiProgressbar* getProgressbar() const { return m_progress_bar; }
    GuiButton* getAbortButton() const { return m_abort_button; }
    GuiButton* getTuneButton() const { return m_tune_button; }
    TunePrintMenu* getTuneMenu() const { return m_tune_menu; }
    QuestionScreen* getAbortQuestion() const { return m_abort_question; }
    TwoButtonScreen* getCalibrationRequest() const { return m_calibration_request; }
    ManualLevelBedAndNozzleWizard* getLevellingWizard() const { return m_levelling_wizard; }

private:
    void followPrintStep(std::string const& step);
    void followPreparationStep(std::string const& step);
    void followAlignmentStep(std::string const& step);
    // Starts a phase: its activity text and the bar from where it begins.
    void startPhase(UnicodeString const& activity, float startValue, std::function<float()> progress);

    TunePrintMenu* m_tune_menu;
    ManualLevelBedAndNozzleWizard* m_levelling_wizard;
    QuestionScreen* m_abort_question;
    TwoButtonScreen* m_calibration_request;
    GuiProgressbar* m_progress_bar;
    GuiLabel* m_status_label;
    GuiLabel* m_job_name_label;
    GuiLabel* m_activity_label;
    GuiButton* m_abort_button;
    GuiButton* m_tune_button;
    std::function<float()> m_progress_value;
    RefreshTimer m_refresh{REFRESH_MS};
};
