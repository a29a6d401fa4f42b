/*
 * Shows what the deprime procedure is doing while the PRINT procedure is in a post-print step. The
 * constructor ties the screen's visibility to PRINT's steps through followPrintStep. It ties the
 * deprime procedure's start and finish to setDeprimeRunning, which swaps the "Please wait..."
 * label and the START NEW PRINT button. onUpdate, throttled by m_refresh, rewrites the title from
 * PRINT's metadata, and the info text and progress bar from the deprime step and its metadata. The
 * button opens a confirmation, and confirming sends ABORT to the deprime procedure.
 */
#include "Menus/PostPrintingScreen.h"

#include "DBus/DBusPrinterHeadSlot.h"
#include "Gui/Widgets/GuiBottomSeparator.h"
#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiProgressbar.h"
#include "Menus/Components/BackConfirmScreen.h"
#include "Menus/MetaDataHelper.h"
#include "Translation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char const* POST_PRINT_STEP = "RUN_POST_PRINT";
constexpr char const* POST_PRINT_WITHOUT_CLEANUP_STEP = "RUN_POST_PRINT_WITHOUT_WAIT_FOR_CLEANUP";
constexpr char const* COOLDOWN_STEP_PREFIX = "COOLDOWN_HOTENDS_WAIT";
// The info label's bottom edge: it spans from below the title down to here, above the separator at
// row 49.
constexpr int INFO_BOTTOM = 43;
// The head has two slots; the printer's count of Hotcarts is taken as at
// most these, so that no slot that does not exist is ever asked for.
constexpr int SLOT_COUNT = 2;

// A missing or non-integer count counts as 0, and a count of 3 becomes 2.
int hotendCount()
{
    Variant const count = DBusPrinter::getInstance()->getProperty("hotend_count");
    return std::clamp(count.isInt() ? count.getInt() : 0, 0, SLOT_COUNT);
}

} // namespace

// The Hotcart count is read once here and is not read again while the screen exists.
PostPrintingScreen::PostPrintingScreen(GuiScreen* parent)
    : GuiScreen(parent), m_hotend_count(hotendCount()),
      m_title_label(new GuiLabel(this, UnicodeString(), false, GuiFontFactory::SIZE_10)),
      m_info_label(new GuiLabel(this, UnicodeString(), true, GuiFontFactory::SIZE_10)),
      m_progress_bar(new GuiProgressbar(this, 0.0f, 1.0f)),
      m_start_new_print_button(new GuiButton(this, getTranslation("@action:button", "START NEW PRINT"),
                                             GuiButton::BUTTON_FULL_WIDTH)),
      m_please_wait_label(new GuiLabel(this, getTranslation("@info:tooltip", "Please wait..."), false,
                                       GuiFontFactory::SIZE_10)),
      m_skip_confirmation(new BackConfirmScreen(
          this, getTranslation("@info", "Skipping this could cause problems for a material change.")))
{
    int const infoTop = m_title_label->getY() + m_title_label->getHeight();
    m_info_label->setRect(1, infoTop, 126, INFO_BOTTOM - infoTop);
    // The button stays hidden until setDeprimeRunning shows it.
    m_start_new_print_button->setVisible(false);
    m_start_new_print_button->setCallback([this] { m_skip_confirmation->show(); });
    m_please_wait_label->setRect(1, 51, 126, 12);
    new GuiBottomSeparator(this, 1, 49, 126, 49);
    m_skip_confirmation->setOnConfirmAnswer(
        [] { DBusPrinter::getInstance()->messageProcedure(DEPRIME_PROCEDURE, "ABORT"); });

    DBusPrinter* printer = DBusPrinter::getInstance();
    // Both the first PRINT step and every later one go through followPrintStep, so each step
    // change decides anew whether the screen is shown.
    printer->attachStartProcedure(PRINT_PROCEDURE,
                                  [this](std::string const& step) { followPrintStep(step); });
    printer->attachNextStepProcedure(PRINT_PROCEDURE,
                                     [this](std::string const& step) { followPrintStep(step); });
    printer->attachStartProcedure(DEPRIME_PROCEDURE, [this](std::string const&) { setDeprimeRunning(true); });
    printer->attachFinishedProcedure(DEPRIME_PROCEDURE, [this] { setDeprimeRunning(false); });
}

