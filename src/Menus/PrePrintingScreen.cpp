/*
 * Follows the printer's print procedure over D-Bus: the screen shows itself when PRINT reaches the
 * pre-print setup step and hides at every other PRINT step. Steps of the PRE_PRINT_SETUP and
 * ALIGN_Z_AXIS procedures each start a phase through startPhase, which sets the activity text, the
 * bar's starting value and a progress function. onUpdate calls that function on each refresh and
 * moves the bar forward. While setup waits at CHECK because the bed level is unknown, onUpdate
 * shows the calibration request. Choosing CALIBRATE there runs the levelling wizard, and the
 * request is hidden again when the wizard's procedure finishes.
 */
#include "Menus/PrePrintingScreen.h"

#include "DBus/DBusPrinter.h"
#include "Gui/Widgets/GuiBottomSeparator.h"
#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiProgressbar.h"
#include "Menus/Components/QuestionScreen.h"
#include "Menus/Components/TwoButtonScreen.h"
#include "Menus/MetaDataHelper.h"
#include "Menus/TunePrintMenu.h"
#include "Translation.h"
#include "Wizards/ManualLevelBedAndNozzleWizard.h"

#include <algorithm>

namespace {

constexpr char const* PRE_PRINT_STEP = "RUN_PRE_PRINT_SETUP";
constexpr char const* CHECK_STEP = "CHECK";
constexpr char const* HEATUP_HOTEND_STEP = "HEATUP_HOTEND_WAIT_0";
// Any step that begins with this prefix counts as probing, whatever follows it.
constexpr char const* PROBE_STEP_PREFIX = "PROBE_Z_AXIS";
constexpr char const* BED_HEATING_STEP = "WAIT_BED_TEMPERATURE";
constexpr char const* LEVEL_UNKNOWN_REASON = "MANUAL_BED_LEVEL_UNKNOWN";
// The levelling phase's bar starts a little filled, so that it reads as begun.
constexpr float LEVELLING_START = 0.1f;
// The figure the printer reports when it cannot tell how far it got.
constexpr double NO_PROGRESS = -1.0;

// Places a new label directly under above, at above's y plus its height. For example, a label at y
// 0 with height 12 puts the new one at y 12.
GuiLabel* lineBelow(GuiScreen* screen, GuiLabel const* above, UnicodeString const& text)
{
    auto* label = new GuiLabel(screen, text, false, GuiFontFactory::SIZE_10);
    label->setRect(1, above->getY() + above->getHeight(), 126, 12);
    return label;
}

} // namespace

// Members are built in the order the header declares them: the status label, then the job name
// label, then the activity label. Each lineBelow call therefore reads a label that already exists.
PrePrintingScreen::PrePrintingScreen(GuiScreen* parent)
    : GuiScreen(parent), m_tune_menu(new TunePrintMenu(this)),
      m_levelling_wizard(new ManualLevelBedAndNozzleWizard(this)),
      m_abort_question(new QuestionScreen(
          this, getTranslation("@info", "You are about to abort this print. Are you sure?"))),
      m_calibration_request(new TwoButtonScreen(
          this, getTranslation("@info", "Build plate offset unknown. Calibrate build plate to start print."),
          getTranslation("@action:button short", "ABORT"),
          getTranslation("@action:button short", "CALIBRATE"), false)),
      m_progress_bar(new GuiProgressbar(this, 0.0f, 1.0f)),
      m_status_label(
          new GuiLabel(this, getTranslation("@info", "Preparing to print:"), false, GuiFontFactory::SIZE_10)),
      m_job_name_label(lineBelow(this, m_status_label, UnicodeString())),
      m_activity_label(lineBelow(this, m_job_name_label, getTranslation("@info", "Preparing..."))),
      m_abort_button(nullptr), m_tune_button(nullptr)
{
    // The bar stays hidden until startPhase begins the first phase.
    m_progress_bar->setVisible(false);
    new GuiBottomSeparator(this, 1, 49, 126, 49);
    m_abort_button =
        new GuiButton(this, getTranslation("@action:button short", "ABORT"), GuiButton::BUTTON_LEFT);
    // ABORT does not abort at once; it first asks the question.
    m_abort_button->setCallback([this] { m_abort_question->show(); });
    m_tune_button =
        new GuiButton(this, getTranslation("@action:button short", "TUNE"), GuiButton::BUTTON_RIGHT);
    m_tune_button->setCallback([this] { m_tune_menu->show(); });

    // Only a yes answer sends ABORT to the PRINT procedure.
    m_abort_question->setOnYesAnswer(
        [] { DBusPrinter::getInstance()->messageProcedure(PRINT_PROCEDURE, "ABORT"); });
    // The request's ABORT button goes through the same question as the screen's ABORT button.
    m_calibration_request->setOnLeftButton([this] { m_abort_question->show(); });
    // The request is hidden before the wizard starts. If setup still waits at CHECK for the same
    // reason afterwards, onUpdate shows the request again.
    m_calibration_request->setOnRightButton([this] {
        m_calibration_request->hideAll();
        m_levelling_wizard->start();
    });

    DBusPrinter* printer = DBusPrinter::getInstance();
    // When the levelling wizard's procedure finishes, the request is hidden.
    printer->attachFinishedProcedure(m_levelling_wizard->getProcedureKey(),
                                     [this] { m_calibration_request->hideAll(); });
    // Start and next-step events both go to followPrintStep. The screen therefore also appears
    // when a print starts directly at the pre-print step.
    printer->attachStartProcedure(PRINT_PROCEDURE,
                                  [this](std::string const& step) { followPrintStep(step); });
    printer->attachNextStepProcedure(PRINT_PROCEDURE,
                                     [this](std::string const& step) { followPrintStep(step); });
    printer->attachNextStepProcedure(PRE_PRINT_SETUP_PROCEDURE,
                                     [this](std::string const& step) { followPreparationStep(step); });
    printer->attachNextStepProcedure(ALIGN_Z_AXIS_PROCEDURE,
                                     [this](std::string const& step) { followAlignmentStep(step); });
}

