#include "Menus/PrintingMenu.h"

#include "DBus/DBusPrinter.h"
#include "Gui/Widgets/GuiBottomSeparator.h"
#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiProgressbar.h"
#include "Menus/MetaDataHelper.h"
#include "Menus/PostPrintingScreen.h"
#include "Menus/PrePrintingScreen.h"
#include "Menus/PrintingDoneWaitForCleanScreen.h"
#include "Menus/ReprintAfterAbortScreen.h"
#include "Menus/TunePrintMenu.h"
#include "Translation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int LINE_X = 1;
constexpr int LINE_WIDTH = 126;
constexpr int LINE_HEIGHT = 12;
// Durations beyond this do not fit the duration text and are no estimate.
constexpr double LONGEST_TIME_S = 2147483647.0;
// The printer's figure for a progress it cannot tell.
constexpr double NO_PROGRESS = -1.0;

// The number under key, sent as an integer or a double; NaN when the key is
// missing or holds anything else.
double numberAt(DBusPrinter::MetaData const& metadata, char const* key)
{
    auto const value = metadata.find(key);
    if (value != metadata.end() && (value->second.isInt() || value->second.isDouble())) {
        return value->second.getDouble();
    }
    return std::numeric_limits<double>::quiet_NaN();
}

GuiLabel* lineBelow(GuiScreen* screen, GuiLabel const* above)
{
    auto* label = new GuiLabel(screen, UnicodeString(), false, GuiFontFactory::SIZE_10);
    label->setRect(LINE_X, above->getY() + above->getHeight(), LINE_WIDTH, LINE_HEIGHT);
    return label;
}

} // namespace

PrintingMenu::PrintingMenu(GuiScreen* parent)
    : GuiScreen(parent), m_reprint_after_abort(new ReprintAfterAbortScreen(this)),
      m_wait_for_clean(new PrintingDoneWaitForCleanScreen(this)), m_pre_printing(new PrePrintingScreen(this)),
      m_post_printing(new PostPrintingScreen(this)), m_tune_menu(new TunePrintMenu(this)),
      m_status_label(
          new GuiLabel(this, getTranslation("@info", "Printing:"), false, GuiFontFactory::SIZE_10)),
      m_job_name_label(lineBelow(this, m_status_label)),
      m_second_line_label(lineBelow(this, m_job_name_label)), m_progress_bar(nullptr),
      m_pause_button(nullptr), m_tune_button(nullptr)
{
    new GuiBottomSeparator(this, 1, 49, 126, 49);
    m_progress_bar = new GuiProgressbar(this, 0.0f, 1.0f);
    m_pause_button =
        new GuiButton(this, getTranslation("@action:button short", "PAUSE"), GuiButton::BUTTON_LEFT);
    m_pause_button->setCallback([this] { onPauseButton(); });
    // After the pause button, so that the knob reaches the buttons from left to right.
    m_tune_button =
        new GuiButton(this, getTranslation("@action:button short", "TUNE"), GuiButton::BUTTON_RIGHT);
    m_tune_button->setCallback([this] { m_tune_menu->show(); });

    // Read both now as well: a display started while a print runs shows it.
    DBusPrinter* printer = DBusPrinter::getInstance();
    printer->attachPropertyChanged("state", [this](Variant const& state) { followState(state.getString()); });
    printer->attachPropertyChanged("job_state",
                                   [this](Variant const& jobState) { followJobState(jobState.getString()); });
    followJobState(printer->getProperty("job_state").getString());
    followState(printer->getProperty("state").getString());
}

void PrintingMenu::followState(std::string const& state)
{
    if (state == PRINTING_STATE) {
        show();
    } else {
        hideAll();
    }
}

void PrintingMenu::followJobState(std::string const& jobState)
{
    if (jobState == "paused") {
        m_pause_state = PAUSED;
        m_pause_button->setText(getTranslation("@action:button short", "RESUME"));
        m_status_label->setText(getTranslation("@info", "Print paused."));
    } else if (jobState == "pausing") {
        m_pause_state = PAUSING;
        m_pause_button->setText(getTranslation("@action:button short", "PAUSING"));
        m_status_label->setText(getTranslation("@info", "Printing:"));
    } else if (jobState == "resuming") {
        m_pause_state = RESUMING;
        m_pause_button->setText(getTranslation("@action:button short", "RESUMING"));
        m_status_label->setText(getTranslation("@info", "Resuming:"));
    } else {
        m_pause_state = PRINTING;
        m_pause_button->setText(getTranslation("@action:button short", "PAUSE"));
        m_status_label->setText(getTranslation("@info", "Printing:"));
    }
    m_refresh.restart();
}

void PrintingMenu::onPauseButton()
{
    DBusPrinter::getInstance()->startProcedure(m_pause_state == PAUSED ? RESUME_PROCEDURE : PAUSE_PROCEDURE);
}

void PrintingMenu::onFocusGained(FocusSource source)
{
    GuiScreen::onFocusGained(source);
    m_refresh.restart();
}

void PrintingMenu::showProgress(double value)
{
    // -1 is the printer's "unknown"; other negative or endless figures are
    // no better, and a fraction beyond the whole shows a full bar.
    if (value == NO_PROGRESS || !std::isfinite(value) || value < 0.0) {
        m_progress_bar->setValuelessActivity(true);
        return;
    }
    m_progress_bar->setValuelessActivity(false);
    m_progress_bar->setValue(static_cast<float>(std::min(value, 1.0)));
}

void PrintingMenu::onUpdate()
{
    GuiScreen::onUpdate();
    if (!m_refresh.due()) {
        return;
    }
    MetaDataHelper* helper = MetaDataHelper::getInstance();
    if (m_pause_state == RESUMING) {
        // The job name and time stay as they were while the Hotcarts heat.
        m_second_line_label->setText(getTranslation("@info", "Heating Hotcarts..."));
        m_progress_bar->setValuelessActivity(false);
        float const heating = helper->getNozzleTemperatureProgressData(0);
        m_progress_bar->setValue(std::isfinite(heating) ? std::clamp(heating, 0.0f, 1.0f) : 0.0f);
        return;
    }

    DBusPrinter::MetaData const metadata =
        DBusPrinter::getInstance()->getMetaData(PRINT_PROCEDURE, METADATA_MAX_AGE_MS);
    showProgress(numberAt(metadata, "progress"));
    m_job_name_label->setText(helper->getJobName());

    // A remaining time that is missing or no sensible number of seconds
    // reads as unknown, never as a made-up duration or an earlier text.
    double seconds = numberAt(metadata, "time_remaining");
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > LONGEST_TIME_S) {
        seconds = std::numeric_limits<double>::infinity();
    }
    m_second_line_label->setText(formatTime(seconds));
}