void PostPrintingScreen::followPrintStep(std::string const& step)
{
    if (step == POST_PRINT_STEP || step == POST_PRINT_WITHOUT_CLEANUP_STEP) {
        show();
    } else {
        // Any other step, including the print's own steps, takes the screen away.
        hideAll();
    }
}

void PostPrintingScreen::setDeprimeRunning(bool running)
{
    // The button and the wait label are never visible together; when the deprime ends, the label
    // returns.
    m_please_wait_label->setVisible(!running);
    m_start_new_print_button->setVisible(running);
    // Focus is dropped when the focused button is hidden, so it does not stay on an invisible
    // widget.
    if (!running && getFocusedWidget() == m_start_new_print_button) {
        unfocusWidget();
    }
}

UnicodeString PostPrintingScreen::endText(DBusPrinter::MetaData const& printMetaData)
{
    auto const aborted = printMetaData.find("aborted");
    // A missing "aborted" key or a value of 0 counts as finished; any other integer counts as
    // aborted.
    if (aborted == printMetaData.end() || aborted->second.getInt() == 0) {
        return getTranslation("@info", "Print finished.");
    }
    return getTranslation("@info", "Print aborted.");
}

void PostPrintingScreen::onFocusGained(FocusSource source)
{
    GuiScreen::onFocusGained(source);
    // The refresh timer starts over each time the screen comes forward.
    m_refresh.restart();
}

void PostPrintingScreen::onUpdate()
{
    GuiScreen::onUpdate();
    if (!m_refresh.due()) {
        return;
    }
    DBusPrinter* printer = DBusPrinter::getInstance();
    m_title_label->setText(endText(printer->getMetaData(PRINT_PROCEDURE, METADATA_MAX_AGE_MS)));

    std::string const step = printer->getCurrentStep(DEPRIME_PROCEDURE);
    // An empty step means the deprime procedure reports no current step, so only "Finalizing..."
    // is shown, without progress.
    if (step.empty()) {
        m_info_label->setText(getTranslation("@info", "Finalizing..."));
        m_progress_bar->setVisible(false);
        return;
    }
    // rfind with position 0 is a starts-with test: any step named COOLDOWN_HOTENDS_WAIT followed
    // by anything matches.
    if (step.rfind(COOLDOWN_STEP_PREFIX, 0) == 0) {
        MetaDataHelper* helper = MetaDataHelper::getInstance();
        UnicodeString text = getTranslation("@info", "Cooling Hotcarts.") + UnicodeString("\n");
        // Example with two Hotcarts: "Cooling Hotcarts." then a new line with the two temperatures
        // joined by one space, as in "180°C 175°C".
        for (int i = 0; i < m_hotend_count; ++i) {
            if (i > 0) {
                text += UnicodeString(" ");
            }
            text += helper->formatTemperature(helper->getNozzleTemperature(i));
        }
        m_info_label->setText(text);
    } else {
        m_info_label->setText(getTranslation("@info", "Clearing Hotcarts."));
    }
    DBusPrinter::MetaData const metadata = printer->getMetaData(DEPRIME_PROCEDURE, METADATA_MAX_AGE_MS);
    auto const progress = metadata.find("progress");
    // A missing progress entry counts as 0. A NaN or infinite value becomes 0, and other values
    // are clamped, so 1.3 shows as 1 and -0.2 as 0.
    double const value = progress != metadata.end() ? progress->second.getDouble() : 0.0;
    m_progress_bar->setValue(std::isfinite(value) ? static_cast<float>(std::clamp(value, 0.0, 1.0)) : 0.0f);
    m_progress_bar->setVisible(true);
}