void PrePrintingScreen::followPrintStep(std::string const& step)
{
    // Any other PRINT step hides this screen together with its child screens.
    if (step == PRE_PRINT_STEP) {
        show();
    } else {
        hideAll();
    }
}

void PrePrintingScreen::followPreparationStep(std::string const& step)
{
    // This runs before the CHECK test, so the heating step also hides the calibration request.
    if (step == HEATUP_HOTEND_STEP) {
        setupHeatingUpHotends();
    }
    // Once setup has moved past CHECK it no longer waits for calibration.
    if (step != CHECK_STEP) {
        m_calibration_request->hideAll();
    }
}

void PrePrintingScreen::followAlignmentStep(std::string const& step)
{
    if (step == HEATUP_HOTEND_STEP) {
        setupHeatingUpHotends();
    } else if (step.rfind(PROBE_STEP_PREFIX, 0) == 0) {
        // If progress is missing, the function returns 0, which never lowers a bar that starts at
        // 0.1. A figure of -1 hides the bar and is below its current value, so the bar keeps its
        // value.
        startPhase(getTranslation("@info", "Active leveling..."), LEVELLING_START, [this] {
            DBusPrinter::MetaData const metadata =
                DBusPrinter::getInstance()->getMetaData(ALIGN_Z_AXIS_PROCEDURE, METADATA_MAX_AGE_MS);
            auto const progress = metadata.find("progress");
            if (progress == metadata.end()) {
                return 0.0f;
            }
            double const value = progress->second.getDouble();
            // The printer cannot tell how far it got: no bar until it can.
            m_progress_bar->setVisible(value != NO_PROGRESS);
            return static_cast<float>(value);
        });
    } else if (step == BED_HEATING_STEP) {
        // The bar follows the bed's temperature progress as MetaDataHelper reports it.
        startPhase(getTranslation("@info", "Heating build plate.."), 0.0f,
                   [] { return MetaDataHelper::getInstance()->getBedTemperatureProgressData(); });
    }
}

void PrePrintingScreen::setupHeatingUpHotends()
{
    // Only hot-end 0's temperature progress drives the bar.
    startPhase(getTranslation("@info", "Heating Hotcarts..."), 0.0f,
               [] { return MetaDataHelper::getInstance()->getNozzleTemperatureProgressData(0); });
}

void PrePrintingScreen::startPhase(UnicodeString const& activity, float startValue,
                                   std::function<float()> progress)
{
    m_activity_label->setText(activity);
    m_progress_bar->setValue(startValue);
    // onUpdate skips a bar that is in valueless mode, so that mode is cleared here.
    m_progress_bar->setValuelessActivity(false);
    m_progress_bar->setVisible(true);
    // This replaces the previous phase's function, so only the latest phase moves the bar.
    setProgressValueCallback(std::move(progress));
    m_refresh.restart();
}

void PrePrintingScreen::setProgressValueCallback(std::function<float()> callback)
{
    m_progress_value = std::move(callback);
}

void PrePrintingScreen::onFocusGained(FocusSource source)
{
    GuiScreen::onFocusGained(source);
    m_refresh.restart();
}

void PrePrintingScreen::onUpdate()
{
    GuiScreen::onUpdate();
    // Nothing below runs between refreshes.
    if (!m_refresh.due()) {
        return;
    }
    DBusPrinter* printer = DBusPrinter::getInstance();
    m_job_name_label->setText(MetaDataHelper::getInstance()->getJobName());

    // The request appears only while setup is at CHECK and its wait_reason is
    // MANUAL_BED_LEVEL_UNKNOWN. It is shown again on each refresh while that holds, even after it
    // was hidden.
    if (printer->getCurrentStep(PRE_PRINT_SETUP_PROCEDURE) == CHECK_STEP) {
        DBusPrinter::MetaData const metadata =
            printer->getMetaData(PRE_PRINT_SETUP_PROCEDURE, METADATA_MAX_AGE_MS);
        auto const reason = metadata.find("wait_reason");
        if (reason != metadata.end() && reason->second.getString() == LEVEL_UNKNOWN_REASON) {
            m_calibration_request->show();
        }
    }

    // The function runs also while it keeps the bar hidden, so that a figure
    // the printer reports again brings the bar back. Within a phase the bar
    // never moves backwards; a figure that is no number changes nothing.
    if (!m_progress_value || m_progress_bar->isValuelessActivity()) {
        // Nothing to do before the first phase begins, or while the bar is in valueless mode.
        return;
    }
    float const value = m_progress_value();
    // For example, with the bar at 0.4, a value of 0.3 leaves it unchanged and a value of 1.2 sets
    // it to 1.0.
    if (value > m_progress_bar->getValue()) {
        m_progress_bar->setValue(std::min(value, 1.0f));
    }
}
